// libFuzzer target for the HEX loader. Beside the sanitizers' own findings
// (memory errors, undefined behaviour, leaks, an exception other than the
// loader's errors), every input is checked against properties:
// - loading the same text again, from a file and then in pieces, gives the
//   same outcome (the same error, or the same report) and the same tables;
// - what was placed equals what a plain byte-by-address reading of the
//   records gives, whether the text was accepted or stopped at a bad record
//   (then at the same line, with the records before it placed); so do the
//   report's end record, the line of text after it and its count of bytes
//   outside the chip;
// - every refusal names its line ("Ligne N : ..."), a conversion error too.
// A property that fails prints what differs and aborts, which libFuzzer
// reports as a crash with the input that caused it.

#include "common/error.h"
#include "image/chipimage.h"
#include "image/hexloader.h"
#include "image/hextext.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using valdrix::image::ChipImage;
using valdrix::image::ImageArea;

// ---------------------------------------------------------------------------
// The reference reading: the records read one by one, each data byte noted at
// its byte address, the words built from the bytes at the end. Written
// without anything of the loader, from the rules alone.

// The chip's words, by word address: program memory, configuration area,
// EEPROM. Written out again here on purpose.
struct Area {
    const char* name;
    std::uint32_t first;
    std::uint32_t words;
};
constexpr Area kAreas[] = {
    {"prog", 0x0000, 0x1000}, {"config", 0x2000, 0x10}, {"data", 0x2100, 0x100}};
constexpr std::uint32_t kByteSpace = 2 * 0x2200; // byte addresses below the end of the EEPROM

bool isChipWord(std::uint32_t word) {
    for (const Area& area : kAreas) {
        if (word >= area.first && word < area.first + area.words) {
            return true;
        }
    }
    return false;
}

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return unsigned(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return unsigned(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return unsigned(c - 'a' + 10);
    }
    return std::nullopt;
}

bool allHex(std::string_view text) {
    for (const char c : text) {
        if (!hexDigit(c)) {
            return false;
        }
    }
    return true;
}

unsigned byteAt(std::string_view record, std::size_t offset) {
    return *hexDigit(record[offset]) << 4 | *hexDigit(record[offset + 1]);
}

struct Reading {
    bool accepted = false;
    int badLine = 0;           // the line of the first bad record; 0 for a text without records
    bool badField = false;     // it fails in its count or address field (or there is no record)
    bool endRecord = false;    // an end-of-file record ended the records
    int lineAfterEnd = 0;      // the first line after it with more than blanks; 0: none
    std::uint64_t outside = 0; // data bytes given at addresses that are not the chip's
    std::set<int> debatable;   // lines of records the loader may refuse or take, both are right
    std::array<int, kByteSpace> bytes{}; // -1 where the text gives no byte

    // The word at a word address, from its two bytes; nullopt when the text
    // gives neither. A byte not given is the blank word's (3FFF).
    std::optional<unsigned> word(std::uint32_t address) const {
        const int low = bytes[2 * address];
        const int high = bytes[2 * address + 1];
        if (low < 0 && high < 0) {
            return std::nullopt;
        }
        return unsigned(high < 0 ? 0x3F : high) << 8 | unsigned(low < 0 ? 0xFF : low);
    }
};

enum class Verdict { Good, Bad, BadField, Debatable };

// The record's own checks: start code, characters, length, sum, type.
Verdict judge(std::string_view line) {
    // Count and address are read first, as numbers, from whatever characters
    // stand at their places.
    const std::string_view count = line.substr(1, 2);
    const std::string_view address = line.size() > 3 ? line.substr(3, 4) : std::string_view();
    if (count.empty() || !allHex(count) || address.empty() || !allHex(address)) {
        return Verdict::BadField;
    }
    if (line[0] != ':' || !allHex(line.substr(1)) || line.size() < 11) {
        return Verdict::Bad;
    }
    const unsigned bytes = byteAt(line, 1);
    if (line.size() != 11 + 2 * bytes) {
        return Verdict::Bad;
    }
    unsigned sum = 0;
    for (std::size_t offset = 1; offset < line.size(); offset += 2) {
        sum += byteAt(line, offset);
    }
    if (sum % 256 != 0) {
        return Verdict::Bad;
    }
    switch (byteAt(line, 7)) {
    case 0x00:
        return Verdict::Good;
    case 0x01: // end of file: nothing is said of a count other than 0
        return bytes == 0 ? Verdict::Good : Verdict::Debatable;
    case 0x02:
    case 0x04:
        return bytes == 2 ? Verdict::Good : Verdict::Bad;
    case 0x03:
    case 0x05: // start addresses, 4 bytes, never used
        return bytes == 4 ? Verdict::Good : Verdict::Debatable;
    default:
        return Verdict::Bad;
    }
}

