#include "link/wiretrace.h"

#include "common/error.h"
#include "common/systemfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace valdrix::link {

QString traceOpenFailureText(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("valdrix::link", "le dossier n'existe pas");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("valdrix::link", "accès refusé");
    case EISDIR:
        return QCoreApplication::translate("valdrix::link", "c'est un dossier");
    case EROFS:
        return QCoreApplication::translate("valdrix::link", "le disque est en lecture seule");
    case ENOSPC:
        return QCoreApplication::translate("valdrix::link", "disque plein");
    case ENAMETOOLONG:
        return QCoreApplication::translate("valdrix::link", "nom trop long");
    case ENXIO:
        return QCoreApplication::translate(
            "valdrix::link", "aucun programme ne lit ce tube : lancez d'abord celui qui le lit");
    default:
        return QCoreApplication::translate("valdrix::link", "erreur E/S %1").arg(error);
    }
}

namespace {

char printable(char byte) {
    return (byte >= 0x20 && byte < 0x7F) ? byte : '.';
}

} // namespace

WireTrace::WireTrace(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(),
                 O_WRONLY | O_CREAT | O_TRUNC | systemfile::kNoInherit | systemfile::kBinary, 0666);
    if (fd_ < 0) {
        const int error = errno;
        throw FileError(QCoreApplication::translate(
                            "valdrix::link", "Impossible d'ouvrir le fichier de trace %1 : %2")
                            .arg(path, traceOpenFailureText(error)));
    }
    sincePortOpened_.start();
}

WireTrace::WireTrace(int fd) : fd_(fd) {
    sincePortOpened_.start();
}

WireTrace::~WireTrace() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The trace's own lines ("# ... ouvert le ...", "! ligne perdue") are not
// translated: a trace is a record of the wire that is compared between runs,
// machines and users and read by scripts, so its lines are the same in every
// language.
void WireTrace::portOpened(const QString& devicePath, LowLatency lowLatency) {
    sincePortOpened_.restart();
    const QDateTime now = QDateTime::currentDateTime();
    writeLine((QStringLiteral("# %1 ouvert le %2 à %3")
                   .arg(devicePath, now.toString(QStringLiteral("yyyy-MM-dd")),
                        now.toString(QStringLiteral("HH:mm:ss"))) +
               QStringLiteral(", ") + lowLatencyText(lowLatency))
                  .toUtf8());
}

void WireTrace::sent(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        writeLine(timestamp() + formatBytes('>', bytes));
}

void WireTrace::received(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        writeLine(timestamp() + formatBytes('<', bytes));
}

void WireTrace::replyMissing(std::uint16_t ms) {
    writeLine(timestamp() + QStringLiteral("! %1 ms sans la réponse attendue").arg(ms).toUtf8());
}

void WireTrace::lineLost() {
    writeLine(timestamp() + QStringLiteral("! ligne perdue").toUtf8());
}

void WireTrace::dropped(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        writeLine(timestamp() + formatBytes('x', bytes));
}

void WireTrace::settled(std::uint16_t ms) {
    writeLine(timestamp() +
              QStringLiteral("# %1 ms d'attente après l'ouverture : ce qui est arrivé pendant est "
                             "ignoré")
                  .arg(ms)
                  .toUtf8());
}

void WireTrace::note(const QString& text) {
    writeLine(timestamp() + QByteArrayLiteral("# ") + text.toUtf8());
}

QByteArray WireTrace::formatBytes(char direction, const QByteArray& bytes) {
    QByteArray text;
    text.reserve(4 * bytes.size() + 8);
    text += direction;
    text += ' ';
    text += bytes.toHex(' ').toUpper();
    text += "  |";
    for (const char byte : bytes)
        text += printable(byte);
    text += '|';
    return text;
}

QByteArray WireTrace::timestamp() const {
    const double ms = double(sincePortOpened_.nsecsElapsed()) / 1e6;
    return QByteArray::number(ms, 'f', 3).rightJustified(10) + ' ';
}

// One write a line, straight to the file: what was traced is on disk even
// when the program is stopped in the middle of a command. A failed write
// loses the line, never the command.
void WireTrace::writeLine(const QByteArray& line) {
    ++losses_.lines;
    const QByteArray bytes = (lineCut_ ? QByteArray("\n") : QByteArray()) + line + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The reader has not made room: the line goes, the program goes on.
            ++losses_.dropped;
            lineCut_ = lineCut_ || done > 0;
            return;
        }
        ++losses_.failed;
        if (losses_.error == 0)
            losses_.error = n < 0 ? errno : EIO;
        return;
    }
    lineCut_ = false;
}

} // namespace valdrix::link
