#pragma once

// Serial numbers for a batch of chips: each chip gets its own number in its
// image, and a small counter file keeps the next one from run to run.
//
// A number goes into the image in one of three forms:
//   retlw  its bytes, most significant first, as RETLW instructions (34xx)
//          from the address on: the program reads them with a table call
//          (ADDWF PCL) and finds each byte in W;
//   word   its 14-bit words, most significant first, from the address on;
//   id     16 bits in the four ID locations (2000-2003), four bits each,
//          most significant first, as gpasm's __IDLOCS writes them.
//
// The counter file is the truth once it exists: START only makes it. A
// number is claimed in the file before anything is sent to the chip, so
// that a run killed at any moment (a crash, a pulled cable) never lets a
// second chip have it; a chip programmed and verified marks it used, a
// chip that failed gives it back, and the next chip takes it. A claim that
// was never settled (the run died) stays in the file, its number never
// given again. Every change is made under a lock file, read, changed and
// written whole in place of the old file (QSaveFile), so several runs (one a
// port) may share one counter.

#include "image/chipimage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace valdrix::session {

enum class SerialFormat { Retlw, Word, Id };

struct SerialPlan {
    SerialFormat format = SerialFormat::Retlw;
    std::uint16_t address = 0; // the first word; ignored for Id
    int size = 2;              // bytes (Retlw) or words (Word); Id: 4 locations
    qint64 start = 0;          // the first number, while the counter file does not exist
    qint64 step = 1;

    bool operator==(const SerialPlan&) const = default;
};

// "retlw", "word", "id"; nothing for another text.
std::optional<SerialFormat> serialFormatFromName(const QString& name);
const char* serialFormatName(SerialFormat format);
// The size a format has when none is given: 2 bytes, 1 word, 4 locations.
int defaultSerialSize(SerialFormat format);

// The largest number the plan's format and size hold.
qint64 largestSerial(const SerialPlan& plan);

// The words `number` puts into the image, address and word, in address
// order. The number must fit (largestSerial()).
std::vector<std::pair<std::uint16_t, std::uint16_t>> serialWords(const SerialPlan& plan,
                                                                 qint64 number);

// What forbids writing the plan's numbers into `image`, before anything is
// sent: words outside program memory, a word the file already gives (or,
// for Id, an ID location it gives).
std::optional<QString> serialPlacementProblem(const SerialPlan& plan,
                                              const image::ChipImage& image);
// A number the plan's format cannot hold.
std::optional<QString> serialRangeProblem(const SerialPlan& plan, qint64 number);

// Writes the number's words into the image (given, as a file's words are).
void writeSerial(const SerialPlan& plan, qint64 number, image::ChipImage& image);

// The counter file's default name: the HEX file's, ".serial" after it.
QString defaultCounterPath(const QString& hexPath);

// The counter file of one batch. Its errors are FileErrors that name it.
class SerialCounter {
public:
    SerialCounter(QString path, qint64 start, qint64 step);

    const QString& path() const { return path_; }
    // The number the next claim takes, claiming nothing (for the window and
    // a first look that the file can be read).
    qint64 peek() const;
    // The next number for a chip, written into the file as claimed before
    // it is returned: the smallest number given back, else the next one.
    qint64 claim();
    // The chip with `number` was programmed and verified: it is used.
    void markUsed(qint64 number);
    // The chip with `number` failed: the next claim takes it again.
    void giveBack(qint64 number);
    // The window's "next number": the next claim takes `number` (numbers
    // given back are forgotten, claims kept).
    void setNext(qint64 number);

private:
    struct State {
        qint64 next = 0;
        std::vector<qint64> free;    // given back, taken first, smallest first
        std::vector<qint64> claimed; // on their way to a chip
    };
    State read() const;
    void write(const State& state) const;
    template <typename Change> void change(Change&& change);

    QString path_;
    qint64 start_;
    qint64 step_;
};

} // namespace valdrix::session