// The first line, from `lineNumber` on, with more than blanks before the end
// of the text (a Ctrl-Z ends it); 0 when there is none.
int firstLineWithText(std::string_view rest, int lineNumber) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == 0x1A) {
            return 0;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return lineNumber;
        }
        const bool lfOfCrLf = c == '\n' && i > 0 && rest[i - 1] == '\r';
        if ((c == '\n' || c == '\r') && !lfOfCrLf) {
            ++lineNumber;
        }
    }
    return 0;
}

// Reads the text up to (not including) line `stopLine`, or to its end.
Reading readReference(std::string_view text, int stopLine = 0) {
    Reading reading;
    reading.bytes.fill(-1);
    bool segmentMode = false;
    std::uint32_t base = 0; // upper address << 16, or segment << 4
    bool anyRecord = false;

    int lineNumber = 0;
    // A UTF-8 byte-order mark, only at the very start, is not text.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (bool more = true; more;) {
        // The next line: up to CR, LF, CR LF, a Ctrl-Z (which ends the text)
        // or the end of the text.
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != 0x1A) {
            ++end;
        }
        std::string_view line = text.substr(start, end - start);
        more = end < text.size() && text[end] != 0x1A;
        start = end + 1;
        if (more && text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
        ++lineNumber;
        if (lineNumber == stopLine) {
            return reading;
        }

        // Blanks after a record do not count; a line of blanks is blank.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const Verdict verdict = judge(line);
        if (verdict == Verdict::Bad || verdict == Verdict::BadField) {
            reading.badLine = lineNumber;
            reading.badField = verdict == Verdict::BadField;
            return reading;
        }
        if (verdict == Verdict::Debatable) {
            reading.debatable.insert(lineNumber);
        }
        anyRecord = true;

        const unsigned count = byteAt(line, 1);
        const std::uint32_t offset = byteAt(line, 3) << 8 | byteAt(line, 5);
        switch (byteAt(line, 7)) {
        case 0x00:
            for (unsigned i = 0; i < count; ++i) {
                const std::uint32_t address =
                    segmentMode ? base + ((offset + i) & 0xFFFF) : base + offset + i; // modulo 2^32
                if (address < kByteSpace && isChipWord(address / 2)) {
                    reading.bytes[address] = int(byteAt(line, 9 + 2 * i));
                } else {
                    ++reading.outside;
                }
            }
            break;
        case 0x01: {
            reading.accepted = true;
            reading.endRecord = true;
            if (more) {
                // CR LF after the end record is one line end, already passed.
                reading.lineAfterEnd = firstLineWithText(text.substr(start), lineNumber + 1);
            }
            return reading;
        }
        case 0x02:
            segmentMode = true;
            base = (byteAt(line, 9) << 8 | byteAt(line, 11)) << 4;
            break;
        case 0x04:
            segmentMode = false;
            base = (byteAt(line, 9) << 8 | byteAt(line, 11)) << 16;
            break;
        default:
            break;
        }
    }
    reading.accepted = anyRecord;
    reading.badField = !anyRecord;
    return reading;
}

// ---------------------------------------------------------------------------
// The loader's side

struct Message {
    enum class Kind { Accepted, Conversion, File };
    Kind kind = Kind::Accepted;
    std::string message;
    bool endRecord = false;         // of an accepted text
    std::uint64_t bytesOutside = 0; // the same
    std::int64_t lineAfterEnd = 0;  // the same; 0: none

