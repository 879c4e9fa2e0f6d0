#include "image/hexloader.h"

#include "common/error.h"
#include "image/ioerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace valdrix::image {

namespace {

// Intel HEX record layout, as 0-based offsets into the line: ':' at 0, byte
// count at 1-2, load address at 3-6, record type at 7-8, data from 9 on (two
// characters a byte), then the checksum.
constexpr qsizetype kCountOffset = 1;
constexpr qsizetype kAddressOffset = 3;
constexpr qsizetype kTypeOffset = 7;
constexpr qsizetype kDataOffset = 9;
constexpr qsizetype kRecordOverhead = 11; // everything but the data
constexpr qsizetype kMaxRecordLength = kRecordOverhead + 2 * 255;

enum class RecordType : std::uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    StartSegmentAddress = 0x03,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

constexpr char kCtrlZ = 0x1A;

constexpr std::optional<std::uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// Two hexadecimal characters already known to be digits.
std::uint8_t byteAt(const QByteArray& line, qsizetype offset) {
    return static_cast<std::uint8_t>(*hexDigit(line[offset]) << 4 | *hexDigit(line[offset + 1]));
}

QString hex2(std::uint32_t value) {
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

FileError lineError(int lineNumber, const QString& what) {
    return FileError(QString("Ligne %1 : %2").arg(lineNumber).arg(what));
}

QString dataBytes(int count) {
    // French keeps the singular for 0 and 1.
    return QString("%1 %2 de données").arg(count).arg(count < 2 ? "octet" : "octets");
}

// A record that passed every check.
struct Record {
    int count;
    std::uint16_t address;
    std::uint8_t type;
    QByteArray line;
};

// A count or address field, read as text the way the user's files were
// always read: whatever characters stand there, as a hexadecimal number.
std::uint32_t fieldValue(const QByteArray& line, qsizetype offset, qsizetype width) {
    return hexValue(QString::fromLatin1(line.mid(offset, width)));
}

void checkLength(const QByteArray& line, int count, int lineNumber) {
    const qsizetype expected = kRecordOverhead + 2 * count;
    if (line.size() < kRecordOverhead) {
        throw lineError(lineNumber,
                        QString("enregistrement trop court (%1 caractères, %2 au moins)")
                            .arg(line.size())
                            .arg(kRecordOverhead));
    }
    if (line.size() > kMaxRecordLength) {
        throw lineError(
            lineNumber,
            QString("longueur incorrecte pour %1 (%2 caractères attendus, plus de %3 lus)")
                .arg(dataBytes(count))
                .arg(expected)
                .arg(kMaxRecordLength));
    }
    if (line.size() != expected) {
        throw lineError(lineNumber,
                        QString("longueur incorrecte pour %1 (%2 caractères attendus, %3 lus)")
                            .arg(dataBytes(count))
                            .arg(expected)
                            .arg(line.size()));
    }
}

void checkChecksum(const QByteArray& line, int count, int lineNumber) {
    unsigned sum = 0;
    for (qsizetype offset = kCountOffset; offset < kDataOffset + 2 * count; offset += 2) {
        sum += byteAt(line, offset);
    }
    const std::uint8_t computed = static_cast<std::uint8_t>(-sum);
    const std::uint8_t read = byteAt(line, kDataOffset + 2 * count);
    if (read != computed) {
        throw lineError(lineNumber, QString("somme de contrôle incorrecte (lue %1, calculée %2)")
                                        .arg(hex2(read), hex2(computed)));
    }
}

// Checks a whole record before anything of it is used. Count and address are
// read first; then the start code, the characters, the length and the sum.
Record checkRecord(const QByteArray& line, int lineNumber) {
    const auto count = static_cast<int>(fieldValue(line, kCountOffset, 2));
    const auto address = static_cast<std::uint16_t>(fieldValue(line, kAddressOffset, 4));
    if (!line.startsWith(':')) {
        throw lineError(lineNumber, "le code de début « : » manque");
    }
    for (qsizetype offset = 1; offset < line.size(); ++offset) {
        if (!hexDigit(line[offset])) {
            throw lineError(lineNumber,
                            QString("caractère non hexadécimal en position %1").arg(offset + 1));
        }
    }
    checkLength(line, count, lineNumber);
    checkChecksum(line, count, lineNumber);
    return Record{count, address, byteAt(line, kTypeOffset), line};
}

// Reads HEX text as it arrives, line by line, and places the words of its
// data records into the tables.
class HexReader {
public:
    explicit HexReader(ImageTables& tables) : tables_(tables) {}

    // Takes the next piece of the text. False once the text has ended (an
    // end-of-file record or a Ctrl-Z): the rest need not be read.
    bool feed(std::string_view piece);
    // The text has no more characters: the line still open is the last one.
    void finish();

private:
    void take(char c);
    void endLine();
    void apply(const Record& record);
    void setUpperAddress(const Record& record);
    void placeWords(const Record& record);
    void placeWord(std::uint32_t wordAddress, const QString& text);

    ImageTables& tables_;
    QByteArray line_;          // the open line, up to its last non-blank character
    int pendingBlanks_ = 0;    // blanks after it, kept only if more text follows
    int lineNumber_ = 1;       // of the open line
    bool afterCr_ = false;     // the last character was a carriage return
    bool ended_ = false;       // end-of-file record or Ctrl-Z seen
    bool recordSeen_ = false;  // any record at all
    bool outsideChip_ = false; // a non-zero upper address is in force
};

bool HexReader::feed(std::string_view piece) {
    for (const char c : piece) {
        if (ended_) {
            break;
        }
        take(c);
    }
    return !ended_;
}

void HexReader::take(char c) {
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
        line_.append(pendingBlanks_, ' ');
        pendingBlanks_ = 0;
        line_.append(c);
        // No record is this long: reject it now rather than hold a whole
        // binary file without line ends in memory.
        if (line_.size() > kMaxRecordLength) {
            checkRecord(line_, lineNumber_);
        }
    }
}

void HexReader::endLine() {
    QByteArray line = std::exchange(line_, {});
    pendingBlanks_ = 0;
    if (line.isEmpty()) {
        return; // a blank line
    }
    const Record record = checkRecord(line, lineNumber_);
    recordSeen_ = true;
    apply(record);
}

void HexReader::finish() {
    if (!ended_) {
        endLine();
        ended_ = true;
    }
    if (!recordSeen_) {
        // A text without a single record: the count of its (empty) first
        // line cannot be read.
        fieldValue({}, kCountOffset, 2);
    }
}

void HexReader::apply(const Record& record) {
    switch (static_cast<RecordType>(record.type)) {
    case RecordType::Data:
        if (!outsideChip_) {
            placeWords(record);
        }
        return;
    case RecordType::EndOfFile:
        ended_ = true;
        return;
    case RecordType::ExtendedSegmentAddress:
    case RecordType::ExtendedLinearAddress:
        setUpperAddress(record);
        return;
    case RecordType::StartSegmentAddress:
    case RecordType::StartLinearAddress:
        return;
    }
    throw lineError(lineNumber_,
                    QString("type d'enregistrement inconnu (%1)").arg(hex2(record.type)));
}

void HexReader::setUpperAddress(const Record& record) {
    if (record.count != 2) {
        throw lineError(lineNumber_, QString("enregistrement d'adresse étendue de %1 au lieu de 2")
                                         .arg(dataBytes(record.count)));
    }
    // The 16F88 lies wholly in the first 64 KiB of the file's address space.
    outsideChip_ =
        byteAt(record.line, kDataOffset) != 0 || byteAt(record.line, kDataOffset + 2) != 0;
}

void HexReader::placeWords(const Record& record) {
    const std::uint32_t firstWord = record.address / 2;
    const int words = record.count / 2; // an odd last byte is ignored
    for (int k = 0; k < words; ++k) {
        // Each word is stored low byte first; the cell shows it high byte first.
        const qsizetype low = kDataOffset + 4 * k;
        const QString text =
            QString::fromLatin1(record.line.mid(low + 2, 2) + record.line.mid(low, 2));
        placeWord(firstWord + k, text);
    }
}

void HexReader::placeWord(std::uint32_t wordAddress, const QString& text) {
    // Each table covers its rows x 8 words from its base; anything else is
    // not memory of this chip and leaves no trace.
    for (ImageTable* table : {&tables_.prog, &tables_.config, &tables_.data}) {
        const AreaLayout& area = table->layout();
        if (area.contains(wordAddress)) {
            const std::uint32_t offset = wordAddress - area.base;
            table->setCell(static_cast<int>(offset % kWordsPerRow) + 1,
                           static_cast<int>(offset / kWordsPerRow), text);
            return;
        }
    }
}

// Owns a file descriptor and closes it however the load ends.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

UniqueFd openForReading(const QString& path) {
    if (path.isEmpty()) {
        throw FileError(ioErrorText(ENAMETOOLONG));
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A missing folder makes the name itself wrong, not just the file.
        if (error == ENOENT && !QFileInfo(path).absoluteDir().exists()) {
            throw FileError(ioErrorText(ENOTDIR));
        }
        throw FileError(ioErrorText(error));
    }
    return UniqueFd(fd);
}

} // namespace

void loadHexText(const QByteArray& text, ImageTables& tables) {
    HexReader reader(tables);
    reader.feed(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    reader.finish();
}

void loadHexFile(const QString& path, ImageTables& tables) {
    const UniqueFd file = openForReading(path);
    HexReader reader(tables);
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(ioErrorText(errno));
        }
        if (got == 0 ||
            !reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
            break;
        }
    }
    reader.finish();
}

} // namespace valdrix::image
