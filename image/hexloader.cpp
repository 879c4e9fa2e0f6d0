#include "image/hexloader.h"

#include "common/error.h"
#include "common/systemfile.h"
#include "image/ioerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrix::image {

namespace {

// Intel HEX record layout, as 0-based offsets into the line: ':' at 0, byte
// count at 1-2, load address at 3-6, record type at 7-8, data from 9 on (two
// characters a byte), then the checksum.
constexpr std::size_t kCountOffset = 1;
constexpr std::size_t kAddressOffset = 3;
constexpr std::size_t kTypeOffset = 7;
constexpr std::size_t kDataOffset = 9;
constexpr std::size_t kRecordOverhead = 11; // everything but the data
constexpr std::size_t kMaxRecordLength = kRecordOverhead + 2 * 255;

enum class RecordType : std::uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    StartSegmentAddress = 0x03,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

constexpr char kCtrlZ = 0x1A;

// The UTF-8 byte-order mark that some editors (Windows Notepad among them)
// put at the start of a text file. Only there is it not text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Two hexadecimal characters already known to be digits.
std::uint8_t byteAt(std::string_view line, std::size_t offset) {
    return static_cast<std::uint8_t>(*hexDigitValue(line[offset]) << 4 |
                                     *hexDigitValue(line[offset + 1]));
}

QString hex2(std::uint32_t value) {
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

QString atLine(std::int64_t lineNumber, const QString& what) {
    return QCoreApplication::translate("valdrix::image", "Ligne %1 : %2").arg(lineNumber).arg(what);
}

FileError lineError(std::int64_t lineNumber, const QString& what) {
    return FileError(atLine(lineNumber, what));
}

QString dataBytes(int count) {
    // Each language has its own plural forms of the count (%n), French too
    // (translations/valdrix_fr.ts).
    return QCoreApplication::translate("valdrix::image", "%n octets de données", nullptr, count);
}

// The characters of a field as an error text can show them: bytes as
// Latin-1, control characters as their Unicode pictures, so that a NUL or
// an escape neither cuts the text nor disappears from it. Hexadecimal digits
// stay themselves.
QString visibleText(std::string_view field) {
    constexpr char16_t kControlPictures = 0x2400; // U+2400 shows NUL
    constexpr char16_t kDeletePicture = 0x2421;
    QString text;
    text.reserve(static_cast<qsizetype>(field.size()));
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            text += QChar(char16_t(kControlPictures + byte));
        } else if (byte == 0x7F) {
            text += QChar(kDeletePicture);
        } else {
            text += QChar(char16_t(byte));
        }
    }
    return text;
}

// A record that passed every check, and the line that holds it.
struct Record {
    int count;
    std::uint16_t address;
    std::uint8_t type;
    std::string_view line;
};

// The field read as a number the way the user's files were always read, by
// hexValue(): its conversion error keeps its text, with the line before it
// as every other refusal has it.
std::uint32_t convertField(std::string_view field, std::int64_t lineNumber) {
    try {
        return hexValue(visibleText(field));
    } catch (const ConversionError& error) {
        throw ConversionError(atLine(lineNumber, error.text()));
    }
}

// A count or address field, read as text: whatever characters stand there,
// as a hexadecimal number.
std::uint32_t fieldValue(std::string_view line, std::size_t offset, std::size_t width,
                         std::int64_t lineNumber) {
    const std::string_view field = line.substr(std::min(offset, line.size()), width);
    std::uint32_t value = 0;
    for (const char c : field) {
        const auto digit = hexDigitValue(c);
        if (!digit) {
            return convertField(field, lineNumber); // throws
        }
        value = value << 4 | *digit;
    }
    if (field.size() < width) {
        return convertField(field, lineNumber); // fewer characters, or none
    }
    return value;
}

void checkLength(std::string_view line, int count, std::int64_t lineNumber) {
    const std::size_t expected = kRecordOverhead + 2 * static_cast<std::size_t>(count);
    if (line.size() < kRecordOverhead) {
        throw lineError(lineNumber, QCoreApplication::translate(
                                        "valdrix::image",
                                        "enregistrement trop court (%1 caractères, %2 au moins)")
                                        .arg(qint64(line.size()))
                                        .arg(qint64(kRecordOverhead)));
    }
    if (line.size() > kMaxRecordLength) {
        throw lineError(lineNumber,
                        QCoreApplication::translate(
                            "valdrix::image",
                            "longueur incorrecte pour %1 (%2 caractères attendus, plus de %3 lus)")
                            .arg(dataBytes(count))
                            .arg(qint64(expected))
                            .arg(qint64(kMaxRecordLength)));
    }
    if (line.size() != expected) {
        throw lineError(
            lineNumber,
            QCoreApplication::translate(
                "valdrix::image", "longueur incorrecte pour %1 (%2 caractères attendus, %3 lus)")
                .arg(dataBytes(count))
                .arg(qint64(expected))
                .arg(qint64(line.size())));
    }
}

