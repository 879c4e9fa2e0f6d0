#include "image/chipimage.h"

#include <algorithm>

namespace valdrix::image {

ImageArea::ImageArea(const chip::AreaLayout& layout)
    : layout_(layout), words_(std::size_t(layout.words()), chip::kBlankWord),
      given_(std::size_t(layout.words()), false) {}

void ImageArea::blank() {
    std::ranges::fill(words_, chip::kBlankWord);
    std::fill(given_.begin(), given_.end(), false);
}

std::uint16_t ImageArea::word(std::uint32_t address) const {
    if (!layout_.contains(address))
        return chip::kBlankWord;
    return words_[address - layout_.base];
}

bool ImageArea::isGiven(std::uint32_t address) const {
    return layout_.contains(address) && given_[address - layout_.base];
}

void ImageArea::setWord(std::uint32_t address, std::uint16_t word) {
    if (!layout_.contains(address))
        return;
    words_[address - layout_.base] = word;
    given_[address - layout_.base] = true;
}

std::uint16_t ImageArea::rowWord(int row, int j) const {
    return word(rowAddress(row) + std::uint32_t(j));
}

void ImageArea::setRowWord(int row, int j, std::uint16_t word) {
    if (row < 0 || row >= layout_.rows || j < 0 || j >= chip::kWordsPerRow)
        return;
    setWord(rowAddress(row) + std::uint32_t(j), word);
}

std::uint16_t ImageArea::rowAddress(int row) const {
    return std::uint16_t(layout_.base + chip::kWordsPerRow * row);
}

bool ImageArea::isBlankRow(int row) const {
    for (int j = 0; j < chip::kWordsPerRow; ++j)
        if (rowWord(row, j) != chip::kBlankWord)
            return false;
    return true;
}

void ChipImage::blank() {
    prog.blank();
    config.blank();
    data.blank();
}

} // namespace valdrix::image
