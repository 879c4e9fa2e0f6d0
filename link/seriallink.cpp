#include "link/seriallink.h"

#include "common/pump.h"
#include "link/wiretrace.h"

#include <QRegularExpression>

namespace valdrix::link {

QString devicePath(const QString& portname) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portname);
    if (!match.hasMatch())
        return portname;
    return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
}

SerialLink::SerialLink(QObject* parent) : QObject(parent), comport(this), Timer(this) {
    Timer.setSingleShot(false);
    Timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end a 4 s wait 200 ms early
    connect(&Timer, &QTimer::timeout, this, &SerialLink::TimerTimer);
    connect(&comport, &SerialPort::rxChar, this, &SerialLink::comportRxChar);
    waitPump_ = [] { waitForEvents(); };
}

void SerialLink::ensureOpen() {
    if (comport.isOpen())
        return;
    comport.open(devicePath(portname_));
    if (trace_)
        trace_->portOpened(devicePath(portname_));
}

void SerialLink::write(const QByteArray& bytes) {
    const qint64 sent = comport.write(bytes);
    if (trace_)
        trace_->sent(bytes.left(sent));
}

void SerialLink::comportRxChar(int count) {
    if (const auto bytes = comport.read(count)) {
        rxbuffer_.append(*bytes);
        if (trace_)
            trace_->received(*bytes);
    } else
        comport.close(); // unplugged: the running wait ends, the next command reopens
}

bool SerialLink::waitFor(std::uint16_t ms, const std::function<bool()>& done) {
    Timer.setInterval(ms);
    Timer.start();
    timeout = false;
    bool finished = false;
    for (;;) {
        waitPump_();
        if (timeout)
            break;
        if (done()) {
            finished = true;
            break;
        }
        if (!comport.isOpen())
            break; // the line went away during the wait
    }
    Timer.stop();
    if (!finished && trace_)
        trace_->replyMissing(ms);
    return finished;
}

bool SerialLink::receivestr(const QByteArray& expected, std::uint16_t ms) {
    rxbuffer_.clear();
    return waitFor(ms, [&] { return rxbuffer_ == expected; });
}

QByteArray SerialLink::receivestring(int count, std::uint16_t ms) {
    rxbuffer_.clear();
    return receiveBlock(count, ms);
}

void SerialLink::discardInput() {
    rxbuffer_.clear();
    comport.discardInput();
}

QByteArray SerialLink::receiveBlock(int count, std::uint16_t ms) {
    if (rxbuffer_.size() < count && !waitFor(ms, [&] { return rxbuffer_.size() >= count; }))
        return {};
    QByteArray block = rxbuffer_.left(count);
    rxbuffer_.remove(0, count);
    return block;
}

bool SerialLink::receiveLeadingAck(char letter, std::uint16_t ms) {
    if (rxbuffer_.isEmpty() && !waitFor(ms, [&] { return !rxbuffer_.isEmpty(); }))
        return false;
    if (rxbuffer_.front() == letter) {
        rxbuffer_.remove(0, 1);
        return true;
    }
    rxbuffer_.clear(); // not an acknowledgement: nothing of it is chip data
    return false;
}

} // namespace valdrix::link