void checkChecksum(std::string_view line, int count, std::int64_t lineNumber) {
    unsigned sum = 0;
    const std::size_t checksumOffset = kDataOffset + 2 * static_cast<std::size_t>(count);
    for (std::size_t offset = kCountOffset; offset < checksumOffset; offset += 2) {
        sum += byteAt(line, offset);
    }
    const std::uint8_t computed = static_cast<std::uint8_t>(-sum);
    const std::uint8_t read = byteAt(line, checksumOffset);
    if (read != computed) {
        throw lineError(lineNumber,
                        QCoreApplication::translate(
                            "valdrix::image", "somme de contrôle incorrecte (lue %1, calculée %2)")
                            .arg(hex2(read), hex2(computed)));
    }
}

// Checks a whole record before anything of it is used. Count and address are
// read first; then the start code, the characters, the length and the sum.
Record checkRecord(std::string_view line, std::int64_t lineNumber) {
    const auto count = static_cast<int>(fieldValue(line, kCountOffset, 2, lineNumber));
    const auto address =
        static_cast<std::uint16_t>(fieldValue(line, kAddressOffset, 4, lineNumber));
    if (!line.starts_with(':')) {
        throw lineError(lineNumber, QCoreApplication::translate("valdrix::image",
                                                                "le code de début « : » manque"));
    }
    for (std::size_t offset = 1; offset < line.size(); ++offset) {
        if (!hexDigitValue(line[offset])) {
            throw lineError(lineNumber,
                            QCoreApplication::translate("valdrix::image",
                                                        "caractère non hexadécimal en position %1")
                                .arg(qint64(offset + 1)));
        }
    }
    checkLength(line, count, lineNumber);
    checkChecksum(line, count, lineNumber);
    return Record{count, address, byteAt(line, kTypeOffset), line};
}

// The words of the chip as the file gives them, byte by byte, until they go
// to the image at the end of the load: one write a word however many
// records bring its bytes.
class ChipWords {
public:
    explicit ChipWords(ChipImage& tables) {
        std::size_t first = 0;
        for (ImageArea* table : {&tables.prog, &tables.config, &tables.data}) {
            const chip::AreaLayout& layout = table->layout();
            const auto words = static_cast<std::uint32_t>(layout.words());
            areas_.push_back({table, layout.base, words, first});
            first += words;
        }
        values_.assign(first, chip::kBlankWord); // the bytes the file does not give
        given_.assign(first, false);
    }

    // The byte at `byteAddress`: low byte of its word when the address is
    // even, high byte when odd. Outside the chip it leaves no trace.
    void place(std::uint32_t byteAddress, std::uint8_t byte) {
        const std::uint32_t wordAddress = byteAddress / 2;
        for (const Area& area : areas_) {
            if (wordAddress - area.base < area.words) { // unsigned: below base wraps high
                const std::size_t index = area.first + (wordAddress - area.base);
                std::uint16_t& value = values_[index];
                value = static_cast<std::uint16_t>(
                    byteAddress % 2 == 0 ? (value & 0xFF00) | byte : (value & 0x00FF) | byte << 8);
                given_[index] = true;
                return;
            }
        }
        ++outside_;
    }

    std::uint64_t bytesOutside() const { return outside_; }

    // The words given in program memory and the configuration area.
    std::uint64_t programmableWords() const {
        std::uint64_t count = 0;
        for (const Area& area : areas_) {
            if (area.table->layout().base == chip::kDataArea.base)
                continue;
            const auto first = given_.begin() + std::ptrdiff_t(area.first);
            count += std::uint64_t(std::count(first, first + std::ptrdiff_t(area.words), true));
        }
        return count;
    }

