#include "link/seriallink.h"

#include "common/error.h"
#include "common/eventpump.h"
#include "link/wiretrace.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace valdrix::link {

namespace {

constexpr int kMaxSettleMs = 60000;

Error nestedCommand() {
    return Error(nestedCommandText());
}

} // namespace

QString nestedCommandText() {
    return QCoreApplication::translate("valdrix::link",
                                       "Une commande du programmateur est déjà en cours : "
                                       "attendez qu'elle se termine.");
}

QString devicePath(const QString& portname) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portname);
    if (!match.hasMatch())
        return portname;
#ifdef _WIN32
    return QStringLiteral("COM%1").arg(match.captured(1).toInt()); // Windows opens it by name
#else
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
#endif
}

std::optional<int> settleFromText(const QString& text) {
    bool number = false;
    const int ms = text.toInt(&number);
    if (!number || ms < 0 || ms > kMaxSettleMs)
        return std::nullopt;
    return ms;
}

std::optional<Extensions> extensionsFromText(const QString& text) {
    for (const Extensions choice : {Extensions::Auto, Extensions::On, Extensions::Off})
        if (text == extensionsText(choice))
            return choice;
    return std::nullopt;
}

QString extensionsText(Extensions extensions) {
    switch (extensions) {
    case Extensions::On:
        return QStringLiteral("on");
    case Extensions::Off:
        return QStringLiteral("off");
    case Extensions::Auto:
        break;
    }
    return QStringLiteral("auto");
}

