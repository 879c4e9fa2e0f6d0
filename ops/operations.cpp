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

// A row the erase already left as the image has it.
bool blankRow(const link::Block& block) {
    for (std::size_t i = 0; i < block.size(); i += 2)
        if (block[i] != (chip::kBlankWord >> 8) || block[i + 1] != (chip::kBlankWord & 0xFF))
            return false;
    return true;
}

// Sends the blocks in order and stops at the first one the programmer does
// not acknowledge, or when a stop is asked once a frame is answered. Events
// are pumped before each frame: what came after the last acknowledgement is
// handed over there, and dropped when the next wait begins. With `sparse`,
// blank rows are not sent (our own firmware leaves them as the erase did).
WriteEnd writePass(Programmer& programmer, const std::vector<RowBlock>& blocks, StatusView& view,
                   bool showProgress, std::uint16_t nextArea, bool sparse = false) {
    Progress progress(showProgress ? &view : nullptr);
    Refresh refresh;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RowBlock& row = blocks[i];
        if (refresh.due())
            progress.show();
        if (sparse && blankRow(row.block)) {
            progress.advance();
            continue;
        }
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

// A programming stopped once "S" was answered: the writing ends there, and
// "F" takes the chip out of programming mode (VPP off, then VDD), so that a
// stopped chip is never left at 13 V; its verdict says nothing of interest,
// as most of the image was never sent.
ProgramPassResult stoppedProgramming(Programmer& programmer, StatusView& view,
                                     std::uint16_t address) {
    hideStatus(view);
    (void)programmer.finish();
    return {ProgramPassResult::Kind::Stopped, address};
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
using EepromSink = std::function<void(const std::vector<std::uint32_t>&)>;

// Our own firmware's "G", when it takes it: the data EEPROM to `dataSink`.
bool readEepromPass(Programmer& programmer, const EepromSink& dataSink) {
    if (!(programmer.capabilities() & link::kEeprom) || !dataSink)
        return true;
    const auto bytes = programmer.readEeprom();
    if (!bytes)
        return false;
    dataSink(std::vector<std::uint32_t>(bytes->cbegin(), bytes->cend()));
    return true;
}

bool readChip(Programmer& programmer, const RowSink& programRow, const RowSink& configRow,
              StatusView& view, const std::function<void()>& showRows = {},
              const EepromSink& dataSink = {}) {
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
        const bool dataComplete = readEepromPass(programmer, dataSink);
        complete =
            programEnd == ReadEnd::Complete && configEnd == ReadEnd::Complete && dataComplete;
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

std::vector<EepromFrame> eepromFrames(const ImageArea& data) {
    std::vector<EepromFrame> frames;
    for (int offset = 0; offset < data.layout().words(); ++offset) {
        const std::uint16_t word = data.word(data.layout().base + std::uint32_t(offset));
        if (word == chip::kBlankWord)
            continue;
        const bool follows = !frames.empty() &&
                             frames.back().address + int(frames.back().bytes.size()) == offset &&
                             int(frames.back().bytes.size()) < link::kMaxEepromFrame;
        if (!follows)
            frames.push_back({std::uint8_t(offset), {}});
        frames.back().bytes.push_back(std::uint8_t(word));
    }
    return frames;
}

namespace {

// The image's EEPROM, frame after frame, up to the first refused; its
// address in the data area, or nothing when all took.
std::optional<std::uint16_t> writeEepromPass(Programmer& programmer,
                                             const std::vector<EepromFrame>& frames) {
    for (const EepromFrame& frame : frames) {
        pumpEvents();
        if (!programmer.writeEeprom(frame.address, frame.bytes.data(), int(frame.bytes.size())))
            return std::uint16_t(chip::kDataArea.base + frame.address);
    }
    return std::nullopt;
}

// After a refusal: the chip read back, and the first word or byte that is
// not the image's.
// Where a word goes in the order programming sends it: program memory,
// then the data EEPROM, then the configuration area.
std::uint32_t sendingOrder(std::uint32_t address) {
    if (chip::kDataArea.contains(address))
        return std::uint32_t(chip::kProgramArea.words()) + (address - chip::kDataArea.base);
    if (chip::kConfigArea.contains(address))
        return std::uint32_t(chip::kProgramArea.words() + chip::kDataArea.words()) +
               (address - chip::kConfigArea.base);
    return address;
}

std::optional<WordDifference> firstDifference(Programmer& programmer, const ChipWords& expected,
                                              StatusView& view) {
    ChipWords read;
    read.data.emplace();
    const auto keep = [](std::vector<std::uint32_t>& words) {
        return [&words](int row, const link::Block& block) {
            for (int j = 0; j < chip::kWordsPerRow; ++j)
                words[std::size_t(row * chip::kWordsPerRow + j)] = blockWord(block, j);
        };
    };
    if (!readChip(programmer, keep(read.program), keep(read.config), view, {},
                  [&read](const std::vector<std::uint32_t>& bytes) { read.data = bytes; }))
        return std::nullopt;
    // A firmware that stops at the failure left everything sent after the
    // refusal unwritten, and checks its frames late (a failed row may be
    // refused at the next "D", "C" or "F"): the word to name is the first
    // that differs in the order things were sent.
    const VerifyResult compared = compareWords(expected, read);
    const auto first = std::ranges::min_element(
        compared.differences, {}, [](const WordDifference& d) { return sendingOrder(d.address); });
    if (first == compared.differences.end())
        return std::nullopt;
    return *first;
}

} // namespace

bool erase(Programmer& programmer) {
    const auto command = programmer.beginCommand();
    return programmer.erase();
}

namespace {

// programBlocks() with our own firmware, which takes what `agreed` says.
ProgramPassResult programWithExtension(Programmer& programmer,
                                       const std::vector<RowBlock>& programBlocks,
                                       const std::vector<RowBlock>& configBlocks, StatusView& view,
                                       const ExtensionPlan& plan, std::uint8_t agreed) {
    using Kind = ProgramPassResult::Kind;
    if (!programmer.erase())
        return {Kind::NoAnswer};
    showStatus(view, kProgramStatus);
    if (!programmer.startProgramming()) {
        hideStatus(view);
        return {Kind::NoAnswer};
    }
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressPosition(0);
    // A firmware that stops at the first failure refuses everything after
    // it: nothing more is sent but "F".
    const bool stops = agreed & link::kStopAtFailure;
    const std::uint16_t configBase = chip::kConfigArea.base;
    const WriteEnd programEnd =
        writePass(programmer, programBlocks, view, true, configBase, (agreed & link::kSparse) != 0);
    if (programEnd.kind == WriteEnd::Kind::Stopped)
        return stoppedProgramming(programmer, view, programEnd.address);
    std::optional<std::uint16_t> failure;
    if (programEnd.kind == WriteEnd::Kind::Refused)
        failure = programEnd.address;
    ProgramPassResult result{Kind::Success};
    if (!(failure && stops) && (agreed & link::kEeprom) && !plan.eeprom.empty()) {
        const auto eepromFailure = writeEepromPass(programmer, plan.eeprom);
        failure = failure ? failure : eepromFailure;
        result.eepromWritten = !failure;
    }
    if (!(failure && stops)) {
        if (programmer.enterConfig()) {
            const WriteEnd configEnd =
                writePass(programmer, configBlocks, view, false,
                          std::uint16_t(configBase + chip::kConfigArea.words()));
            if (!failure && configEnd.kind == WriteEnd::Kind::Refused)
                failure = configEnd.address;
        } else if (!failure) {
            failure = configBase;
        }
    }
    hideStatus(view);
    if (!programmer.finish() && !failure)
        failure = chip::kProgramArea.base;
    if (!failure)
        return result;
    result.kind = Kind::Failed;
    result.failedAddress = *failure;
    result.eepromWritten = false;
    // Which word failed, from the chip itself.
    showReadStatus(view, kVerifyStatus);
    result.exact = firstDifference(programmer, plan.expected, view);
    if (result.exact)
        result.failedAddress = result.exact->address;
    return result;
}

} // namespace

ProgramPassResult programBlocks(Programmer& programmer, const std::vector<RowBlock>& programBlocks,
                                const std::vector<RowBlock>& configBlocks, StatusView& view,
                                const ExtensionPlan* plan) {
    const auto command = programmer.beginCommand();
    using Kind = ProgramPassResult::Kind;
    const std::uint8_t agreed = plan ? programmer.capabilities() : 0;
    if (agreed != 0)
        return programWithExtension(programmer, programBlocks, configBlocks, view, *plan, agreed);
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
    if (stopAsked(view))
        return stoppedProgramming(programmer, view, chip::kProgramArea.base);
    view.setProgressMaximum(kProgressMaximum);
    view.setProgressPosition(0);

    const std::uint16_t configBase = chip::kConfigArea.base;
    const WriteEnd programEnd = writePass(programmer, programBlocks, view, true, configBase);
    if (programEnd.kind == WriteEnd::Kind::Stopped)
        return stoppedProgramming(programmer, view, programEnd.address);
    std::optional<std::uint16_t> firstFailure;
    if (programEnd.kind == WriteEnd::Kind::Refused)
        firstFailure = programEnd.address;
    const bool configEntered = programmer.enterConfig();
    if (stopAsked(view))
        return stoppedProgramming(programmer, view, configBase);
    if (configEntered) {
        const auto configEnd = writePass(programmer, configBlocks, view, false,
                                         std::uint16_t(configBase + chip::kConfigArea.words()));
        if (configEnd.kind == WriteEnd::Kind::Stopped)
            return stoppedProgramming(programmer, view, configEnd.address);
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
        },
        [&](const std::vector<std::uint32_t>& bytes) {
            for (std::size_t i = 0; i < bytes.size(); ++i)
                tables.data.setWord(chip::kDataArea.base + std::uint32_t(i),
                                    std::uint16_t(bytes[i]));
            if (written)
                written(tables.data, 0, chip::kDataArea.rows - 1);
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
    return readChip(programmer, keepWords(read.program), keepWords(read.config), view, {},
                    [&read](const std::vector<std::uint32_t>& bytes) { read.data = bytes; });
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
