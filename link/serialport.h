#pragma once

// A serial device opened with the programmer's fixed line settings, on POSIX
// termios (serialport.cpp) or Win32's communications functions
// (serialport_win.cpp). Received bytes are announced from the event loop only (rxChar), so
// nothing reaches the program while it is writing. A write returns once the
// kernel has taken the bytes into its transmit queue; they may still be on
// their way down the line.

#include "link/lowlatency.h"
#include "link/protocol.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

#ifdef _WIN32
#include <memory>
#else
#include <termios.h>

class QSocketNotifier;
#endif

namespace valdrix::link {

// The text of a failed open: the system's error number and, where the cause
// is plain, a second line in French that says what to do.
QString openErrorText(int error, const QString& devicePath);

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

#ifdef _WIN32
    bool isOpen() const {
        return win_ != nullptr;
    }
#else
    bool isOpen() const {
        return fd_ >= 0;
    }
#endif

    // How the driver's serial flags are reached; the system's unless a test
    // gives its own. Set while the port is closed.
    void setSerialFlagsAccess(SerialFlagsAccess access) {
        flagsAccess_ = std::move(access);
    }
    // What the last open() did about low latency (see link/lowlatency.h).
    LowLatency lowLatency() const {
        return lowLatency_;
    }

    // DTR and RTS cleared first of all, then 19200 baud, 8N1, no flow
    // control, raw bytes, low latency where the driver has it; the line's
    // own settings and flags are kept and put back by close(). Refused when another program holds a
    // lock on the device; once open, other programs cannot open the tty (root still can:
    // exclusivity on a tty is advisory). Throws PortError with the system's
    // error number.
    void open(const QString& devicePath);

    // Abandons what is queued in both directions, puts the line's settings
    // back as open() found them and closes the device.
    void close();

    // Hands the bytes to the kernel, waiting for room in its transmit queue
    // for at most the write time-out (1000 ms + 100 ms a byte); returns how
    // many it took. It does not wait for them to leave on the line. A refused
    // write closes the port and throws PortError "WriteFile function failed ...".
    qint64 write(const QByteArray& bytes);
    // The write time-out from kWaits unless told otherwise.
    void setWriteTimeout(const Waits& waits) {
        writeWaits_ = waits;
    }

    // Another line rate (19200, 500000 or 1000000 baud: Linux has a
    // constant for each), once what was written has left; false when the
    // driver refuses it. close() puts the line's own settings back.
    bool setBaudRate(int rate);

    // Takes up to count received bytes without blocking: those rxChar
    // announced, then whatever else the line holds (fewer when fewer are
    // there); nullopt when the line hung up (EIO, ENXIO, ENODEV).
    std::optional<QByteArray> read(int count);

    // Drops everything the receive queue holds (what rxChar announced and
    // was not taken, then what the line holds now) and returns it, for the
    // trace.
    QByteArray discardInput();

signals:
    // Bytes came and wait to be taken by read() (count >= 1). Emitted from
    // the event loop only. When
    // the device goes away (poll() reports a hang-up or an error: unplugged
    // adapter, closed pseudo-terminal) the port closes instead; a readable
    // line with nothing to read is ignored.
    void rxChar(int count);

private:
    enum class Arrival { Bytes, Nothing, HangUp };

    void onReadable();
    // One read of what the line holds into arrived_.
    Arrival readArrived();

#ifdef _WIN32
    struct Win32; // the handle, its pending read and its events
    std::unique_ptr<Win32> win_;
#else
    int fd_ = -1;
    std::optional<termios> settingsBefore_; // the line's settings before open()
    QSocketNotifier* notifier_ = nullptr;
#endif
    SerialFlagsAccess flagsAccess_ = systemSerialFlags();
    std::optional<int> flagsBefore_; // the driver's flags, when open() changed them
    LowLatency lowLatency_ = LowLatency::Unavailable;
    QByteArray arrived_; // read from the device, not yet taken by read()
    Waits writeWaits_ = kWaits;
};

} // namespace valdrix::link
