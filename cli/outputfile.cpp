#include "cli/outputfile.h"

#include "common/error.h"
#include "common/systemfile.h"
#include "image/hexwriter.h"
#include "image/ioerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace valdrix::cli {

namespace {

// A HEX file of the whole chip: 512 + 2 + 32 data records of 44 bytes
// (":10", address, type, 16 bytes, checksum, line feed), the extended
// address and the end record; with room to spare.
constexpr qint64 kLargestHexFile = 32 * 1024;

[[noreturn]] void throwSaveError(const QString& path, const QString& reason) {
    QString text = reason;
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    throw FileError(QCoreApplication::translate("valdrix::cli", "Impossible d'enregistrer %1 : %2")
                        .arg(path, text));
}

[[noreturn]] void throwExists(const QString& path) {
    throw FileError(QCoreApplication::translate(
                        "valdrix::cli", "%1 existe déjà : ajoutez --force pour le remplacer.")
                        .arg(path));
}

// The name itself: created and removed at once, so that a name too long, a
// read-only folder or disk is known now.
void tryName(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(),
               O_WRONLY | O_CREAT | O_EXCL | systemfile::kNoInherit | systemfile::kBinary, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            throwExists(path);
        throwSaveError(path, image::ioErrorText(errno));
    }
    ::close(fd);
    ::unlink(name.constData());
}

// The folder must take the temporary file that replaces the old one.
void tryFolder(const QString& path, const QDir& folder) {
    QTemporaryFile probe(folder.filePath(QStringLiteral(".valdrix-XXXXXX")));
    errno = 0;
    if (!probe.open())
        throwSaveError(path, image::ioErrorText(errno != 0 ? errno : EACCES));
}

void checkRoom(const QString& path, const QDir& folder) {
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < kLargestHexFile)
        throwSaveError(path, image::ioErrorText(ENOSPC));
}

void writeAll(int fd, const QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return;
        }
        done += n;
    }
    errno = 0;
}

} // namespace

void checkOutputFile(const QString& path, bool replace) {
    const QFileInfo out(path);
    if (out.isDir())
        throwSaveError(path, QCoreApplication::translate("valdrix::cli", "c'est un dossier"));
    const bool exists = out.exists() || out.isSymLink();
    if (exists && !replace)
        throwExists(path);
    if (exists && !out.isFile())
        throwSaveError(path, QCoreApplication::translate("valdrix::cli",
                                                         "ce n'est pas un fichier ordinaire (tube, "
                                                         "périphérique ou socket)"));
    const QDir folder = out.absoluteDir();
    if (!folder.exists())
        throw FileError(
            QCoreApplication::translate("valdrix::cli", "%1 : le dossier n'existe pas").arg(path));
    if (exists) {
        if (!out.isWritable())
            throwSaveError(path, image::ioErrorText(EACCES));
        tryFolder(path, folder);
    } else {
        tryName(path);
    }
    checkRoom(path, folder);
}

void saveOutputFile(const QString& path, const image::ChipImage& tables, bool replace) {
    if (replace) {
        image::saveHexFile(path, tables);
        return;
    }
    const QByteArray text = image::hexText(tables);
    const QByteArray name = QFile::encodeName(path);
    // Exclusive: a file that appeared since the read began is not ours.
    const int fd =
        ::open(name.constData(),
               O_WRONLY | O_CREAT | O_EXCL | systemfile::kNoInherit | systemfile::kBinary, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            throw FileError(QCoreApplication::translate(
                                "valdrix::cli",
                                "%1 existe déjà : il est apparu pendant la lecture, qui "
                                "n'a pas été enregistrée. Ajoutez --force pour le "
                                "remplacer.")
                                .arg(path));
        throwSaveError(path, image::ioErrorText(errno));
    }
    writeAll(fd, text);
    int error = errno;
    if (error == 0 && systemfile::syncToDisk(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0) {
        ::unlink(name.constData()); // a part of a HEX file would read as a whole one
        throwSaveError(path, image::ioErrorText(error));
    }
}

} // namespace valdrix::cli
