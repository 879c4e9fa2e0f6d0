// The order in which the port is set up when it opens, seen from the system
// calls it makes: the test binary is linked with the port's open, ioctl,
// flock and tcsetattr calls wrapped, so that each is recorded on its way to
// the real one. A pseudo-terminal has no modem lines; the order is what
// matters, and on a real port DTR and RTS are high from open() until they are
// cleared.

#include "link/seriallink.h"
#include "tests/support/ptypeer.h"

#include <cstdarg>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <vector>

namespace {

std::string watchedPath;
int watchedFd = -1;
std::vector<std::string> calls; // on the watched device, in order

void record(int fd, const std::string& call) {
    if (fd >= 0 && fd == watchedFd)
        calls.push_back(call);
}

} // namespace

// The linker's --wrap option names these: __real_ is the C library's
// function, __wrap_ the stand-in every call goes to.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_ioctl(int fd, unsigned long request, ...);
int __real_flock(int fd, int operation);
int __real_tcsetattr(int fd, int when, const termios* tio);

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    const int fd = __real_open(path, flags, mode);
    if (fd >= 0 && path == watchedPath) {
        watchedFd = fd;
        calls.push_back("open");
    }
    return fd;
}

int __wrap_ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (request == TIOCMBIC || request == TIOCMBIS || request == TIOCMSET) {
        const int lines = *static_cast<int*>(argument);
        const char* name = request == TIOCMBIC ? "clear" : request == TIOCMBIS ? "raise" : "set";
        std::string call = std::string("modem lines ") + name;
        if (lines & TIOCM_DTR)
            call += " DTR";
        if (lines & TIOCM_RTS)
            call += " RTS";
        record(fd, call);
    }
    return __real_ioctl(fd, request, argument);
}

int __wrap_flock(int fd, int operation) {
    record(fd, "flock");
    return __real_flock(fd, operation);
}

int __wrap_tcsetattr(int fd, int when, const termios* tio) {
    record(fd, "tcsetattr");
    return __real_tcsetattr(fd, when, tio);
}
}
// NOLINTEND(bugprone-reserved-identifier)

TEST(PortOpening, DtrAndRtsAreClearedStraightAfterOpenAndNeverRaised) {
    valdrix::test::PtyPeer peer;
    watchedPath = peer.slavePath();
    valdrix::link::SerialLink link;
    link.setPortName(QString::fromStdString(peer.slavePath()));
    for (int opening = 0; opening < 2; ++opening) {
        calls.clear();
        link.ensureOpen();
        link.write("E");
        link.close();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "open");
        EXPECT_EQ(calls[1], "modem lines clear DTR RTS");
        for (std::size_t i = 2; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].rfind("modem lines", 0), std::string::npos) << calls[i];
    }
}
