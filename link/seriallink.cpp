#include "link/seriallink.h"

#include "common/error.h"
#include "common/pump.h"
#include "link/wiretrace.h"

#include <QRegularExpression>

#include <cerrno>

namespace valdrix::link {

namespace {

constexpr int kMaxSettleMs = 60000;

Error nestedCommand() {
    return Error(QStringLiteral("Une commande du programmateur est déjà en cours : "
                                "attendez qu'elle se termine."));
}

} // namespace

QString devicePath(const QString& portname) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portname);
    if (!match.hasMatch())
        return portname;
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
}

std::optional<int> settleFromText(const QString& text) {
    bool number = false;
    const int ms = text.toInt(&number);
    if (!number || ms < 0 || ms > kMaxSettleMs)
        return std::nullopt;
    return ms;
}

// The running wait: the flag that refuses a second one, and the timer, which
// runs only inside a wait, however the wait ends.
class SerialLink::WaitScope {
public:
    WaitScope(SerialLink& link, std::uint16_t ms) : link_(link) {
        link_.refuseInsideWait();
        link_.waiting_ = true;
        link_.Timer.setInterval(ms);
        link_.Timer.start();
        link_.timeout = false;
    }
    ~WaitScope() {
        link_.Timer.stop();
        link_.waiting_ = false;
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    SerialLink& link_;
};

QString lineCutText(const QString& devicePath) {
    return QStringLiteral("La liaison avec le programmateur (%1) a été coupée pendant la "
                          "commande, qui n'est pas allée à son terme : le circuit peut être à "
                          "moitié programmé. Rebranchez le programmateur, puis recommencez.")
        .arg(devicePath);
}

QString readCutText(const QString& devicePath) {
    return QStringLiteral("La liaison avec le programmateur (%1) a été coupée pendant la lecture "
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

SerialLink::SerialLink(QObject* parent) : QObject(parent), comport(this), Timer(this) {
    Timer.setSingleShot(false);
    Timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end a 4 s wait 200 ms early
    connect(&Timer, &QTimer::timeout, this, &SerialLink::TimerTimer);
    connect(&comport, &SerialPort::rxChar, this, &SerialLink::comportRxChar);
    waitPump_ = [] { waitForEvents(); };
}

void SerialLink::refuseInsideWait() const {
    if (waiting_)
        throw nestedCommand();
}

void SerialLink::ensureOpen() {
    if (comport.isOpen()) {
        openInCommand_ = commands_ > 0;
        return;
    }
    // The line went away in the middle of a command (an adapter unplugged,
    // a cable pulled): say that the command was cut short, rather than only
    // that the port cannot be opened again.
    if (commands_ > 0 && openInCommand_)
        throw LineCutError(lineCutText(devicePath(portname_)), devicePath(portname_));
    refuseInsideWait();
    comport.open(devicePath(portname_));
    if (trace_)
        trace_->portOpened(devicePath(portname_));
    if (settleMs_ > 0)
        settle();
    openInCommand_ = commands_ > 0;
}

// The port has just been opened: a board that resets on it boots now. Events
// go on meanwhile; what the board says while it boots is no reply to anything.
void SerialLink::settle() {
    pumpFor(std::uint16_t(settleMs_), [] { return false; });
    if (!comport.isOpen()) // the device went away while it settled
        throw PortError(openErrorText(EIO, devicePath(portname_)));
    discardInput();
    if (trace_)
        trace_->settled(std::uint16_t(settleMs_));
}

void SerialLink::write(const QByteArray& bytes) {
    refuseInsideWait();
    const qint64 sent = comport.write(bytes);
    if (trace_)
        trace_->sent(bytes.left(sent));
}

void SerialLink::comportRxChar(int count) {
    const auto bytes = comport.read(count);
    if (bytes && trace_)
        trace_->received(*bytes);
    if (!bytes)
        comport.close(); // unplugged: the running wait ends, the next command reopens
    else if (waiting_ || commands_ > 0)
        rxbuffer_.append(*bytes);
}

bool SerialLink::waitFor(std::uint16_t ms, const std::function<bool()>& done) {
    const bool replied = pumpFor(ms, done);
    if (!replied && trace_)
        trace_->replyMissing(ms);
    return replied;
}

bool SerialLink::pumpFor(std::uint16_t ms, const std::function<bool()>& done) {
    const WaitScope wait(*this, ms);
    for (;;) {
        waitPump_();
        if (timeout)
            return false;
        if (done())
            return true;
        if (!comport.isOpen())
            return false; // the line went away during the wait
    }
}

bool SerialLink::receivestr(const QByteArray& expected, std::uint16_t ms) {
    refuseInsideWait();
    rxbuffer_.clear();
    return waitFor(ms, [&] { return rxbuffer_ == expected; });
}

void SerialLink::discardInput() {
    refuseInsideWait();
    rxbuffer_.clear();
    comport.discardInput();
}

QByteArray SerialLink::receiveBlock(int count, std::uint16_t ms) {
    refuseInsideWait();
    if (rxbuffer_.size() < count && !waitFor(ms, [&] { return rxbuffer_.size() >= count; }))
        return {};
    QByteArray block = rxbuffer_.left(count);
    rxbuffer_.remove(0, count);
    return block;
}

LeadingAck SerialLink::receiveLeadingAck(char letter, std::uint16_t ms) {
    refuseInsideWait();
    if (rxbuffer_.isEmpty() && !waitFor(ms, [&] { return !rxbuffer_.isEmpty(); }))
        return LeadingAck::Missing;
    if (rxbuffer_.front() == letter) {
        rxbuffer_.remove(0, 1);
        return LeadingAck::Came;
    }
    rxbuffer_.clear(); // not an acknowledgement: nothing of it is chip data
    return LeadingAck::Wrong;
}

} // namespace valdrix::link
