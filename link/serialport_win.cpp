// The serial port on Windows: a COM port opened with CreateFileW and set up
// with the communications functions (SetupComm, SetCommState,
// SetCommTimeouts). One overlapped ReadFile is always pending; the time-outs
// make it end soon after bytes have come, and its event wakes the event loop
// (QWinEventNotifier), which announces the bytes with rxChar. Writes are
// overlapped too, waited for up to the write time-out.

#include "link/serialport.h"

#include "common/error.h"
#include "link/protocol.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWinEventNotifier>

#include <utility>

#include <windows.h>

namespace valdrix::link {

namespace {

// The first line keeps, word for word, what the program has always shown
// ("Unable to open com port (win error code: 2)"): not translated. What the
// user should do comes as a second line, translated.
QString winError(const char* what, DWORD error) {
    return QStringLiteral("%1 (win error code: %2)").arg(QLatin1String(what)).arg(error);
}

QString openAdvice(DWORD error, const QString& device) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QCoreApplication::translate(
                   "valdrix::link", "Le port %1 n'existe pas : vérifiez que le programmateur est "
                                    "branché et le nom du port (menu Programmer > Port, ou option "
                                    "--port).")
            .arg(device);
    case ERROR_ACCESS_DENIED: // Windows opens a COM port for one program at a time
    case ERROR_SHARING_VIOLATION:
        return QCoreApplication::translate(
                   "valdrix::link",
                   "Le port %1 est déjà utilisé par un autre programme : fermez-le, "
                   "puis réessayez.")
            .arg(device);
    default:
        return {};
    }
}

// The name CreateFileW takes: COM10 and above exist only under \\.\, which
// works for COM1 to COM9 as well.
std::wstring win32Name(const QString& port) {
    const QString name =
        port.startsWith(QLatin1String("\\\\.\\")) ? port : QStringLiteral("\\\\.\\") + port;
    return name.toStdWString();
}

// 19200 baud, 8N1, no flow control of any kind, DTR and RTS held off: the
// programmer must see them off for as long as the port is open.
void setLineState(DCB& dcb) {
    static_assert(kBaudRate == 19200);
    dcb.BaudRate = CBR_19200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
}

// A read waits for the first byte, however long, then ends when the line
// has been quiet for kReadGapMs or its buffer is full: a block of a read-back
// comes in pieces of kReadChunk bytes at most, each announced as it comes
// (64 bytes take 33 ms at 19200 baud). A read of total time-outs only would
// hold back the first bytes until the time-out, and wine never ends one of
// MAXDWORD, MAXDWORD and a constant. Writes end after the write time-out of
// what they carry.
constexpr DWORD kReadGapMs = 5;
constexpr int kReadChunk = 64;

COMMTIMEOUTS lineTimeouts(const Waits& waits) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kReadGapMs;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = DWORD(waits.writeTimeoutPerByteMs);
    timeouts.WriteTotalTimeoutConstant = DWORD(waits.writeTimeoutBaseMs);
    return timeouts;
}

} // namespace

struct SerialPort::Win32 {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DCB before{}; // the line's state before open(), put back by close()
    OVERLAPPED readIo{};
    OVERLAPPED writeIo{};
    char readBuffer[kReadChunk] = {};
    bool readPending = false;
    QWinEventNotifier* notifier = nullptr;

