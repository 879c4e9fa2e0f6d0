#include "cli/tracefile.h"

#include "common/error.h"
#include "common/systemfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrix::cli {

namespace {

// A count for %n, which takes an int: a trace of more than two thousand
// million lines says so.
int countOf(qint64 count) {
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

// A file as the system knows it, when it exists. Windows has no inode
// numbers (st_ino is 0): there files are told apart by their names.
std::optional<std::pair<dev_t, ino_t>> nodeOf(const QString& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
#endif
}

std::optional<std::pair<dev_t, ino_t>> nodeOf(int fd) {
#ifdef _WIN32
    (void)fd;
    return std::nullopt;
#else
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
#endif
}

// The path a file has or would have: links followed (a link to a file not
// yet made included), "." and ".." gone.
QString resolvedPath(const QString& path) {
    QString name = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < 16; ++links) {
        const QFileInfo info(name);
        if (info.exists())
            return info.canonicalFilePath();
        if (!info.isSymLink())
            break;
        name = info.symLinkTarget();
    }
    const QFileInfo info(name);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(name) : folder + QLatin1Char('/') + info.fileName();
}

QString refusal(const QString& trace, const QString& what) {
    return QCoreApplication::translate("valdrix::cli",
                                       "Le fichier de trace %1 est %2 : choisissez-en un autre.")
        .arg(trace, what);
}

// What the file of the command line is to the run.
QString fileRole(Action action) {
    switch (action) {
    case Action::Read:
        return QCoreApplication::translate("valdrix::cli", "aussi le fichier où --read enregistre");
    case Action::None:
        return QCoreApplication::translate("valdrix::cli",
                                           "aussi le fichier HEX que la fenêtre ouvre");
    default:
        return QCoreApplication::translate("valdrix::cli", "aussi le fichier HEX de la commande");
    }
}

// The files and the port of the run, which the trace would overwrite or
// (the port) send its text to as commands.
void refuseNeighbours(const CommandLine& line, const QString& port) {
    const QString& trace = line.tracePath;
    if (!line.file.isEmpty() && sameFile(trace, line.file))
        throw FileError(refusal(trace, fileRole(line.action)));
    if (!port.isEmpty() && sameFile(trace, port))
        throw FileError(refusal(
            trace, QCoreApplication::translate(
                       "valdrix::cli", "le port du programmateur, qui prendrait la trace pour des "
                                       "commandes")));
}

[[noreturn]] void throwOpenError(const QString& path, int error) {
    throw FileError(QCoreApplication::translate("valdrix::cli",
                                                "Impossible d'ouvrir le fichier de trace %1 : %2")
                        .arg(path, link::traceOpenFailureText(error)));
}

[[noreturn]] void throwExists(const QString& path) {
    throw FileError(QCoreApplication::translate(
                        "valdrix::cli",
                        "Le fichier de trace %1 existe déjà : ajoutez --force pour le remplacer.")
                        .arg(path));
}

constexpr int kTraceFlags = O_WRONLY | systemfile::kNoWait | systemfile::kNoTerminal |
                            systemfile::kNoInherit | systemfile::kBinary;

// The program's standard output (1) or error (2), when the trace names it.
std::optional<int> standardStream(const QString& path) {
    const std::optional node = nodeOf(path);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
        if (node && node == nodeOf(fd))
            return fd;
    return std::nullopt;
}

// Where the program's own output goes: a file is written at the place the
// program writes, through the same descriptor; a pipe or a terminal is
// opened again, so that it can be written without waiting while standard
// output itself stays as the shell gave it. What cannot be opened again (a
// pipe whose reader is gone, a socket) is written through the same
// descriptor.
int openStandardStream(const QString& path, int stream) {
    struct stat st {};
    if (::fstat(stream, &st) == 0 && !S_ISREG(st.st_mode)) {
        const int fd = ::open(QFile::encodeName(path).constData(), kTraceFlags);
        if (fd >= 0)
            return fd;
    }
    const int fd = systemfile::duplicate(stream);
    if (fd < 0)
        throwOpenError(path, errno);
    return fd;
}

int openTraceDescriptor(const QString& path, bool replace) {
    if (const std::optional<int> stream = standardStream(path))
        return openStandardStream(path, *stream);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && !replace)
        throwExists(path);
    // A new file is created, never one made meanwhile taken over; an existing
    // FIFO or device is written as it is, never emptied.
    int flags = kTraceFlags;
    if (!exists)
        flags |= O_CREAT | O_EXCL;
    else if (S_ISREG(st.st_mode))
        flags |= O_TRUNC;
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd >= 0)
        return fd;
    if (errno == EEXIST)
        throwExists(path);
    throwOpenError(path, errno);
}

QString lossReason(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT // no disk quotas on Windows
    case EDQUOT:
#endif
        return QCoreApplication::translate("valdrix::cli", "disque plein");
    case EPIPE:
        return QCoreApplication::translate("valdrix::cli", "plus personne ne lisait");
    case EFBIG:
        return QCoreApplication::translate("valdrix::cli", "fichier trop volumineux");
    default:
        return QCoreApplication::translate("valdrix::cli", "erreur E/S %1").arg(error);
    }
}

} // namespace

bool sameFile(const QString& first, const QString& second) {
    const auto firstNode = nodeOf(first);
    const auto secondNode = nodeOf(second);
    if (firstNode && secondNode)
        return firstNode == secondNode;
    return resolvedPath(first) == resolvedPath(second);
}

std::unique_ptr<link::WireTrace> openTraceFile(const CommandLine& line, const QString& port) {
    if (line.tracePath.isEmpty())
        return nullptr;
    refuseNeighbours(line, port);
    return std::make_unique<link::WireTrace>(openTraceDescriptor(line.tracePath, line.force));
}

void checkTraceFile(const CommandLine& line, const QString& port) {
    if (line.tracePath.isEmpty())
        return;
    refuseNeighbours(line, port);
    struct stat st {};
    if (!standardStream(line.tracePath) &&
        ::stat(QFile::encodeName(line.tracePath).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        !line.force)
        throwExists(line.tracePath);
}

std::optional<QString> traceLossText(const link::WireTrace& trace, const QString& path) {
    const link::WireTrace::Losses& losses = trace.losses();
    if (losses.dropped == 0 && losses.failed == 0)
        return std::nullopt;
    QStringList parts;
    if (losses.failed > 0)
        parts << QCoreApplication::translate("valdrix::cli", "%n n'ont pas pu être écrites (%1)",
                                             nullptr, countOf(losses.failed))
                     .arg(lossReason(losses.error));
    if (losses.dropped > 0)
        parts << QCoreApplication::translate("valdrix::cli",
                                             "%n ont été abandonnées, le lecteur ne suivait pas",
                                             nullptr, countOf(losses.dropped));
    // Each count in its language's plural forms (%n).
    return QCoreApplication::translate("valdrix::cli",
                                       "trace incomplète : sur les %n lignes de %1, %2.", nullptr,
                                       countOf(losses.lines))
        .arg(path, parts.size() < 2 ? parts.join(QString())
                                    : QCoreApplication::translate("valdrix::cli", "%1 et %2")
                                          .arg(parts.at(0), parts.at(1)));
}

} // namespace valdrix::cli
