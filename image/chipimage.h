#pragma once

// The chip image: the words of the three areas of the PIC 16F88 (program
// memory, configuration area, data EEPROM), laid out as chip/ says, and for
// each word whether something gave it (a file's bytes, the chip's blocks,
// an edit). Words nothing gave are the blank word, 3FFF.

#include "chip/pic16f88.h"

#include <cstdint>
#include <vector>

namespace valdrix::image {

// One area: its words in address order, eight a row.
class ImageArea {
public:
    explicit ImageArea(const chip::AreaLayout& layout);

    const chip::AreaLayout& layout() const { return layout_; }

    // Every word blank, none given.
    void blank();

    // The word at a word address of this area; the blank word outside it.
    std::uint16_t word(std::uint32_t address) const;
    // Whether something gave the word at `address` since the last blank().
    bool isGiven(std::uint32_t address) const;
    // Writes outside the area change nothing.
    void setWord(std::uint32_t address, std::uint16_t word);

    // Word `j` (0 to 7) of row `row`, and the word address the row starts at.
    std::uint16_t rowWord(int row, int j) const;
    void setRowWord(int row, int j, std::uint16_t word);
    std::uint16_t rowAddress(int row) const;
    // Whether every word of the row is the blank word.
    bool isBlankRow(int row) const;

private:
    chip::AreaLayout layout_;
    std::vector<std::uint16_t> words_;
    std::vector<bool> given_;
};

// The three areas of the image. The names are the tables' of the window.
struct ChipImage {
    ImageArea prog{chip::kProgramArea};
    ImageArea config{chip::kConfigArea};
    ImageArea data{chip::kDataArea};

    // Program memory, then configuration, then EEPROM.
    void blank();
};

} // namespace valdrix::image
