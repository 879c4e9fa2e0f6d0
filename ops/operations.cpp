#include "ops/operations.h"

#include "common/pump.h"

#include <algorithm>
#include <optional>

namespace valdrix::ops {

using image::ImageTable;
using link::Command;
using link::Programmer;

namespace {

constexpr char letter(Command command) {
    return char(command);
}

void advanceProgress(StatusView& view) {
    view.setProgressPosition(std::min(view.progressPosition() + 1, view.progressMaximum()));
}

void showStatus(StatusView& view, const char* text) {
    view.setStatusText(QString::fromUtf8(text));
    view.setStatusVisible(true);
    view.setProgressVisible(true);
}

void hideStatus(StatusView& view) {
    view.setStatusVisible(false);
    view.setProgressVisible(false);
}

// Sends the blocks in order and stops at the first one the programmer does
// not acknowledge; returns its address, or nothing when all were.
std::optional<std::uint16_t> writePass(Programmer& programmer, const std::vector<RowBlock>& blocks,
                                       StatusView* progress) {
    for (const RowBlock& row : blocks) {
        pumpEvents();
        const bool acknowledged = programmer.send(letter(Command::Write), row.address, row.block);
        if (progress)
            advanceProgress(*progress);
        if (!acknowledged)
            return row.address;
    }
    return std::nullopt;
}

// Blocks come eight words at a time, each word low byte first.
void fillRow(ImageTable& table, int row, const link::Block& block, bool pumpBetweenCells) {
    for (int j = 0; j < image::kWordsPerRow; ++j) {
        const std::uint8_t low = block[std::size_t(2 * j)];
        const std::uint8_t high = block[std::size_t(2 * j + 1)];
        table.setCell(j + 1, row, image::hex4(low | (high << 8)));
        if (pumpBetweenCells)
            pumpEvents();
    }
}

// Reads one block a row until the table is full or a block does not come.
// Bytes beyond a block stay in the buffer and start the next one.
bool readPass(Programmer& programmer, ImageTable& table, StatusView* progress) {
    const bool programMemory = progress != nullptr;
    for (int row = 0; row < table.layout().rows; ++row) {
        pumpEvents();
        const std::optional<link::Block> block = programmer.receiveBlock();
        if (block)
            fillRow(table, row, *block, programMemory);
        if (progress)
            advanceProgress(*progress);
        if (!block)
            return false;
    }
    return true;
}

} // namespace

std::vector<RowBlock> tableBlocks(const ImageTable& table) {
    std::vector<RowBlock> blocks(std::size_t(table.layout().rows));
    for (int row = 0; row < table.layout().rows; ++row) {
        RowBlock& out = blocks[std::size_t(row)];
        out.address = std::uint16_t(table.cellValue(0, row));
        for (int j = 0; j < image::kWordsPerRow; ++j) {
            const std::uint32_t word = table.cellValue(j + 1, row);
            out.block[std::size_t(2 * j)] = std::uint8_t(word >> 8);
            out.block[std::size_t(2 * j + 1)] = std::uint8_t(word);
        }
    }
    return blocks;
}

bool erase(Programmer& programmer) {
    const auto command = programmer.beginCommand();
    return programmer.send(letter(Command::Erase));
}

ProgramResult programChip(Programmer& programmer, const image::ImageTables& tables,
                          StatusView& view) {
    // Everything is converted before the chip is erased, so that a bad cell
    // cannot leave it erased and half written.
    const std::vector<RowBlock> programBlocks = tableBlocks(tables.prog);
    const std::vector<RowBlock> configBlocks = tableBlocks(tables.config);

    const auto command = programmer.beginCommand();
    using Kind = ProgramResult::Kind;
    if (!programmer.send(letter(Command::Erase)))
        return {Kind::NoAnswer};
    showStatus(view, kProgramStatus);
    if (!programmer.send(letter(Command::Start))) {
        hideStatus(view);
        return {Kind::NoAnswer};
    }
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressPosition(0);

    std::optional<std::uint16_t> firstFailure = writePass(programmer, programBlocks, &view);
    if (programmer.send(letter(Command::Config))) {
        const auto configFailure = writePass(programmer, configBlocks, nullptr);
        firstFailure = firstFailure ? firstFailure : configFailure;
    } else if (!firstFailure) {
        firstFailure = image::kConfigLayout.base;
    }
    hideStatus(view);

    // A refused "F" alone means the programmer found the result wrong as a
    // whole: point at the start of program memory.
    if (!programmer.send(letter(Command::Finish)) && !firstFailure)
        firstFailure = image::kProgramLayout.base;
    if (firstFailure)
        return {Kind::Failed, *firstFailure};
    return {Kind::Success};
}

bool readBack(Programmer& programmer, image::ImageTables& tables, StatusView& view) {
    const auto command = programmer.beginCommand();
    view.setProgressPosition(0);
    view.setHeadingText(QString::fromUtf8(kReadHeading));
    view.setStatusText(QString::fromUtf8(kReadStatus));
    view.setStatusVisible(true);
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressVisible(true);

    programmer.requestProgramBlocks();
    const bool programComplete = readPass(programmer, tables.prog, &view);

    bool configComplete = programmer.send(letter(Command::Config));
    if (configComplete) {
        programmer.requestConfigBlocks(); // the read goes on whatever it answers
        configComplete = readPass(programmer, tables.config, nullptr);
    }
    hideStatus(view);
    return programComplete && configComplete;
}

} // namespace valdrix::ops
