#pragma once

// What a load changed: every cell of the three tables that differs from the
// blank image, keyed "prog(column,row)", "config(...)", "data(...)", so that
// a failing comparison prints the cells by name.

#include "image/imagetables.h"

#include <map>
#include <string>

namespace valdrix::image::test {

using CellMap = std::map<std::string, std::string>;

inline std::string cellKey(const char* table, int column, int row) {
    return std::string(table) + "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

inline CellMap changedCells(const ImageTables& tables) {
    ImageTables blank;
    blank.blank();
    const std::pair<const char*, const ImageTable*> named[] = {
        {"prog", &tables.prog}, {"config", &tables.config}, {"data", &tables.data}};
    const ImageTable* blankTables[] = {&blank.prog, &blank.config, &blank.data};
    CellMap changed;
    for (int t = 0; t < 3; ++t) {
        const auto& [name, table] = named[t];
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const QString text = table->cell(column, row);
                if (text != blankTables[t]->cell(column, row)) {
                    changed[cellKey(name, column, row)] = text.toStdString();
                }
            }
        }
    }
    return changed;
}

} // namespace valdrix::image::test
