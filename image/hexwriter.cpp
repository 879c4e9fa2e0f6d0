#include "image/hexwriter.h"

#include "common/error.h"
#include "image/ioerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <cstdint>

namespace valdrix::image {

namespace {

constexpr std::uint8_t kDataRecord = 0x00;
constexpr std::uint8_t kEndOfFileRecord = 0x01;
constexpr std::uint8_t kExtendedLinearAddressRecord = 0x04;
constexpr int kBytesPerRow = 2 * chip::kWordsPerRow;

// One record, with its checksum: the two's complement of the sum of every
// byte from the count to the last data byte.
void appendRecord(QByteArray& out, std::uint16_t address, std::uint8_t type,
                  const std::uint8_t* data, int count) {
    std::array<std::uint8_t, 4 + kBytesPerRow> bytes{};
    bytes[0] = std::uint8_t(count);
    bytes[1] = std::uint8_t(address >> 8);
    bytes[2] = std::uint8_t(address);
    bytes[3] = type;
    for (int i = 0; i < count; ++i)
        bytes[std::size_t(4 + i)] = data[i];
    std::uint8_t sum = 0;
    out += ':';
    for (int i = 0; i < 4 + count; ++i) {
        sum = std::uint8_t(sum + bytes[std::size_t(i)]);
        out += QByteArray::number(bytes[std::size_t(i)], 16).toUpper().rightJustified(2, '0');
    }
    out += QByteArray::number(std::uint8_t(-sum), 16).toUpper().rightJustified(2, '0');
    out += '\n';
}

void appendArea(QByteArray& out, const ImageArea& table) {
    const chip::AreaLayout& area = table.layout();
    for (int row = 0; row < area.rows; ++row) {
        std::array<std::uint8_t, kBytesPerRow> bytes{};
        bool blank = true;
        for (int j = 0; j < chip::kWordsPerRow; ++j) {
            const std::uint16_t word = table.rowWord(row, j);
            blank = blank && word == chip::kBlankWord;
            bytes[std::size_t(2 * j)] = std::uint8_t(word);
            bytes[std::size_t(2 * j + 1)] = std::uint8_t(word >> 8);
        }
        if (blank)
            continue;
        const auto wordAddress = std::uint32_t(area.base + chip::kWordsPerRow * row);
        appendRecord(out, std::uint16_t(2 * wordAddress), kDataRecord, bytes.data(), kBytesPerRow);
    }
}

FileError saveError(const QString& path, QString reason) {
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return FileError(
        QCoreApplication::translate("valdrix::image", "Impossible d'enregistrer %1 : %2")
            .arg(QDir::toNativeSeparators(path), reason));
}

// Why QSaveFile failed: the system's error number when it left one, else
// the kind of failure it reports.
FileError saveError(const QString& path, int error, const QSaveFile& file) {
    if (error != 0)
        return saveError(path, ioErrorText(error));
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return saveError(path, ioErrorText(ENOSPC));
    case QFileDevice::PermissionsError:
        return saveError(path, ioErrorText(EACCES));
    default:
        return saveError(path, ioErrorText(EIO));
    }
}

} // namespace

QByteArray hexText(const ChipImage& tables) {
    QByteArray out;
    // Upper 16 bits of every address: 0, the whole chip lies below 64 KiB.
    const std::uint8_t upperAddress[] = {0x00, 0x00};
    appendRecord(out, 0, kExtendedLinearAddressRecord, upperAddress, 2);
    for (const ImageArea* table : {&tables.prog, &tables.config, &tables.data})
        appendArea(out, *table);
    appendRecord(out, 0, kEndOfFileRecord, nullptr, 0);
    return out;
}

void saveHexFile(const QString& path, const ChipImage& tables) {
    const QByteArray text = hexText(tables);
    const QFileInfo target(path);
    if (path.isEmpty())
        throw saveError(path, ioErrorText(ENAMETOOLONG));
    if (target.isDir())
        throw saveError(path, QCoreApplication::translate("valdrix::image", "c'est un dossier"));
    // QSaveFile writes a new file beside the old one and renames it over it:
    // that would put a regular file in place of a FIFO or a device node
    // (as root, even /dev/full or a serial port).
    if (target.exists() && !target.isFile())
        throw saveError(path, notRegularFileText());
    if (!target.absoluteDir().exists())
        throw saveError(path, QCoreApplication::translate("valdrix::image", "dossier introuvable"));

    QSaveFile file(path);
    // Unbuffered: QSaveFile commits even when flushing its buffer failed, so
    // every byte goes through its own write, whose failure it does see.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw saveError(path, errno, file);
    errno = 0;
    if (file.write(text) != text.size() || !file.flush()) {
        const int error = errno;
        file.cancelWriting();
        throw saveError(path, error, file);
    }
    errno = 0;
    if (!file.commit())
        throw saveError(path, errno, file);
}

} // namespace valdrix::image
