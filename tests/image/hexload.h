/*
 * Runs a loader on a freshly blanked ChipImage and turns what happened into a plain value that
 * tests can compare. loadText and loadFile both go through runLoad, which catches the two loader
 * errors before it reads the image. blinkCells builds the expected map from kBlinkWords with the
 * keys that changedCells uses, so the two maps compare directly.
 */
#pragma once

// Loading HEX text or files into a blank image and looking at the outcome:
// the cells that changed, the error if any, and the loader's report.

#include "common/error.h"
#include "image/hexloader.h"
#include "imagediff.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace valdrix::image::test {

enum class Fails { No, Conversion, File };

struct LoadResult {
    CellMap cells;
    Fails fails = Fails::No;
    std::string error;
    // Stays false when the load throws, since the assignment in runLoad is then never completed.
    bool endRecord = false;
};

template <typename Load> LoadResult runLoad(Load load) {
    ChipImage tables;
    tables.blank();
    LoadResult result;
    try {
        result.endRecord = load(tables).endRecord;
    } catch (const ConversionError& error) {
        result.fails = Fails::Conversion;
        result.error = error.text().toStdString();
    } catch (const FileError& error) {
        result.fails = Fails::File;
        result.error = error.text().toStdString();
    }
    // Read after the catches, so words stored before a failure are compared too.
    result.cells = changedCells(tables);
    return result;
}

inline LoadResult loadText(const QByteArray& text) {
    return runLoad([&](ChipImage& tables) { return loadHexText(text, tables); });
}

inline LoadResult loadFile(const QString& path) {
    return runLoad([&](ChipImage& tables) { return loadHexFile(path, tables); });
}

inline QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + name;
}

inline QByteArray fixtureText(const char* name) {
    QFile file(fixture(name));
    // A failed open marks the test as failed but does not stop it; the text returned is then
    // empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The words of blink.asm as gpasm placed them (its listing), by word address.
struct Run {
    std::uint32_t address;
    // Upper-case digits as hex4 writes them, because the maps compare text.
    std::vector<const char*> words;
};
inline const Run kBlinkWords[] = {
    {0x0000, {"2813"}},
    {0x0004,
     {"00F0", "0E03", "00F1", "110B", "0BF2", "280E", "301E", "00F2", "3001", "0686", "0E71",
      "0083", "0EF0", "0E70", "0009"}},
    {0x0013,
     {"1683", "1303", "3070", "008F", "019B", "1006", "3087", "0081", "1283", "1303", "0186",
      "301E", "00F2", "168B", "178B", "0063", "2822"}},
    {0x0FFC, {"3456", "3464", "3478", "343F"}},
    {0x2000, {"0001", "000A", "0002", "000B"}},
    {0x2007, {"3F30", "3FFC"}},
    {0x2100,
     {"0056", "0061", "006C", "0064", "0072", "0069", "0078", "0000", "0001", "0002", "00FE",
      "00FF"}},
};

inline CellMap blinkCells() {
    CellMap cells;
    for (const Run& run : kBlinkWords) {
        for (std::size_t k = 0; k < run.words.size(); ++k) {
            const std::uint32_t address = run.address + k;
            const char* table = address < 0x2000 ? "prog" : address < 0x2100 ? "config" : "data";
            // Address 0x2007 has offset 7 in config, so column 7 % 8 + 1 = 8 and row 7 / 8 = 0:
            // the key is config(8,0).
            const std::uint32_t offset = address - (address < 0x2000   ? 0
                                                    : address < 0x2100 ? 0x2000
                                                                       : 0x2100);
            // changedCells leaves blank words out, so a 3FFF kept here would be a key it never
            // reports.
            if (std::string(run.words[k]) != "3FFF") {
                cells[test::cellKey(table, offset % 8 + 1, offset / 8)] = run.words[k];
            }
        }
    }
    return cells;
}

} // namespace valdrix::image::test
