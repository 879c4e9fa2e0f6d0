#include "link/serialport.h"

#include "common/error.h"
#include "link/protocol.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace valdrix::link {

namespace {

// English on purpose: the port's errors keep, word for word, the first line
// the program has always shown, that of the serial component it was first
// written with ("Unable to open com port (win error code: 2)", "SetCommState
// function failed", "WriteFile function failed"), with the system's error
// number in place of the Windows one. They are not translated, in any
// language: callers and logs look for these lines as they are. What the user
// should do comes as a second line, translated (openAdvice()). The only other
// English is the system's own text of an error with no French wording here
// (systemErrorText(), after its number).
QString winError(const char* what, int error) {
    return QStringLiteral("%1 (win error code: %2)").arg(QLatin1String(what)).arg(error);
}

// The system's error in French, for the errors a port may meet that have no
// advice of their own; any other as the system words it.
QString systemErrorText(int error) {
    switch (error) {
    case ENAMETOOLONG:
        return QCoreApplication::translate("valdrix::link", "nom trop long");
    case EINVAL:
        return QCoreApplication::translate("valdrix::link", "argument invalide");
    case EIO:
        return QCoreApplication::translate("valdrix::link", "erreur d'entrée-sortie");
    case ELOOP:
        return QCoreApplication::translate("valdrix::link", "trop de niveaux de liens symboliques");
    case ENOTDIR:
        return QCoreApplication::translate("valdrix::link",
                                           "un élément du chemin n'est pas un dossier");
    case EROFS:
        return QCoreApplication::translate("valdrix::link", "système de fichiers en lecture seule");
    case EAGAIN:
        return QCoreApplication::translate("valdrix::link",
                                           "ressource temporairement indisponible");
    case EINTR:
        return QCoreApplication::translate("valdrix::link", "appel système interrompu");
    case ENOMEM:
        return QCoreApplication::translate("valdrix::link", "mémoire insuffisante");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("valdrix::link", "trop de fichiers ouverts");
    case ETXTBSY:
        return QCoreApplication::translate("valdrix::link", "fichier occupé");
    case EOVERFLOW:
        return QCoreApplication::translate("valdrix::link", "valeur trop grande");
    default:
        return QCoreApplication::translate("valdrix::link", "erreur système %1, %2")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// A second line that tells the user what to do when the cause is plain, and
// else says in French what the system reported.
QString openAdvice(int error, const QString& device) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QCoreApplication::translate(
                   "valdrix::link", "Le port %1 n'existe pas : vérifiez que le programmateur est "
                                    "branché et le nom du port (menu Programmer > Port, ou option "
                                    "--port).")
            .arg(device);
    case EACCES:
    case EPERM:
        return QCoreApplication::translate(
                   "valdrix::link",
                   "Accès au port %1 refusé : ajoutez votre compte au groupe dialout "
                   "(sudo usermod -aG dialout $USER), puis fermez la session et "
                   "reconnectez-vous.")
            .arg(device);
    case ENOTTY: // a regular file or another kind of device
    case EISDIR:
        return QCoreApplication::translate(
                   "valdrix::link", "%1 n'est pas un port série : choisissez le périphérique du "
                                    "programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).")
            .arg(device);
    case EBUSY:
        return QCoreApplication::translate(
                   "valdrix::link",
                   "Le port %1 est déjà utilisé par un autre programme : fermez-le, "
                   "puis réessayez.")
            .arg(device);
    default:
        return QCoreApplication::translate("valdrix::link",
                                           "Le port %1 ne peut pas être ouvert : %2.")
            .arg(device, systemErrorText(error));
    }
}

// A device that is no serial port of the programmer's kind: it refused the
// line settings, or has none.
QString settingsAdvice(int error, const QString& device) {
    if (error == ENOTTY)
        return openAdvice(error, device);
    return QCoreApplication::translate(
               "valdrix::link", "%1 refuse les réglages d'un port série (%2) : choisissez le "
                                "périphérique du programmateur (par exemple /dev/ttyUSB0 ou "
                                "/dev/ttyACM0).")
        .arg(device, systemErrorText(error));
}

// What read() reports on a line that went away: a hung-up tty, an unplugged
// adapter, a pseudo-terminal whose other end closed.
bool isHangUpError(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

[[noreturn]] void throwOpenError(int error, const QString& device) {
    throw PortError(openErrorText(error, device));
}

// The line settings were refused: the path is no serial port at all when the
// system says it is no terminal.
[[noreturn]] void throwSettingsError(int error, const QString& device) {
    throw PortError(winError("SetCommState function failed", error) + QLatin1Char('\n') +
                    settingsAdvice(error, device));
}

// Raw 8N1 at 19200 baud: no flow control of any kind, no character
// translation, every byte value passed unchanged, reads that never wait.
// `tio` holds the line's settings as they were.
bool applyLineSettings(int fd, termios tio) {
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK | IGNBRK | BRKINT);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    static_assert(kBaudRate == 19200);
    if (::cfsetispeed(&tio, B19200) != 0 || ::cfsetospeed(&tio, B19200) != 0)
        return false;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

speed_t speedOf(int rate) {
    switch (rate) {
    case 500000:
        return B500000;
    case 1000000:
        return B1000000;
    default:
        return B19200;
    }
}

// The programmer must see DTR and RTS off for as long as the port is open;
// they are never raised again. A pseudo-terminal has no modem lines; there
// the request fails harmlessly.
void holdModemLinesOff(int fd) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIC, &lines);
}

} // namespace

