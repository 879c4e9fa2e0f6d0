#pragma once

// What a load changed: every word of the three areas that differs from the
// blank image, keyed "prog(column,row)", "config(...)", "data(...)" as the
// window's tables place it (column 1 to 8 after the row label), so that a
// failing comparison prints the words by name.

#include "image/chipimage.h"
#include "image/hextext.h"

#include <map>
#include <string>

namespace valdrix::image::test {

using CellMap = std::map<std::string, std::string>;

inline std::string cellKey(const char* table, int column, int row) {
    return std::string(table) + "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

inline CellMap changedCells(const ChipImage& image) {
    const std::pair<const char*, const ImageArea*> named[] = {
        {"prog", &image.prog}, {"config", &image.config}, {"data", &image.data}};
    CellMap changed;
    for (const auto& [name, area] : named) {
        for (int row = 0; row < area->layout().rows; ++row) {
            for (int j = 0; j < chip::kWordsPerRow; ++j) {
                const std::uint16_t word = area->rowWord(row, j);
                if (word != chip::kBlankWord) {
                    changed[cellKey(name, j + 1, row)] = hex4(word).toStdString();
                }
            }
        }
    }
    return changed;
}

// The same for tables that show the image as text (the window's), read as
// they show it: every word cell whose text is not the blank word's.
template <typename Tables> CellMap changedCells(const Tables& tables) {
    const std::pair<const char*, decltype(&tables.prog)> named[] = {
        {"prog", &tables.prog}, {"config", &tables.config}, {"data", &tables.data}};
    CellMap changed;
    for (const auto& [name, table] : named) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 1; column <= chip::kWordsPerRow; ++column) {
                const QString text = table->cell(column, row);
                if (text != QLatin1String(kBlankWordText)) {
                    changed[cellKey(name, column, row)] = text.toStdString();
                }
            }
        }
    }
    return changed;
}

} // namespace valdrix::image::test
