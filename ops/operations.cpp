#include "ops/operations.h"

#include "common/error.h"
#include "common/eventpump.h"
#include "link/seriallink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace valdrix::ops {

using image::ImageArea;
using link::Programmer;

namespace {

// What an operation shows while it runs (the progress bar, the rows read
// back) is brought up to date at most this often: often enough for the eye,
// seldom enough that drawing costs next to nothing beside the line.
constexpr int kRefreshMs = 40;

// The progress bar runs from 0 to the index of the last program-memory row
// (511), not to the count of its 512 blocks, as it always has: the bar
// advances by one per block and is full one block early. Progress::advance()
// stops at the maximum, so the last block leaves it full.
constexpr int kProgressMaximum = chip::kProgramArea.rows - 1;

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
    view.setStatusText(shownText(text));
    view.setStatusVisible(true);
    view.setProgressVisible(true);
}

void hideStatus(StatusView& view) {
    view.setStatusVisible(false);
    view.setProgressVisible(false);
}

bool stopAsked(StatusView& view) {
    const StopRequest* stop = view.stopRequest();
    return stop && stop->requested();
}

// How a pass of "W" frames ended: every frame acknowledged, a frame not
// acknowledged (`address` is its own), or a stop asked after an
// acknowledged one (`address` is that of the first block not sent).
struct WriteEnd {
    enum class Kind { Done, Refused, Stopped };
    Kind kind = Kind::Done;
    std::uint16_t address = 0;
};

// Sends the blocks in order and stops at the first one the programmer does
// not acknowledge, or when a stop is asked once a frame is answered. Events
// are pumped before each frame: what came after the last acknowledgement is
// handed over there, and dropped when the next wait begins.
WriteEnd writePass(Programmer& programmer, const std::vector<RowBlock>& blocks, StatusView& view,
                   bool showProgress, std::uint16_t nextArea) {
    Progress progress(showProgress ? &view : nullptr);
    Refresh refresh;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RowBlock& row = blocks[i];
        if (refresh.due())
            progress.show();
        pumpEvents();
        const bool acknowledged = programmer.write(row.address, row.block);
        progress.advance();
        if (!acknowledged)
            return {WriteEnd::Kind::Refused, row.address};
        if (stopAsked(view))
            return {WriteEnd::Kind::Stopped,
                    i + 1 < blocks.size() ? blocks[i + 1].address : nextArea};
    }
    return {};
}

// Blocks come eight words at a time, each word low byte first.
std::uint16_t blockWord(const link::Block& block, int j) {
    const std::uint8_t low = block[std::size_t(2 * j)];
    const std::uint8_t high = block[std::size_t(2 * j + 1)];
    return std::uint16_t(low | (high << 8));
}

void fillRow(ImageArea& table, int row, const link::Block& block) {
    for (int j = 0; j < chip::kWordsPerRow; ++j)
        table.setRowWord(row, j, blockWord(block, j));
}

// The rows of an area written and not yet told, told together at each
// flush() and at the end, however the read ends: a view redraws them once a
// batch, not once a word.
class PendingRows {
public:
    PendingRows(const image::ImageArea& area, const RowsWritten& written)
        : area_(area), written_(written) {}
    ~PendingRows() { flush(); }
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;

    void add(int row) {
        top_ = std::min(top_, row);
        bottom_ = std::max(bottom_, row);
    }
    void flush() {
        if (top_ > bottom_)
            return;
        const int top = std::exchange(top_, kNoRow);
        const int bottom = std::exchange(bottom_, -1);
        if (written_)
            written_(area_, top, bottom);
    }

private:
    static constexpr int kNoRow = 1 << 30;
    const image::ImageArea& area_;
    const RowsWritten& written_;
    int top_ = kNoRow;
    int bottom_ = -1;
};

// What a read pass does with each block that came: row, block.
using RowSink = std::function<void(int, const link::Block&)>;

enum class ReadEnd { Complete, Short, Stopped };

// Reads one block a row until `rows` have come or a block does not come.
// Bytes beyond a block stay in the buffer and start the next one, so events
// need no pumping between blocks for the read's sake (the waits pump them
// while a block is due): they are pumped, after showRows() and the progress,
// when the refresh is due. A stop asked meanwhile ends it after the block
// that came: the programmer goes on sending the rest of the pass, which is
// received and dropped so that it does not fall into the next command's
// waits.
ReadEnd readPass(Programmer& programmer, int rows, const RowSink& sink, Progress& progress,
                 Refresh& refresh, const std::function<void()>& showRows, StatusView& view) {
    for (int row = 0; row < rows; ++row) {
        if (refresh.due()) {
            if (showRows)
                showRows();
            progress.show();
            pumpEvents();
        }
        const std::optional<link::Block> block = programmer.receiveBlock();
        if (block)
            sink(row, *block);
        progress.advance();
        if (!block)
            return ReadEnd::Short;
        if (stopAsked(view)) {
            for (int rest = row + 1; rest < rows && programmer.receiveBlock(); ++rest) {
            }
            return ReadEnd::Stopped;
        }
    }
    return ReadEnd::Complete;
}