    bool operator==(const Message&) const = default;
};

template <typename Load> Message run(ChipImage& tables, Load load) {
    tables.blank();
    try {
        const valdrix::image::HexLoadReport report = load();
        return {Message::Kind::Accepted,
                {},
                report.endRecord,
                report.bytesOutsideChip,
                report.lineAfterEnd.value_or(0)};
    } catch (const valdrix::ConversionError& error) {
        return {Message::Kind::Conversion, error.text().toStdString()};
    } catch (const valdrix::FileError& error) {
        return {Message::Kind::File, error.text().toStdString()};
    }
}

// The text given to the loader in pieces, cut where a hash of the text says
// (so that the same input is always cut the same way): a line end, a record,
// a CR LF may fall across two pieces.
valdrix::image::HexLoadReport loadInPieces(std::string_view text, ChipImage& tables) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    }
    valdrix::image::HexLoader loader(tables);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t piece = 1 + hash % 37;
        hash = hash * 1103515245u + 12345u;
        if (!loader.feed(text.substr(at, piece))) {
            break;
        }
        at += piece;
    }
    return loader.finish();
}

// The same text as a file, in memory: nothing is written to disk.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("fuzz.hex", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    const QString& hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != ssize_t(size)) {
            std::perror("memfd write");
            std::abort();
        }
        return path_;
    }

private:
    int fd_;
    QString path_;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", what.c_str());
    std::abort();
}

std::string describe(const Message& outcome) {
    switch (outcome.kind) {
    case Message::Kind::Accepted:
        return outcome.endRecord ? "accepted, with an end record" : "accepted, no end record";
    case Message::Kind::Conversion:
        return "conversion error \"" + outcome.message + "\"";
    case Message::Kind::File:
        return "file error \"" + outcome.message + "\"";
    }
    return {};
}

constexpr int kColumns = 9; // the row label and its eight words, as the window shows them

// A cell as the window's tables show it: the row label, or a word.
QString cellText(const ImageArea& area, int column, int row) {
    return valdrix::image::hex4(column == 0 ? area.rowAddress(row) : area.rowWord(row, column - 1));
}

const ImageArea& tableOf(const ChipImage& tables, int area) {
    const ImageArea* all[] = {&tables.prog, &tables.config, &tables.data};
    return *all[area];
}

std::string cellName(int area, int column, int row) {
    return std::string(kAreas[area].name) + "(" + std::to_string(column) + "," +
           std::to_string(row) + ")";
}

void expectSameTables(const ChipImage& first, const ChipImage& second) {
    for (int area = 0; area < 3; ++area) {
        const ImageArea& a = tableOf(first, area);
        const ImageArea& b = tableOf(second, area);
        for (int row = 0; row < a.layout().rows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (cellText(a, column, row) != cellText(b, column, row)) {
                    fail("second load differs at " + cellName(area, column, row) + ": " +
                         cellText(a, column, row).toStdString() + " then " +
                         cellText(b, column, row).toStdString());
                }
            }
        }
    }
}

// Four upper-case hexadecimal digits: what a cell shows of a word.
QLatin1String hex4(unsigned value, char (&text)[5]) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, value >>= 4) {
        text[i] = kDigits[value & 0xF];
    }
    text[4] = '\0';
    return QLatin1String(text, 4);
}

// Every cell as the reference reading has it: labels as blank, words given by
// the text in four upper-case digits, the others 3FFF.
void expectReading(const ChipImage& tables, const Reading& reading) {
    char text[5];
    for (int area = 0; area < 3; ++area) {
        const ImageArea& table = tableOf(tables, area);
        for (int row = 0; row < table.layout().rows; ++row) {
            const QLatin1String label = hex4(kAreas[area].first + 8 * row, text);
            if (cellText(table, 0, row) != label) {
                fail("label " + cellName(area, 0, row) + " is " +
                     cellText(table, 0, row).toStdString() + ", not " + text);
            }
            for (int column = 1; column <= 8; ++column) {
                const auto word = reading.word(kAreas[area].first + 8 * row + column - 1);
                if (cellText(table, column, row) != hex4(word.value_or(0x3FFF), text)) {
                    fail(cellName(area, column, row) + " holds " +
                         cellText(table, column, row).toStdString() + ", the records give " + text);
                }
            }
        }
    }
}

