#pragma once

// The link to the programmer: the serial port, the receive buffer, the
// time-out timer and the timed waits for replies.

#include "link/protocol.h"
#include "link/serialport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace valdrix::link {

class WireTrace;

// "COM1" .. "COMn" name /dev/ttyS0 .. /dev/ttyS(n-1); any other name is a
// device path and is used as it stands.
QString devicePath(const QString& portname);

// The text of --settle: a number of milliseconds from 0 to 60000; nullopt
// for anything else.
std::optional<int> settleFromText(const QString& text);

// The text of --extensions and of the setting: "auto", "on", "off";
// nullopt for anything else.
std::optional<Extensions> extensionsFromText(const QString& text);
QString extensionsText(Extensions extensions);

// Why a command to the programmer was refused: another one runs.
QString nestedCommandText();

// The error of a command whose line went away before it ended.
QString lineCutText(const QString& devicePath);
// The same for a read-back (Lire, Vérifier), which changes nothing on the chip.
QString readCutText(const QString& devicePath);

class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);

    // Another port than before drops the open note.
    void setPortName(const QString& portname);
    QString portName() const { return portName_; }

    // A line added to the next error of opening the port: what explains why
    // this port is the one tried (a settings file that could not be read,
    // whose default port is in use). Dropped once the port has opened, or
    // once another port is chosen.
    void setOpenNote(const QString& note) { openNote_ = note; }

    // How long to let the programmer settle after each opening of the port:
    // a board that resets when the port opens (auto-reset on DTR) boots
    // meanwhile, and whatever it sent (a boot banner) is dropped. 0: none.
    void setSettleMs(int ms) { settleMs_ = ms; }
    int settleMs() const { return settleMs_; }

    bool isOpen() const { return port_.isOpen(); }
    // Opens the port if it is closed, drops what waited in the line, then
    // lets it settle; throws PortError.
    void ensureOpen();
    void close() { port_.close(); }

    // Hands the bytes to the port (see SerialPort::write); no event is
    // processed meanwhile, so no reply is handed over before the wait that
    // follows. Refused inside a wait.
    void write(const QByteArray& bytes);
    // The write time-out of the port (kWaits unless told).
    void setWriteTimeout(const Waits& waits) { port_.setWriteTimeout(waits); }

    // Empties the buffer (what it held is traced as dropped), then waits
    // until it holds exactly `expected`. The time-out is tested before the
    // buffer.
    bool receiveExactly(const QByteArray& expected, std::uint16_t ms);

    // For a read-back pass, where no byte of the chip may be lost:
    // drop the buffer and whatever the port has queued (before a request;
    // traced as dropped),
    void discardInput();
    // wait for `count` bytes without emptying the buffer first, and keep the
    // bytes beyond them for the next block,
    QByteArray receiveBlock(int count, std::uint16_t ms);
    // wait for an acknowledgement letter that may come together with the
    // first bytes of data; those stay in the buffer.
    LeadingAck receiveLeadingAck(char letter, std::uint16_t ms);

    const QByteArray& receiveBuffer() const { return received_; }

    // Empties the buffer, then waits for `count` bytes and takes them (fewer
    // when they did not all come in time).
    QByteArray receiveReply(int count, std::uint16_t ms);
    // Lets `ms` pass with events going on; false when the line went away.
    bool pause(std::uint16_t ms);
    // Another line rate for the port (see SerialPort::setBaudRate).
    bool setBaudRate(int rate) { return port_.setBaudRate(rate); }
    // A line of its own in the trace (WireTrace::note).
    void traceNote(const QString& text);

    // Whether our own firmware's greeting (kGreeting) was among the bytes
    // thrown away unread since the port last opened: what waited at the
    // opening, what came while it settled, what came unasked. A greeting
    // split over two hand-overs is found as well.
    bool greeted() const { return greeted_; }
    // How often the port was opened: a new opening means a firmware that
    // restarted, and an agreement to make again.
    int openings() const { return openings_; }

    // A command to the programmer in progress. Received bytes are kept in the
    // buffer during a wait and, while a command runs, between its waits (the
    // next wait empties the buffer, or for a read-back takes its next block
    // from it); at any other time they are read and dropped, so that a device
    // that talks unasked cannot fill the memory. Commands do not nest: one
    // begun while another runs, or inside a wait, is refused (Error).
    class CommandScope {
    public:
        explicit CommandScope(SerialLink& link);
        ~CommandScope() { --link_.commands_; }
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        SerialLink& link_;
    };

    // How a wait hands events over; by default it sleeps in the event loop
    // until the next event. Tests replace it to stage hand-overs.
    void setWaitPump(std::function<void()> pump) { waitPump_ = std::move(pump); }

    // Where every write and every hand-over is recorded; none by default.
    void setTrace(WireTrace* trace) { trace_ = trace; }

public slots:
    // Receive handler: reads the `count` bytes announced (fewer when another
    // program with the device open took some); keeps them in the buffer while
    // a command runs, drops them otherwise.
    void readArrivedBytes(int count);

private slots:
    void onWaitTimedOut() { timedOut_ = true; }

private:
    class WaitScope;

    enum class WaitEnd { Done, TimedOut, LineLost };

    // Throws Error when a wait is running: there is one timer and one
    // `timedOut_` flag, and the running wait would lose its time-out.
    void refuseInsideWait() const;
    // Arms the timer and pumps until done() or the time-out or the line is
    // lost; says which ended it.
    WaitEnd pumpFor(std::uint16_t ms, const std::function<bool()>& done);
    // pumpFor() for a reply, true when it came: one that does not come is
    // marked in the trace, as a time-out or as the line lost.
    bool waitFor(std::uint16_t ms, const std::function<bool()>& done);
    void settle();
    // port_.open(), with the open note in its error.
    void openPort();
    // Bytes received and thrown away unread: the rest of the buffer before a
    // wait or a request, the line's queue when the port opens.
    void traceDropped(const QByteArray& bytes);
    // Empties the buffer; returns what of it no wait took as its answer.
    QByteArray takeUnread();
    // Looks for the greeting in bytes dropped unread.
    void scanForGreeting(const QByteArray& bytes);

    SerialPort port_;
    QTimer timer_;
    QByteArray received_;
    // How many bytes at the front of received_ the last reply wait took as
    // its answer: read, not dropped, when the buffer is emptied.
    qsizetype answered_ = 0;
    bool timedOut_ = false;
    bool waiting_ = false;
    int commands_ = 0;
    bool openInCommand_ = false; // the running command has had the port open
    int settleMs_ = 0;
    QString portName_ = QStringLiteral("COM1");
    QString openNote_;
    std::function<void()> waitPump_;
    WireTrace* trace_ = nullptr;
    QByteArray greetingTail_; // the last bytes scanned, for a greeting cut in two
    bool greeted_ = false;
    int openings_ = 0;
};

} // namespace valdrix::link