void showReadStatus(StatusView& view, const char* status) {
    view.setStatusText(shownText(status));
    view.setStatusVisible(true);
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressVisible(true);
}

// "C", then "B" and the configuration blocks, each handed to `configRow`.
// Complete when both were acknowledged and every block came; Stopped when a
// stop was asked before "C" or between its blocks.
ReadEnd readConfigPass(Programmer& programmer, const RowSink& configRow, Refresh& refresh,
                       const std::function<void()>& showRows, StatusView& view) {
    if (stopAsked(view))
        return ReadEnd::Stopped;
    if (!programmer.enterConfig())
        return ReadEnd::Short;
    // Without its "B" the read goes on: the blocks may still come. After a
    // wrong byte in its place the blocks are awaited, so that none is left
    // on the line for the next command, but not taken: where they begin
    // after such a byte cannot be known, and blocks taken one byte off would
    // show every configuration word shifted (a wrong device ID or CONFIG1,
    // saved by a read as the chip's).
    const bool acknowledged = programmer.requestConfigBlocks() != link::LeadingAck::Wrong;
    const RowSink dropRow = [](int, const link::Block&) {};
    Progress noProgress(nullptr);
    const ReadEnd end =
        readPass(programmer, chip::kConfigArea.rows, acknowledged ? configRow : dropRow, noProgress,
                 refresh, showRows, view);
    return end == ReadEnd::Complete && !acknowledged ? ReadEnd::Short : end;
}

// A stop honoured by a read: how many blocks had come is recorded.
bool stopped(ReadEnd end, StatusView& view, int blocks) {
    if (end != ReadEnd::Stopped)
        return false;
    if (StopRequest* stop = view.stopRequest())
        stop->honourInRead(blocks);
    return true;
}

// A read-back writes nothing: the chip is as it was, whatever the text of a
// cut programming says.
LineCutError readCut(const LineCutError& cut) {
    return LineCutError(link::readCutText(cut.devicePath()), cut.devicePath());
}

// The whole read-back on the wire, shared by Lire and Vérifier: "R" and the
// program-memory blocks, then "C", "B" and the configuration blocks, each
// block handed to its area's sink; showRows (if any) brings the views of the
// rows read up to date when the refresh is due. True when every block came.
bool readChip(Programmer& programmer, const RowSink& programRow, const RowSink& configRow,
              StatusView& view, const std::function<void()>& showRows = {}) {
    // The status (and a blanked view) are drawn before the request, not
    // while the blocks come in.
    pumpEvents();
    bool complete = false;
    int blocks = 0;
    const auto counted = [&blocks](const RowSink& sink) {
        return [&blocks, &sink](int row, const link::Block& block) {
            ++blocks;
            sink(row, block);
        };
    };
    try {
        Progress progress(&view);
        Refresh refresh;
        programmer.requestProgramBlocks();
        const ReadEnd programEnd = readPass(programmer, chip::kProgramArea.rows,
                                            counted(programRow), progress, refresh, showRows, view);
        if (stopped(programEnd, view, blocks)) {
            hideStatus(view);
            return false;
        }
        const ReadEnd configEnd =
            readConfigPass(programmer, counted(configRow), refresh, showRows, view);
        if (stopped(configEnd, view, blocks)) {
            hideStatus(view);
            return false;
        }
        complete = programEnd == ReadEnd::Complete && configEnd == ReadEnd::Complete;
    } catch (const LineCutError& cut) {
        throw readCut(cut);
    }
    hideStatus(view);
    return complete;
}

// A sink that keeps the words of each row in `words`, eight a row.
RowSink keepWords(std::vector<std::uint32_t>& words) {
    return [&words](int row, const link::Block& block) {
        for (int j = 0; j < chip::kWordsPerRow; ++j)
            words[std::size_t(row * chip::kWordsPerRow + j)] = blockWord(block, j);
    };
}

} // namespace

QString shownText(const char* statusText) {
    return QCoreApplication::translate("valdrix::ops", statusText);
}

std::vector<RowBlock> tableBlocks(const ImageArea& table) {
    std::vector<RowBlock> blocks(std::size_t(table.layout().rows));
    for (int row = 0; row < table.layout().rows; ++row) {
        RowBlock& out = blocks[std::size_t(row)];
        out.address = table.rowAddress(row);
        for (int j = 0; j < chip::kWordsPerRow; ++j) {
            const std::uint16_t word = table.rowWord(row, j);
            out.block[std::size_t(2 * j)] = std::uint8_t(word >> 8);
            out.block[std::size_t(2 * j + 1)] = std::uint8_t(word);
        }
    }
    return blocks;
}

void checkSomethingToProgram(const image::HexLoadReport& report, const QString& name) {
    if (report.programmableWords == 0)
        throw FileError(QCoreApplication::translate(
                            "valdrix::ops", "Le fichier %1 ne contient aucune donnée à programmer")
                            .arg(name));
}