// "Ligne N : ..." -> N; 0 when the message has no line.
int lineOf(const std::string& message) {
    int line = 0;
    char colon = 0;
    if (std::sscanf(message.c_str(), "Ligne %d %c", &line, &colon) == 2 && colon == ':') {
        return line;
    }
    return 0;
}

void checkAgainstReference(std::string_view text, const Message& outcome, const ChipImage& tables) {
    const Reading reading = readReference(text);
    switch (outcome.kind) {
    case Message::Kind::Accepted:
        if (!reading.accepted) {
            fail("accepted, but the records are bad from line " + std::to_string(reading.badLine));
        }
        if (outcome.endRecord != reading.endRecord) {
            fail(describe(outcome) + ", but the reference reading finds " +
                 (reading.endRecord ? "one" : "none"));
        }
        if (outcome.lineAfterEnd != reading.lineAfterEnd) {
            fail(describe(outcome) + " with text after the end at line " +
                 std::to_string(outcome.lineAfterEnd) + "; the reference reading finds line " +
                 std::to_string(reading.lineAfterEnd));
        }
        if (outcome.bytesOutside != reading.outside) {
            fail("accepted with " + std::to_string(outcome.bytesOutside) +
                 " bytes outside the chip; the reference reading counts " +
                 std::to_string(reading.outside));
        }
        expectReading(tables, reading);
        return;
    case Message::Kind::Conversion: {
        if (reading.accepted || !reading.badField) {
            fail(describe(outcome) + ", but the reference reading " +
                 (reading.accepted
                      ? std::string("accepts the text")
                      : "finds line " + std::to_string(reading.badLine) + " bad in another way"));
        }
        // A text without a record fails on its first line.
        const int badLine = reading.badLine == 0 ? 1 : reading.badLine;
        if (lineOf(outcome.message) != badLine ||
            outcome.message.find(" : '$") == std::string::npos) {
            fail(describe(outcome) + ", but the reference reading stops at line " +
                 std::to_string(badLine));
        }
        expectReading(tables, reading);
        return;
    }
    case Message::Kind::File: {
        const int line = lineOf(outcome.message);
        if (line == 0) {
            fail(describe(outcome) + " names no line");
        }
        const bool debatable = reading.debatable.count(line) > 0;
        if (!debatable && (reading.accepted || line != reading.badLine || reading.badField)) {
            fail(describe(outcome) + ", but the reference reading " +
                 (reading.accepted ? std::string("accepts the text")
                                   : "stops at line " + std::to_string(reading.badLine) +
                                         (reading.badField ? " (a field)" : "")));
        }
        expectReading(tables, debatable ? readReference(text, line) : reading);
        return;
    }
    }
}

// ---------------------------------------------------------------------------
// Mutation: random changes rarely give a record with a right length and sum,
// and a loader that stops at the first bad record would see little else. Most
// mutated inputs get their records' counts and sums set right afterwards.

void repairRecords(std::uint8_t* data, std::size_t size, std::minstd_rand& random) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    const auto put = [&](std::size_t at, unsigned value) {
        data[at] = std::uint8_t(kDigits[value >> 4 & 0xF]);
        data[at + 1] = std::uint8_t(kDigits[value & 0xF]);
    };
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n' && data[end] != 0x1A) {
            ++end;
        }
        const std::string_view line(reinterpret_cast<const char*>(data) + start, end - start);
        const std::size_t digits = line.size() - 1;
        if (line.size() >= 11 && line[0] == ':' && allHex(line.substr(1)) && digits % 2 == 0) {
            const std::size_t dataBytes = (digits - 10) / 2;
            if (dataBytes <= 255 && random() % 4 != 0) {
                put(start + 1, unsigned(dataBytes));
            }
            if (dataBytes <= 255 || random() % 2 == 0) {
                unsigned sum = 0;
                for (std::size_t offset = 1; offset + 2 < line.size(); offset += 2) {
                    sum += byteAt(line, offset);
                }
                put(end - 2, (256 - sum % 256) % 256);
            }
        }
        start = end + 1;
    }
}