    // Writes every word the file gave a byte of into the image.
    void writeTo() const {
        for (const Area& area : areas_) {
            for (std::uint32_t offset = 0; offset < area.words; ++offset) {
                if (given_[area.first + offset]) {
                    area.table->setWord(area.base + offset, values_[area.first + offset]);
                }
            }
        }
    }

private:
    struct Area {
        ImageArea* table;
        std::uint32_t base;  // word address of its first word
        std::uint32_t words; // how many it has
        std::size_t first;   // index of its first word in values_ and given_
    };
    std::vector<Area> areas_;
    std::vector<std::uint16_t> values_;
    std::vector<bool> given_;
    std::uint64_t outside_ = 0; // bytes at addresses that are not the chip's
};

} // namespace

// Reads HEX text as it arrives, line by line, and collects the bytes of its
// data records by address.
class HexLoader::Reader {
public:
    explicit Reader(ChipImage& tables) : words_(tables) { line_.reserve(kMaxRecordLength + 1); }

    bool feed(std::string_view piece);
    HexLoadReport finish();
    // Ends the load, however it ended: the words go to the image, once.
    void end();

private:
    std::string_view skipByteOrderMark(std::string_view piece);
    void takePartialMark();
    void take(char c);
    [[noreturn]] void rejectLongLine(char c);
    void endLine();
    void apply(const Record& record);
    void setBase(const Record& record);
    void placeData(const Record& record);

    ChipWords words_;
    std::string line_;                // the open line, up to its last non-blank character
    std::uint64_t pendingBlanks_ = 0; // blanks after it, kept only if more text follows
    std::int64_t lineNumber_ = 1;     // of the open line
    bool afterCr_ = false;            // the last character was a carriage return
    bool ended_ = false;      // Ctrl-Z, or text after the end record, seen; or the load is over
    bool recordSeen_ = false; // any record at all
    bool endRecord_ = false;  // an end-of-file record ended the records
    std::optional<std::int64_t> lineAfterEnd_; // the first line with text after it
    bool atTextStart_ = true;                  // no character but of a byte-order mark yet
    std::size_t markBytes_ = 0;                // how many bytes of the mark came
    bool written_ = false;                     // the words went to the image
    bool segmentMode_ = false;                 // the base comes from a type 02 record
    std::uint32_t base_ = 0;                   // byte address that record addresses count from
};

bool HexLoader::Reader::feed(std::string_view piece) {
    if (atTextStart_) {
        piece = skipByteOrderMark(piece);
    }
    auto next = piece.begin();
    while (next != piece.end() && !ended_) {
        if (*next == '\n' && line_.empty() && !afterCr_) {
            // A run of empty lines, counted at once.
            const auto runEnd = std::find_if(next, piece.end(), [](char c) { return c != '\n'; });
            lineNumber_ += runEnd - next;
            pendingBlanks_ = 0;
            next = runEnd;
            continue;
        }
        take(*next++);
    }
    return !ended_;
}

// The mark may come in pieces, like any text. Its first bytes followed by
// something else are text, and read as such.
std::string_view HexLoader::Reader::skipByteOrderMark(std::string_view piece) {
    while (atTextStart_ && !piece.empty()) {
        if (piece.front() != kByteOrderMark[markBytes_]) {
            takePartialMark();
            break;
        }
        piece.remove_prefix(1);
        if (++markBytes_ == kByteOrderMark.size()) {
            atTextStart_ = false;
        }
    }
    return piece;
}

void HexLoader::Reader::takePartialMark() {
    atTextStart_ = false;
    for (std::size_t i = 0; i < markBytes_; ++i) {
        take(kByteOrderMark[i]);
    }
}

void HexLoader::Reader::take(char c) {
    const bool lfOfCrLf = afterCr_ && c == '\n';
    afterCr_ = c == '\r';
    if (lfOfCrLf) {
        return;
    }
    switch (c) {
    case '\r':
    case '\n':
        endLine();
        ++lineNumber_;
        return;
    case kCtrlZ:
        endLine();
        ended_ = true;
        return;
    case ' ':
    case '\t':
        ++pendingBlanks_;
        return;
    default:
        if (endRecord_) {
            // Text after the end record (two files joined end to end, say):
            // not read, but not passed over in silence either.
            lineAfterEnd_ = lineNumber_;
            ended_ = true;
            return;
        }
        // No record is this long: reject it before the line grows, rather
        // than hold a whole binary file (or a run of blanks) in memory.
        if (line_.size() + pendingBlanks_ >= kMaxRecordLength) {
            rejectLongLine(c);
        }
        if (pendingBlanks_ > 0) {
            line_.append(pendingBlanks_, ' ');
            pendingBlanks_ = 0;
        }
        line_.push_back(c);
    }
}

