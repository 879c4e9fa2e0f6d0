#pragma once

// The link to the programmer: the serial port, the receive buffer, the
// time-out timer and the two timed waits for replies.

#include "link/serialport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace valdrix::link {

class WireTrace;

// "COM1" .. "COMn" name /dev/ttyS0 .. /dev/ttyS(n-1); any other name is a
// device path and is used as it stands.
QString devicePath(const QString& portname);

class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);

    void setPortName(const QString& portname) { portname_ = portname; }
    QString portName() const { return portname_; }

    bool isOpen() const { return comport.isOpen(); }
    // Opens the port if it is closed; throws PortError.
    void ensureOpen();
    void close() { comport.close(); }

    // Synchronous write; no event is processed meanwhile.
    void write(const QByteArray& bytes);

    // Empties the buffer, then waits until it holds exactly `expected`.
    // The time-out is tested before the buffer.
    bool receivestr(const QByteArray& expected, std::uint16_t ms);

    // Empties the buffer, then waits for `count` bytes; returns the first
    // `count` of them, or an empty result on time-out.
    QByteArray receivestring(int count, std::uint16_t ms);

    // For a read-back pass, where no byte of the chip may be lost:
    // drop the buffer and whatever the port has queued (before a request),
    void discardInput();
    // wait for `count` bytes without emptying the buffer first, and keep the
    // bytes beyond them for the next block,
    QByteArray receiveBlock(int count, std::uint16_t ms);
    // wait for an acknowledgement letter that may come together with the
    // first bytes of data; those stay in the buffer.
    bool receiveLeadingAck(char letter, std::uint16_t ms);

    const QByteArray& rxbuffer() const { return rxbuffer_; }

    // How a wait hands events over; by default it sleeps in the event loop
    // until the next event. Tests replace it to stage hand-overs.
    void setWaitPump(std::function<void()> pump) { waitPump_ = std::move(pump); }

    // Where every write and every hand-over is recorded; none by default.
    void setTrace(WireTrace* trace) { trace_ = trace; }

public slots:
    // Receive handler: reads exactly `count` waiting bytes into the buffer.
    void comportRxChar(int count);

private slots:
    void TimerTimer() { timeout = true; }

private:
    // Arms the timer and pumps until done() or the time-out or the line is
    // lost; true when done() ended it.
    bool waitFor(std::uint16_t ms, const std::function<bool()>& done);

    SerialPort comport;
    QTimer Timer;
    QByteArray rxbuffer_;
    bool timeout = false;
    QString portname_ = QStringLiteral("COM1");
    std::function<void()> waitPump_;
    WireTrace* trace_ = nullptr;
};

} // namespace valdrix::link