// A whole valid record, with an address and, for the address records, a
// value drawn mostly from the places where the rules change: ends of the
// chip's areas, odd bytes, the top of a segment, the top of the 4 GiB.
std::string randomRecord(std::minstd_rand& random) {
    const auto pick = [&](std::initializer_list<unsigned> values) {
        return values.begin()[random() % values.size()];
    };
    unsigned type = pick({0, 0, 0, 0, 0, 0, 2, 2, 4, 4, 1, 3, 5});
    std::vector<unsigned> bytes;
    unsigned address =
        random() % 3 == 0
            ? unsigned(random() & 0xFFFF)
            : pick({0x0000, 0x0001, 0x1FF8, 0x1FFE, 0x1FFF, 0x2000, 0x3FFF, 0x400E, 0x400F, 0x401F,
                    0x4020, 0x41FF, 0x4200, 0x43FF, 0x4400, 0xFFF8, 0xFFFD, 0xFFFF}) -
                  unsigned(random() % 2);
    address &= 0xFFFF;
    if (type == 2 || type == 4) {
        const unsigned value =
            random() % 3 == 0
                ? unsigned(random() & 0xFFFF)
                : pick({0x0000, 0x0001, 0x0100, 0x0200, 0x0420, 0x0FFF, 0xF000, 0xFFFF});
        bytes = {value >> 8, value & 0xFF};
        address = random() % 4 == 0 ? address : 0;
    } else if (type == 0) {
        bytes.resize(1 + random() % 16);
    } else if (type != 1) {
        bytes.resize(4);
    }
    for (unsigned& byte : bytes) {
        if (type == 0 || type == 3 || type == 5) {
            byte = unsigned(random() & 0xFF);
        }
    }
    std::vector<unsigned> all = {unsigned(bytes.size()), address >> 8, address & 0xFF, type};
    all.insert(all.end(), bytes.begin(), bytes.end());
    unsigned sum = 0;
    std::string record = ":";
    char digits[4];
    for (const unsigned byte : all) {
        sum += byte;
        std::snprintf(digits, sizeof digits, "%02X", byte);
        record += digits;
    }
    std::snprintf(digits, sizeof digits, "%02X", (256 - sum % 256) % 256);
    return record + digits + "\n";
}

// Puts the record at the start of a line of the text, if there is room.
std::size_t insertRecord(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                         const std::string& record, std::minstd_rand& random) {
    if (size + record.size() > maxSize) {
        return size;
    }
    std::vector<std::size_t> lineStarts = {0};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lineStarts.push_back(i + 1);
        }
    }
    const std::size_t at = lineStarts[random() % lineStarts.size()];
    std::memmove(data + at + record.size(), data + at, size - at);
    std::memcpy(data + at, record.data(), record.size());
    return size + record.size();
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 4 == 0) {
        return insertRecord(data, size, maxSize, randomRecord(random), random);
    }
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (random() % 8 != 0) {
        repairRecords(data, size, random);
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept from one input to the next, as the main window keeps its tables:
    // blanking must leave nothing of the previous load.
    static ChipImage first;
    static ChipImage again;
    static MemoryFile file;

    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string_view view(text.constData(), size);
    const Message outcome = run(first, [&] { return valdrix::image::loadHexText(text, first); });

    const QString& path = file.hold(data, size);
    const Message fromFile = run(again, [&] { return valdrix::image::loadHexFile(path, again); });
    if (fromFile != outcome) {
        fail("loaded as text: " + describe(outcome) + "; as a file: " + describe(fromFile));
    }
    expectSameTables(first, again);

    const Message inPieces = run(again, [&] { return loadInPieces(view, again); });
    if (inPieces != outcome) {
        fail("loaded whole: " + describe(outcome) + "; in pieces: " + describe(inPieces));
    }
    expectSameTables(first, again);

    checkAgainstReference(view, outcome, first);
    return 0;
}