bool erase(Programmer& programmer) {
    const auto command = programmer.beginCommand();
    return programmer.erase();
}

ProgramPassResult programBlocks(Programmer& programmer, const std::vector<RowBlock>& programBlocks,
                                const std::vector<RowBlock>& configBlocks, StatusView& view) {
    const auto command = programmer.beginCommand();
    using Kind = ProgramPassResult::Kind;
    if (!programmer.erase())
        return {Kind::NoAnswer};
    // Erased, nothing written yet.
    const ProgramPassResult erasedOnly{Kind::Stopped, chip::kProgramArea.base};
    if (stopAsked(view))
        return erasedOnly;
    showStatus(view, kProgramStatus);
    if (!programmer.startProgramming()) {
        hideStatus(view);
        return {Kind::NoAnswer};
    }
    if (stopAsked(view)) {
        hideStatus(view);
        return erasedOnly;
    }
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressPosition(0);

    const std::uint16_t configBase = chip::kConfigArea.base;
    const WriteEnd programEnd = writePass(programmer, programBlocks, view, true, configBase);
    if (programEnd.kind == WriteEnd::Kind::Stopped) {
        hideStatus(view);
        return {Kind::Stopped, programEnd.address};
    }
    std::optional<std::uint16_t> firstFailure;
    if (programEnd.kind == WriteEnd::Kind::Refused)
        firstFailure = programEnd.address;
    const bool configEntered = programmer.enterConfig();
    if (stopAsked(view)) {
        hideStatus(view);
        return {Kind::Stopped, configBase};
    }
    if (configEntered) {
        const auto configEnd = writePass(programmer, configBlocks, view, false,
                                         std::uint16_t(configBase + chip::kConfigArea.words()));
        if (configEnd.kind == WriteEnd::Kind::Stopped) {
            hideStatus(view);
            return {Kind::Stopped, configEnd.address};
        }
        if (!firstFailure && configEnd.kind == WriteEnd::Kind::Refused)
            firstFailure = configEnd.address;
    } else if (!firstFailure) {
        firstFailure = configBase;
    }
    hideStatus(view);

    // A refused "F" alone means the programmer found the result wrong as a
    // whole: point at the start of program memory.
    if (!programmer.finish() && !firstFailure)
        firstFailure = chip::kProgramArea.base;
    if (firstFailure)
        return {Kind::Failed, *firstFailure};
    return {Kind::Success};
}

bool readBack(Programmer& programmer, image::ChipImage& tables, StatusView& view, int* blocksRead,
              const RowsWritten& written) {
    int unused = 0;
    int& blocks = blocksRead ? *blocksRead : unused;
    blocks = 0;
    const auto command = programmer.beginCommand();
    view.setProgressPosition(0);
    view.setHeadingText(shownText(kReadHeading));
    showReadStatus(view, kReadStatus);
    // The rows read are told when the refresh is due and once at the end.
    PendingRows programRows(tables.prog, written);
    PendingRows configRows(tables.config, written);
    return readChip(
        programmer,
        [&](int row, const link::Block& block) {
            fillRow(tables.prog, row, block);
            programRows.add(row);
            ++blocks;
        },
        [&](int row, const link::Block& block) {
            fillRow(tables.config, row, block);
            configRows.add(row);
            ++blocks;
        },
        view,
        [&] {
            programRows.flush();
            configRows.flush();
        });
}

VerifyResult verifyChip(Programmer& programmer, const image::ChipImage& tables, StatusView& view) {
    // The image is converted before anything is sent, as for programming.
    return verifyWords(programmer, imageWords(tables), view);
}

VerifyResult verifyWords(Programmer& programmer, const ChipWords& expected, StatusView& view) {
    ChipWords read;
    if (!readChipWords(programmer, read, view, kVerifyStatus))
        return {};
    return compareWords(expected, read);
}

bool readChipWords(Programmer& programmer, ChipWords& read, StatusView& view, const char* status) {
    const auto command = programmer.beginCommand();
    view.setProgressPosition(0);
    showReadStatus(view, status);
    return readChip(programmer, keepWords(read.program), keepWords(read.config), view);
}

VerifyResult verifyConfigWords(Programmer& programmer, const ChipWords& expected,
                               StatusView& view) {
    const auto command = programmer.beginCommand();
    view.setStatusText(shownText(kVerifyStatus));
    view.setStatusVisible(true);
    pumpEvents();
    ChipWords read;
    bool complete = false;
    try {
        Refresh refresh;
        const ReadEnd end = readConfigPass(programmer, keepWords(read.config), refresh, {}, view);
        // Only the configuration blocks are read here.
        stopped(end, view, 0);
        complete = end == ReadEnd::Complete;
    } catch (const LineCutError& cut) {
        throw readCut(cut);
    }
    hideStatus(view);
    if (!complete)
        return {};
    return compareConfigWords(expected, read);
}

} // namespace valdrix::ops