// The line, with the blanks and the character that would follow, is longer
// than any record: it fails its checks on its first kMaxRecordLength + 1
// characters, which decide the error as the whole line would.
void HexLoader::Reader::rejectLongLine(char c) {
    std::string start = line_;
    const std::size_t room = kMaxRecordLength + 1 - start.size();
    start.append(std::min<std::uint64_t>(pendingBlanks_, room), ' ');
    if (start.size() <= kMaxRecordLength) {
        start.push_back(c);
    }
    checkRecord(start, lineNumber_);
    throw lineError(lineNumber_,
                    QCoreApplication::translate(
                        "valdrix::image", "ligne trop longue")); // not reached: checkLength throws
}

void HexLoader::Reader::endLine() {
    pendingBlanks_ = 0;
    if (line_.empty()) {
        return; // a blank line
    }
    const Record record = checkRecord(line_, lineNumber_);
    recordSeen_ = true;
    apply(record);
    line_.clear(); // keeps its room for the next line
}

HexLoadReport HexLoader::Reader::finish() {
    if (atTextStart_) {
        takePartialMark(); // a text of one or two bytes of the mark
    }
    if (!ended_) {
        endLine();
        ended_ = true;
    }
    if (!recordSeen_) {
        // A text without a single record: the count of its (empty) first
        // line cannot be read.
        fieldValue({}, kCountOffset, 2, 1);
    }
    end();
    HexLoadReport report{endRecord_, words_.bytesOutside(), lineAfterEnd_};
    report.programmableWords = words_.programmableWords();
    return report;
}

void HexLoader::Reader::end() {
    ended_ = true;
    if (!written_) {
        written_ = true;
        words_.writeTo();
    }
}

void HexLoader::Reader::apply(const Record& record) {
    switch (static_cast<RecordType>(record.type)) {
    case RecordType::Data:
        placeData(record);
        return;
    case RecordType::EndOfFile:
        // The records end here; what follows is only looked at, for text.
        endRecord_ = true;
        return;
    case RecordType::ExtendedSegmentAddress:
    case RecordType::ExtendedLinearAddress:
        setBase(record);
        return;
    case RecordType::StartSegmentAddress:
    case RecordType::StartLinearAddress:
        return;
    }
    throw lineError(lineNumber_, QCoreApplication::translate("valdrix::image",
                                                             "type d'enregistrement inconnu (%1)")
                                     .arg(hex2(record.type)));
}

void HexLoader::Reader::setBase(const Record& record) {
    if (record.count != 2) {
        throw lineError(lineNumber_,
                        QCoreApplication::translate(
                            "valdrix::image", "enregistrement d'adresse étendue de %1 au lieu de 2")
                            .arg(dataBytes(record.count)));
    }
    const std::uint32_t value =
        byteAt(record.line, kDataOffset) << 8 | byteAt(record.line, kDataOffset + 2);
    segmentMode_ = static_cast<RecordType>(record.type) == RecordType::ExtendedSegmentAddress;
    // A segment counts in paragraphs of 16 bytes, a linear address in 64 KiB
    // pages. The 16F88 lies wholly in the first 64 KiB.
    base_ = segmentMode_ ? value << 4 : value << 16;
}

void HexLoader::Reader::placeData(const Record& record) {
    for (int i = 0; i < record.count; ++i) {
        const auto offset = static_cast<std::uint32_t>(record.address) + i;
        // Within a segment the offset wraps at 64 KiB; a linear address runs
        // on, modulo 2^32 like every 32-bit sum.
        const std::uint32_t byteAddress = segmentMode_ ? base_ + (offset & 0xFFFF) : base_ + offset;
        words_.place(byteAddress, byteAt(record.line, kDataOffset + 2 * i));
    }
}

