#include "ops/operations.h"

#include "common/pump.h"

#include <algorithm>
#include <functional>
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
std::uint16_t blockWord(const link::Block& block, int j) {
    const std::uint8_t low = block[std::size_t(2 * j)];
    const std::uint8_t high = block[std::size_t(2 * j + 1)];
    return std::uint16_t(low | (high << 8));
}

void fillRow(ImageTable& table, int row, const link::Block& block, bool pumpBetweenCells) {
    for (int j = 0; j < image::kWordsPerRow; ++j) {
        table.setCell(j + 1, row, image::hex4(blockWord(block, j)));
        if (pumpBetweenCells)
            pumpEvents();
    }
}

// What a read pass does with each block that came: row, block.
using RowSink = std::function<void(int, const link::Block&)>;

// Reads one block a row until `rows` have come or a block does not come.
// Bytes beyond a block stay in the buffer and start the next one.
bool readPass(Programmer& programmer, int rows, const RowSink& sink, StatusView* progress) {
    for (int row = 0; row < rows; ++row) {
        pumpEvents();
        const std::optional<link::Block> block = programmer.receiveBlock();
        if (block)
            sink(row, *block);
        if (progress)
            advanceProgress(*progress);
        if (!block)
            return false;
    }
    return true;
}

void showReadStatus(StatusView& view, const char* status) {
    view.setStatusText(QString::fromUtf8(status));
    view.setStatusVisible(true);
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressVisible(true);
}

// The whole read-back on the wire, shared by Lire and Vérifier: "R" and the
// program-memory blocks, then "C", "B" and the configuration blocks, each
// block handed to its area's sink. True when every block came.
bool readChip(Programmer& programmer, const RowSink& programRow, const RowSink& configRow,
              StatusView& view) {
    programmer.requestProgramBlocks();
    const bool programComplete =
        readPass(programmer, image::kProgramLayout.rows, programRow, &view);

    bool configComplete = programmer.send(letter(Command::Config));
    if (configComplete) {
        programmer.requestConfigBlocks(); // the read goes on whatever it answers
        configComplete = readPass(programmer, image::kConfigLayout.rows, configRow, nullptr);
    }
    hideStatus(view);
    return programComplete && configComplete;
}

// A sink that keeps the words of each row in `words`, eight a row.
RowSink keepWords(std::vector<std::uint32_t>& words) {
    return [&words](int row, const link::Block& block) {
        for (int j = 0; j < image::kWordsPerRow; ++j)
            words[std::size_t(row * image::kWordsPerRow + j)] = blockWord(block, j);
    };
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
    showReadStatus(view, kReadStatus);
    return readChip(
        programmer,
        [&](int row, const link::Block& block) { fillRow(tables.prog, row, block, true); },
        [&](int row, const link::Block& block) { fillRow(tables.config, row, block, false); },
        view);
}

VerifyResult verifyChip(Programmer& programmer, const image::ImageTables& tables,
                        StatusView& view) {
    // The image is converted before anything is sent, as for programming.
    const ChipWords expected = imageWords(tables);
    const auto command = programmer.beginCommand();
    view.setProgressPosition(0);
    showReadStatus(view, kVerifyStatus);
    ChipWords read;
    if (!readChip(programmer, keepWords(read.program), keepWords(read.config), view))
        return {};
    return compareWords(expected, read);
}

} // namespace valdrix::ops
