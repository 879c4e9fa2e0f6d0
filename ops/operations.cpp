#include "ops/operations.h"

#include "common/pump.h"

#include <QElapsedTimer>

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

// What an operation shows while it runs (the progress bar, the rows read
// back) is brought up to date at most this often: often enough for the eye,
// seldom enough that drawing costs next to nothing beside the line.
constexpr int kRefreshMs = 40;

class Refresh {
public:
    Refresh() { clock_.start(); }
    bool due() {
        if (clock_.elapsed() < kRefreshMs)
            return false;
        clock_.restart();
        return true;
    }

private:
    QElapsedTimer clock_;
};

// The progress bar's position, counted a row at a time and shown when the
// refresh is due, and at the end.
class Progress {
public:
    explicit Progress(StatusView* view)
        : view_(view), position_(view ? view->progressPosition() : 0),
          maximum_(view ? view->progressMaximum() : 0) {}
    ~Progress() { show(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void advance() { position_ = std::min(position_ + 1, maximum_); }
    void show() {
        if (view_ && view_->progressPosition() != position_)
            view_->setProgressPosition(position_);
    }

private:
    StatusView* view_;
    int position_;
    int maximum_;
};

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
// not acknowledge; returns its address, or nothing when all were. Events are
// pumped before each frame: what came after the last acknowledgement is
// handed over there, and dropped when the next wait begins.
std::optional<std::uint16_t> writePass(Programmer& programmer, const std::vector<RowBlock>& blocks,
                                       StatusView* view) {
    Progress progress(view);
    Refresh refresh;
    for (const RowBlock& row : blocks) {
        if (refresh.due())
            progress.show();
        pumpEvents();
        const bool acknowledged = programmer.send(letter(Command::Write), row.address, row.block);
        progress.advance();
        if (!acknowledged)
            return row.address;
    }
    return std::nullopt;
}

// Blocks come eight words at a time, each word low byte first.
void fillRow(ImageTable& table, int row, const link::Block& block) {
    for (int j = 0; j < image::kWordsPerRow; ++j) {
        const std::uint8_t low = block[std::size_t(2 * j)];
        const std::uint8_t high = block[std::size_t(2 * j + 1)];
        table.setCell(j + 1, row, image::hex4(low | (high << 8)));
    }
}

// Reads one block a row until the table is full or a block does not come.
// Bytes beyond a block stay in the buffer and start the next one, so events
// need no pumping between blocks for the read's sake (the waits pump them
// while a block is due): they are pumped, and the rows read and the progress
// shown, when the refresh is due.
bool readPass(Programmer& programmer, ImageTable& table, Progress& progress, Refresh& refresh,
              ImageTable::DeferredUpdates& rowsRead) {
    for (int row = 0; row < table.layout().rows; ++row) {
        if (refresh.due()) {
            rowsRead.flush();
            progress.show();
            pumpEvents();
        }
        const std::optional<link::Block> block = programmer.receiveBlock();
        if (block)
            fillRow(table, row, *block);
        progress.advance();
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

    // The status and the blanked view are drawn before the request, not
    // while the blocks come in.
    pumpEvents();

    bool complete = false;
    {
        // The rows read are drawn when the refresh is due and once at the end.
        ImageTable::DeferredUpdates programRows(tables.prog);
        ImageTable::DeferredUpdates configRows(tables.config);
        Progress progress(&view);
        Progress noProgress(nullptr);
        Refresh refresh;

        programmer.requestProgramBlocks();
        const bool programComplete =
            readPass(programmer, tables.prog, progress, refresh, programRows);

        bool configComplete = programmer.send(letter(Command::Config));
        if (configComplete) {
            programmer.requestConfigBlocks(); // the read goes on whatever it answers
            configComplete = readPass(programmer, tables.config, noProgress, refresh, configRows);
        }
        complete = programComplete && configComplete;
    }
    hideStatus(view);
    return complete;
}

} // namespace valdrix::ops