namespace {

// The text alone, so with a capital: "Ce n'est pas un fichier ordinaire ...".
QString notRegularText() {
    QString text = notRegularFileText();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString shortenedText() {
    return QCoreApplication::translate("valdrix::image",
                                       "Le fichier a été raccourci pendant sa lecture");
}

// Owns a file descriptor and closes it however the load ends.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

struct OpenFile {
    UniqueFd fd;
    std::int64_t sizeAtOpen;
};

[[noreturn]] void throwOpenError(int error, const QString& path) {
    // A missing folder makes the name itself wrong, not just the file.
    if (error == ENOENT && !QFileInfo(path).absoluteDir().exists()) {
        throw FileError(ioErrorText(ENOTDIR));
    }
    throw FileError(ioErrorText(error));
}

void refuseUnlessRegular(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        throw FileError(ioErrorText(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileError(notRegularText());
    }
}

OpenFile openForReading(const QString& path) {
    if (path.isEmpty()) {
        throw FileError(ioErrorText(ENAMETOOLONG));
    }
    const QByteArray name = QFile::encodeName(path);
    // Look before opening: opening a FIFO waits for a writer, opening a
    // serial port raises its modem lines. Opening without blocking, then
    // looking again at what was opened, covers a name that changed between.
    struct stat named {};
    if (::stat(name.constData(), &named) != 0) {
        throwOpenError(errno, path);
    }
    refuseUnlessRegular(named);
    UniqueFd fd(::open(name.constData(), O_RDONLY | systemfile::kNoInherit | systemfile::kNoWait |
                                             systemfile::kNoTerminal | systemfile::kBinary));
    if (fd.get() < 0) {
        throwOpenError(errno, path);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        throw FileError(ioErrorText(errno));
    }
    refuseUnlessRegular(opened);
    // The size the file had before it was opened, if it is still the same
    // file: a cut made at any time after that is seen.
    const bool sameFile = named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    const off_t size = sameFile ? std::max(named.st_size, opened.st_size) : opened.st_size;
    return OpenFile{std::move(fd), static_cast<std::int64_t>(size)};
}

// Reads what comes next: 0 at the end of the file.
std::size_t readSome(int fd, std::array<char, 64 * 1024>& chunk) {
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileError(ioErrorText(errno));
        }
    }
}

} // namespace

HexLoader::HexLoader(ChipImage& tables) : reader_(std::make_unique<Reader>(tables)) {}

HexLoader::~HexLoader() = default;

bool HexLoader::feed(std::string_view piece) {
    try {
        return reader_->feed(piece);
    } catch (...) {
        reader_->end();
        throw;
    }
}

HexLoadReport HexLoader::finish() {
    try {
        return reader_->finish();
    } catch (...) {
        reader_->end();
        throw;
    }
}

void HexLoader::abandon() {
    reader_->end();
}

HexLoadReport loadHexText(const QByteArray& text, ChipImage& tables) {
    HexLoader loader(tables);
    loader.feed(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return loader.finish();
}

HexLoadReport loadHexFile(const QString& path, ChipImage& tables,
                          const std::function<void()>& opened) {
    const OpenFile file = openForReading(path);
    if (opened)
        opened();
    HexLoader loader(tables);
    std::array<char, 64 * 1024> chunk{};
    std::int64_t bytesRead = 0;
    try {
        for (;;) {
            const std::size_t got = readSome(file.fd.get(), chunk);
            if (got == 0) {
                // Fewer bytes than the file held when it was opened: it was
                // cut while being read, and what was read is not the file.
                if (bytesRead < file.sizeAtOpen) {
                    throw FileError(shortenedText());
                }
                break;
            }
            bytesRead += static_cast<std::int64_t>(got);
            if (!loader.feed(std::string_view(chunk.data(), got))) {
                break;
            }
        }
    } catch (...) {
        loader.abandon();
        throw;
    }
    return loader.finish();
}

QStringList loadWarnings(const HexLoadReport& report, const QString& name) {
    QStringList warnings;
    if (!report.endRecord)
        warnings << QCoreApplication::translate(
                        "valdrix::image", "Le fichier %1 n'a pas d'enregistrement de fin : il est "
                                          "peut-être incomplet")
                        .arg(name);
    if (report.lineAfterEnd)
        warnings << QCoreApplication::translate(
                        "valdrix::image",
                        "Le fichier %1 continue après son enregistrement de fin, à la "
                        "ligne %2 : la suite n'est pas chargée. Deux fichiers ont-ils "
                        "été mis bout à bout ?")
                        .arg(name)
                        .arg(*report.lineAfterEnd);
    if (report.bytesOutsideChip > 0)
        warnings << outsideChipWarning(report, name);
    return warnings;
}

QString outsideChipWarning(const HexLoadReport& report, const QString& name) {
    if (report.bytesOutsideChip == 0)
        return {};
    // The whole sentence follows the count ("il ne sera pas programmé"), in
    // each language's plural forms (%n).
    const int count = int(report.bytesOutsideChip);
    return QCoreApplication::translate(
               "valdrix::image",
               "Le fichier %1 contient %n octets de données hors de la mémoire du PIC 16F88 : ils "
               "ne seront pas programmés. Ce fichier est-il fait pour ce circuit ?",
               nullptr, count)
        .arg(name);
}

} // namespace valdrix::image