// The running wait: the flag that refuses a second one, and the timer, which
// runs only inside a wait, however the wait ends.
class SerialLink::WaitScope {
public:
    WaitScope(SerialLink& link, std::uint16_t ms) : link_(link) {
        link_.refuseInsideWait();
        link_.waiting_ = true;
        link_.timer_.setInterval(ms);
        link_.timer_.start();
        link_.timedOut_ = false;
    }
    ~WaitScope() {
        link_.timer_.stop();
        link_.waiting_ = false;
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    SerialLink& link_;
};

QString lineCutText(const QString& devicePath) {
    return QCoreApplication::translate(
               "valdrix::link",
               "La liaison avec le programmateur (%1) a été coupée pendant la "
               "commande, qui n'est pas allée à son terme : le circuit peut être à "
               "moitié programmé. Rebranchez le programmateur, puis recommencez.")
        .arg(devicePath);
}

QString readCutText(const QString& devicePath) {
    return QCoreApplication::translate(
               "valdrix::link",
               "La liaison avec le programmateur (%1) a été coupée pendant la lecture "
               "du circuit, qui n'est pas allée à son terme. Une lecture ne modifie "
               "pas le circuit. Rebranchez le programmateur, puis recommencez.")
        .arg(devicePath);
}

SerialLink::CommandScope::CommandScope(SerialLink& link) : link_(link) {
    if (link_.waiting_ || link_.commands_ > 0)
        throw nestedCommand();
    ++link_.commands_;
    link_.openInCommand_ = false;
}

SerialLink::SerialLink(QObject* parent) : QObject(parent), port_(this), timer_(this) {
    timer_.setSingleShot(false);
    timer_.setTimerType(Qt::PreciseTimer); // a coarse timer may end a 4 s wait 200 ms early
    connect(&timer_, &QTimer::timeout, this, &SerialLink::onWaitTimedOut);
    connect(&port_, &SerialPort::rxChar, this, &SerialLink::readArrivedBytes);
    waitPump_ = [] { waitForEvents(); };
}

void SerialLink::refuseInsideWait() const {
    if (waiting_)
        throw nestedCommand();
}

void SerialLink::ensureOpen() {
    if (port_.isOpen()) {
        openInCommand_ = commands_ > 0;
        return;
    }
    // The line went away in the middle of a command (an adapter unplugged,
    // a cable pulled): say that the command was cut short, rather than only
    // that the port cannot be opened again.
    if (commands_ > 0 && openInCommand_)
        throw LineCutError(lineCutText(devicePath(portName_)), devicePath(portName_));
    refuseInsideWait();
    openPort();
    ++openings_;
    greeted_ = false;
    greetingTail_.clear();
    if (trace_)
        trace_->portOpened(devicePath(portName_), port_.lowLatency());
    // Whatever waited in the line before it was opened (the rest of an
    // answer to a command that was stopped, noise while nobody listened) is
    // no answer to the first command.
    traceDropped(port_.discardInput());
    if (settleMs_ > 0)
        settle();
    openInCommand_ = commands_ > 0;
}

void SerialLink::setPortName(const QString& portname) {
    if (portname != portName_)
        openNote_.clear();
    portName_ = portname;
}

void SerialLink::openPort() {
    try {
        port_.open(devicePath(portName_));
    } catch (const PortError& error) {
        if (openNote_.isEmpty())
            throw;
        throw PortError(error.text() + QLatin1Char('\n') + std::exchange(openNote_, QString()));
    }
    openNote_.clear();
}

// The port has just been opened: a board that resets on it boots now. Events
// go on meanwhile; what the board says while it boots is no reply to anything.
void SerialLink::settle() {
    if (pumpFor(std::uint16_t(settleMs_), [] { return false; }) == WaitEnd::LineLost) {
        if (trace_)
            trace_->lineLost();
        throw PortError(openErrorText(EIO, devicePath(portName_)));
    }
    discardInput();
    if (trace_)
        trace_->settled(std::uint16_t(settleMs_));
}

void SerialLink::write(const QByteArray& bytes) {
    refuseInsideWait();
    const qint64 sent = port_.write(bytes);
    if (trace_)
        trace_->sent(bytes.left(sent));
}

void SerialLink::readArrivedBytes(int count) {
    const auto bytes = port_.read(count);
    if (bytes && trace_)
        trace_->received(*bytes);
    if (!bytes)
        port_.close(); // unplugged: the running wait ends, the next command reopens
    else if (waiting_ || commands_ > 0)
        received_.append(*bytes);
    else
        scanForGreeting(*bytes);
}

bool SerialLink::waitFor(std::uint16_t ms, const std::function<bool()>& done) {
    const WaitEnd end = pumpFor(ms, done);
    if (trace_ && end == WaitEnd::TimedOut)
        trace_->replyMissing(ms);
    if (trace_ && end == WaitEnd::LineLost)
        trace_->lineLost();
    return end == WaitEnd::Done;
}

SerialLink::WaitEnd SerialLink::pumpFor(std::uint16_t ms, const std::function<bool()>& done) {
    const WaitScope wait(*this, ms);
    for (;;) {
        waitPump_();
        // A line that went away is what ended the wait, even when the time
        // ran out in the same hand-over of events.
        if (timedOut_)
            return port_.isOpen() ? WaitEnd::TimedOut : WaitEnd::LineLost;
        if (done())
            return WaitEnd::Done;
        if (!port_.isOpen())
            return WaitEnd::LineLost;
    }
}

void SerialLink::traceDropped(const QByteArray& bytes) {
    scanForGreeting(bytes);
    if (trace_)
        trace_->dropped(bytes);
}

void SerialLink::scanForGreeting(const QByteArray& bytes) {
    if (greeted_ || bytes.isEmpty())
        return;
    constexpr qsizetype kLength = sizeof(kGreeting) - 1;
    const QByteArray scanned = greetingTail_ + bytes;
    greeted_ = scanned.contains(kGreeting);
    greetingTail_ = scanned.right(kLength - 1);
}

void SerialLink::traceNote(const QString& text) {
    if (trace_)
        trace_->note(text);
}

QByteArray SerialLink::receiveReply(int count, std::uint16_t ms) {
    refuseInsideWait();
    traceDropped(takeUnread());
    waitFor(ms, [&] { return received_.size() >= count; });
    QByteArray reply = received_.left(count);
    answered_ = reply.size();
    return reply;
}

bool SerialLink::pause(std::uint16_t ms) {
    refuseInsideWait();
    return pumpFor(ms, [] { return false; }) != WaitEnd::LineLost;
}

QByteArray SerialLink::takeUnread() {
    QByteArray unread = received_.mid(answered_);
    received_.clear();
    answered_ = 0;
    return unread;
}

bool SerialLink::receiveExactly(const QByteArray& expected, std::uint16_t ms) {
    refuseInsideWait();
    traceDropped(takeUnread());
    const bool replied = waitFor(ms, [&] { return received_ == expected; });
    if (replied)
        answered_ = received_.size();
    return replied;
}

void SerialLink::discardInput() {
    refuseInsideWait();
    const QByteArray unread = takeUnread();
    traceDropped(unread + port_.discardInput());
}

QByteArray SerialLink::receiveBlock(int count, std::uint16_t ms) {
    refuseInsideWait();
    if (received_.size() < count && !waitFor(ms, [&] { return received_.size() >= count; }))
        return {};
    QByteArray block = received_.left(count);
    received_.remove(0, count);
    answered_ = std::max<qsizetype>(0, answered_ - count);
    return block;
}

LeadingAck SerialLink::receiveLeadingAck(char letter, std::uint16_t ms) {
    refuseInsideWait();
    if (received_.isEmpty() && !waitFor(ms, [&] { return !received_.isEmpty(); }))
        return LeadingAck::Missing;
    if (received_.front() == letter) {
        received_.remove(0, 1);
        answered_ = std::max<qsizetype>(0, answered_ - 1);
        return LeadingAck::Came;
    }
    // Not an acknowledgement: nothing of it is chip data.
    traceDropped(takeUnread());
    return LeadingAck::Wrong;
}

} // namespace valdrix::link