bool SerialPort::setBaudRate(int rate) {
    if (fd_ < 0)
        return false;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        return false;
    // What was handed to the kernel leaves at the old rate first.
    (void)::tcdrain(fd_);
    const speed_t speed = speedOf(rate);
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return false;
    return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

QString openErrorText(int error, const QString& devicePath) {
    QString text = winError("Unable to open com port", error);
    const QString advice = openAdvice(error, devicePath);
    if (!advice.isEmpty())
        text += QLatin1Char('\n') + advice;
    return text;
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() {
    close();
}

void SerialPort::open(const QString& devicePath) {
    if (isOpen())
        return;
    const QByteArray path = devicePath.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throwOpenError(errno, devicePath);
    // The kernel raised DTR and RTS on opening; a programmer that resets on
    // them sees a pulse as long as it takes to get here, so nothing comes
    // before this.
    holdModemLinesOff(fd);

    // Exclusive access: detect another program that holds a lock on the
    // device, and refuse later openers of the tty (all but root's).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        throwOpenError(error, devicePath);
    }
    // The settings the line had are put back at close: a serial console on
    // /dev/ttyS0, or a terminal, is left as it was found.
    termios before{};
    if (::tcgetattr(fd, &before) != 0 || !applyLineSettings(fd, before)) {
        const int error = errno;
        ::close(fd);
        throwSettingsError(error, devicePath);
    }
    (void)::ioctl(fd, TIOCEXCL);
    // Unavailable on a pseudo-terminal or a CDC-ACM device: no error then.
    lowLatency_ = requestLowLatency(fd, flagsAccess_, flagsBefore_);

    fd_ = fd;
    settingsBefore_ = before;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SerialPort::onReadable);
}

void SerialPort::close() {
    if (!isOpen())
        return;
    // close() may run inside the notifier's own signal: retire it later.
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
    (void)::tcflush(fd_, TCIOFLUSH);
    if (settingsBefore_) // fails harmlessly on a line that went away
        (void)::tcsetattr(fd_, TCSANOW, &*settingsBefore_);
    settingsBefore_.reset();
    if (flagsBefore_) // as the settings: a line that went away refuses it
        (void)flagsAccess_.write(fd_, *flagsBefore_);
    flagsBefore_.reset();
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    arrived_.clear();
}

qint64 SerialPort::write(const QByteArray& bytes) {
    if (!isOpen() || bytes.isEmpty())
        return 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(writeWaits_.writeTimeoutMs(int(bytes.size())));
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            const int error = errno;
            close();
            throw PortError(winError("WriteFile function failed", error));
        }
        // The transmit queue is full: wait for room until the write time-out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break; // ends with what was sent, as a timed-out write does
        pollfd pfd{fd_, POLLOUT, 0};
        (void)::poll(&pfd, 1, int(left));
    }
    return sent;
}

SerialPort::Arrival SerialPort::readArrived() {
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            arrived_.append(chunk, n);
            return Arrival::Bytes;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && isHangUpError(errno))
            return Arrival::HangUp;
        return Arrival::Nothing; // VMIN = 0 reads 0 on an empty line; or EAGAIN
    }
}

std::optional<QByteArray> SerialPort::read(int count) {
    if (!isOpen())
        return std::nullopt;
    while (arrived_.size() < count) {
        const Arrival arrival = readArrived();
        if (arrival == Arrival::HangUp)
            return std::nullopt;
        if (arrival == Arrival::Nothing)
            break; // fewer than announced (another program took some): hand over what there is
    }
    QByteArray bytes = arrived_.left(count);
    arrived_.remove(0, bytes.size());
    return bytes;
}

// What the line holds is read rather than flushed unseen, up to what the
// system counts at this moment, so that a line that keeps talking does not
// keep the call going. It takes one read at least: bytes still on their way
// into the queue (a pseudo-terminal's, just opened) are not counted yet, and
// a read brings them in.
QByteArray SerialPort::discardInput() {
    if (!isOpen())
        return {};
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0)
        queued = 0;
    const qsizetype wanted = arrived_.size() + queued;
    while (readArrived() == Arrival::Bytes && arrived_.size() < wanted) {
    }
    return std::exchange(arrived_, QByteArray());
}

// The device is readable: read what it holds and announce it. Readable with
// nothing to read is not a hang-up by itself: another program with the same
// device open may have taken the bytes, or the wake-up was spurious. Only
// the hang-up or error conditions that poll() reports, and the errors of a
// line that went away, close the port.
void SerialPort::onReadable() {
    switch (readArrived()) {
    case Arrival::Bytes:
        emit rxChar(int(arrived_.size()));
        return;
    case Arrival::HangUp:
        close();
        return;
    case Arrival::Nothing:
        break;
    }
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        close();
}

} // namespace valdrix::link