    Win32() {
        readIo.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        writeIo.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~Win32() {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        ::CloseHandle(readIo.hEvent);
        ::CloseHandle(writeIo.hEvent);
    }
    Win32(const Win32&) = delete;
    Win32& operator=(const Win32&) = delete;
};

QString openErrorText(int error, const QString& devicePath) {
    QString text = winError("Unable to open com port", DWORD(error));
    const QString advice = openAdvice(DWORD(error), devicePath);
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
    auto win = std::make_unique<Win32>();
    // No sharing: Windows refuses a second opener of a COM port.
    win->handle = ::CreateFileW(win32Name(devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (win->handle == INVALID_HANDLE_VALUE)
        throw PortError(openErrorText(int(::GetLastError()), devicePath));
    if (!::SetupComm(win->handle, 4096, 4096))
        throw PortError(winError("SetupComm function failed", ::GetLastError()));
    win->before.DCBlength = sizeof(DCB);
    if (!::GetCommState(win->handle, &win->before))
        throw PortError(winError("GetCommState function failed", ::GetLastError()));
    DCB dcb = win->before;
    setLineState(dcb);
    if (!::SetCommState(win->handle, &dcb))
        throw PortError(winError("SetCommState function failed", ::GetLastError()));
    COMMTIMEOUTS timeouts = lineTimeouts(writeWaits_);
    if (!::SetCommTimeouts(win->handle, &timeouts))
        throw PortError(winError("SetCommTimeouts failed", ::GetLastError()));
    // Where the driver takes the request; the state above already says so.
    (void)::EscapeCommFunction(win->handle, CLRDTR);
    (void)::EscapeCommFunction(win->handle, CLRRTS);
    (void)::PurgeComm(win->handle, PURGE_RXCLEAR | PURGE_TXCLEAR);

    lowLatency_ = LowLatency::Unavailable;
    win_ = std::move(win);
    win_->notifier = new QWinEventNotifier(win_->readIo.hEvent, this);
    connect(win_->notifier, &QWinEventNotifier::activated, this, &SerialPort::onReadable);
    (void)readArrived(); // posts the first read
}

void SerialPort::close() {
    if (!isOpen())
        return;
    // close() may run inside the notifier's own signal: retire it later.
    win_->notifier->setEnabled(false);
    win_->notifier->deleteLater();
    win_->notifier = nullptr;
    if (win_->readPending) {
        (void)::CancelIo(win_->handle);
        DWORD got = 0;
        (void)::GetOverlappedResult(win_->handle, &win_->readIo, &got, TRUE);
    }
    (void)::PurgeComm(win_->handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    (void)::SetCommState(win_->handle, &win_->before); // fails harmlessly once unplugged
    win_.reset();
    arrived_.clear();
}

// Our own firmware's faster line: what was written leaves at the old rate
// first (the overlapped writes complete only once the driver has sent
// them), then the driver takes the new one.
bool SerialPort::setBaudRate(int rate) {
    if (!isOpen())
        return false;
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!::GetCommState(win_->handle, &dcb))
        return false;
    (void)::FlushFileBuffers(win_->handle);
    dcb.BaudRate = DWORD(rate);
    return ::SetCommState(win_->handle, &dcb) != 0;
}

qint64 SerialPort::write(const QByteArray& bytes) {
    if (!isOpen() || bytes.isEmpty())
        return 0;
    COMMTIMEOUTS timeouts = lineTimeouts(writeWaits_);
    (void)::SetCommTimeouts(win_->handle, &timeouts);
    ::ResetEvent(win_->writeIo.hEvent);
    DWORD sent = 0;
    if (!::WriteFile(win_->handle, bytes.constData(), DWORD(bytes.size()), &sent, &win_->writeIo)) {
        DWORD error = ::GetLastError();
        if (error == ERROR_IO_PENDING) {
            const DWORD waitMs = DWORD(writeWaits_.writeTimeoutMs(int(bytes.size())));
            if (::WaitForSingleObject(win_->writeIo.hEvent, waitMs) != WAIT_OBJECT_0)
                (void)::CancelIoEx(win_->handle, &win_->writeIo);
            if (::GetOverlappedResult(win_->handle, &win_->writeIo, &sent, TRUE))
                error = ERROR_SUCCESS;
            else
                error = ::GetLastError();
        }
        // A write that timed out ends with what was sent; any other failure
        // is an adapter that went away.
        if (error != ERROR_SUCCESS && error != ERROR_OPERATION_ABORTED && error != ERROR_TIMEOUT) {
            close();
            throw PortError(winError("WriteFile function failed", error));
        }
    }
    return qint64(sent);
}

// Takes the result of the pending read when it has ended, then posts the
// next one; a read that ends at once is taken as it is.
SerialPort::Arrival SerialPort::readArrived() {
    Win32& win = *win_;
    const qsizetype before = arrived_.size();
    for (;;) {
        DWORD got = 0;
        if (win.readPending) {
            if (!::GetOverlappedResult(win.handle, &win.readIo, &got, FALSE)) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_IO_INCOMPLETE)
                    break;
                win.readPending = false;
                return Arrival::HangUp;
            }
            win.readPending = false;
            arrived_.append(win.readBuffer, qsizetype(got));
            if (got == 0 && arrived_.size() > before)
                break;
        }
        ::ResetEvent(win.readIo.hEvent);
        if (::ReadFile(win.handle, win.readBuffer, sizeof win.readBuffer, &got, &win.readIo)) {
            // Done at once: the result is taken at the top of the loop.
            win.readPending = true;
            if (got == 0)
                break; // the time-out already passed: nothing came
            continue;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_PENDING) {
            win.readPending = true;
            break;
        }
        return Arrival::HangUp;
    }
    return arrived_.size() > before ? Arrival::Bytes : Arrival::Nothing;
}

std::optional<QByteArray> SerialPort::read(int count) {
    if (!isOpen())
        return std::nullopt;
    if (arrived_.size() < count && readArrived() == Arrival::HangUp)
        return std::nullopt;
    QByteArray bytes = arrived_.left(count);
    arrived_.remove(0, bytes.size());
    return bytes;
}

QByteArray SerialPort::discardInput() {
    if (!isOpen())
        return {};
    (void)readArrived();
    return std::exchange(arrived_, QByteArray());
}

// The pending read ended: take its bytes and announce them; a failed read
// is a device that went away, and closes the port.
//
// The Windows event dispatcher hands the notifier's activation over without
// counting it as a message: a processEvents(WaitForMoreEvents) that delivered
// it would go on waiting for the next message (the wait's own timer). The
// interrupt makes it return, so that the waits of the link see what came.
void SerialPort::onReadable() {
    switch (readArrived()) {
    case Arrival::Bytes:
        emit rxChar(int(arrived_.size()));
        break;
    case Arrival::HangUp:
        close();
        break;
    case Arrival::Nothing:
        return;
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->interrupt();
}

} // namespace valdrix::link
