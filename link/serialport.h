#pragma once

// A serial device opened with the programmer's fixed line settings, on POSIX
// termios. Received bytes are announced from the event loop only (rxChar), so
// nothing reaches the program while it is writing; writes are synchronous.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;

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

    bool isOpen() const { return fd_ >= 0; }

    // 19200 baud, 8N1, no flow control, DTR and RTS off, raw bytes,
    // exclusive. Throws PortError with the system's error number.
    void open(const QString& devicePath);

    // Abandons what is queued in both directions and closes the device.
    void close();

    // Sends the bytes in one synchronous write, bounded by the write time-out
    // (1000 ms + 100 ms a byte); returns how many went out. A refused write
    // closes the port and throws PortError "WriteFile function failed ...".
    qint64 write(const QByteArray& bytes);

    // Reads up to count waiting bytes without blocking; nullopt when the read
    // failed or the line hung up.
    std::optional<QByteArray> read(int count);

    // Drops everything the receive queue holds.
    void discardInput();

signals:
    // Bytes are waiting (count >= 1). Emitted from the event loop only. When
    // the device goes away (unplugged adapter, closed pseudo-terminal) the
    // port closes instead.
    void rxChar(int count);

private:
    void onReadable();
    int waitingBytes() const;

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_; // a byte read while probing for a hang-up
};

} // namespace valdrix::link
