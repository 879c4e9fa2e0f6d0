#pragma once

// A serial link on one end of a pseudo-terminal and the test on the other:
// the program's SerialLink opens the slave, the test plays the programmer on
// the master (a PtyPeer). The link is not opened here, so that a test can
// set it up (trace, settling time) or leave bytes in the line first.

#include "link/seriallink.h"
#include "link/wiretrace.h"
#include "tests/support/ptypeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <functional>
#include <string>
#include <sys/ioctl.h>
#include <utility>

namespace valdrix::test {

// The link's wait for a reply the test does send: the wait ends with the
// reply, and is long enough that a late thread on a loaded machine is still
// in time.
inline constexpr int kReplyWaitMs = 10'000;

// Processes events until `condition` holds; false when it still did not
// after `ms`.
inline bool processEventsUntil(const std::function<bool()>& condition, int ms = kConditionWaitMs) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sleepMs(1);
    }
    return true;
}

struct PtyLink {
    PtyPeer peer;
    valdrix::link::SerialLink link;

    // With a trace, the link writes to it from its first opening; the trace
    // must outlive the PtyLink.
    explicit PtyLink(valdrix::link::WireTrace* trace = nullptr) {
        link.setTrace(trace);
        link.setPortName(devicePath());
    }

    QString devicePath() const { return QString::fromStdString(peer.slavePath()); }

    // The programmer's side of a reply that comes while the program waits:
    // `bytes` go out `afterMs` after the call, from a thread of its own
    // (joined when the returned object goes out of scope). The delay puts
    // the reply inside the program's wait, which is the point of the tests
    // that use it.
    [[nodiscard]] Background sendAfter(int afterMs, std::string bytes) {
        return Background([this, afterMs, bytes = std::move(bytes)] {
            sleepMs(afterMs);
            peer.send(bytes);
        });
    }

    // Waits, processing no event, until the open port holds at least
    // `count` bytes the program has not read: bytes the test sent are then
    // in the line, not on their way.
    bool lineHolds(int count, int ms = kConditionWaitMs) const {
        const auto* notifier = link.findChild<QSocketNotifier*>();
        if (!notifier)
            return false;
        const QDeadlineTimer deadline(ms);
        for (;;) {
            int waiting = 0;
            if (::ioctl(int(notifier->socket()), FIONREAD, &waiting) == 0 && waiting >= count)
                return true;
            if (deadline.hasExpired())
                return false;
            sleepMs(1);
        }
    }
};

} // namespace valdrix::test
