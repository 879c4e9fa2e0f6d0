#include "bench/pacedline.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <optional>
#include <system_error>
#include <utility>

namespace valdrix::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Ten bits a byte at 19200 baud: start bit, eight data bits, stop bit.
constexpr auto kByteTime = std::chrono::nanoseconds(10'000'000'000LL / 19200);

// While the client has its port closed the pseudo-terminal reports a hang-up
// at once: look again this often rather than spin.
constexpr auto kNoClientPause = std::chrono::milliseconds(5);

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        fail("tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0)
        fail("tcsetattr");
}

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd watched{fd, POLLOUT, 0};
            if (::poll(&watched, 1, 1000) == 0)
                return; // nobody reads: what it would have got is lost
        } else if (n < 0 && errno != EINTR) {
            return; // the other end is gone
        }
    }
}

timespec timespecOf(Clock::duration duration) {
    const auto nanoseconds = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count());
    return {time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)};
}

} // namespace

PacedLine::PacedLine(const std::string& simulatorDevice) {
    clientSide_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (clientSide_ < 0 || ::grantpt(clientSide_) != 0 || ::unlockpt(clientSide_) != 0)
        fail("posix_openpt");
    path_ = ::ptsname(clientSide_);
    makeRaw(clientSide_);
    simulatorSide_ = ::open(simulatorDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (simulatorSide_ < 0)
        fail("open");
    makeRaw(simulatorSide_);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        fail("pipe");
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    thread_ = std::thread([this] { run(); });
}

PacedLine::~PacedLine() {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &stop, 1);
    thread_.join();
    for (const int fd : {clientSide_, simulatorSide_, wakeRead_, wakeWrite_})
        ::close(fd);
}

void PacedLine::run() {
    std::deque<std::pair<Clock::time_point, char>> queued; // when each byte arrives
    Clock::time_point lineFree{};
    Clock::time_point clientAbsentUntil{};
    char chunk[4096];
    for (;;) {
        const auto now = Clock::now();
        std::string arrived;
        while (!queued.empty() && queued.front().first <= now) {
            arrived += queued.front().second;
            queued.pop_front();
        }
        writeAll(simulatorSide_, arrived.data(), arrived.size());

        const bool clientThere = now >= clientAbsentUntil;
        std::optional<Clock::time_point> wakeAt;
        if (!queued.empty())
            wakeAt = queued.front().first;
        if (!clientThere)
            wakeAt = std::min(wakeAt.value_or(clientAbsentUntil), clientAbsentUntil);
        const timespec timeout = timespecOf(wakeAt.value_or(now) - now);
        pollfd watched[] = {
            {wakeRead_, POLLIN, 0}, {simulatorSide_, POLLIN, 0}, {clientSide_, POLLIN, 0}};
        if (::ppoll(watched, clientThere ? 3 : 2, wakeAt ? &timeout : nullptr, nullptr) <= 0)
            continue;
        if (watched[0].revents != 0)
            return;
        if ((watched[1].revents & POLLIN) != 0) {
            const ssize_t n = ::read(simulatorSide_, chunk, sizeof chunk);
            if (n > 0 && clientThere)
                writeAll(clientSide_, chunk, std::size_t(n));
        }
        if (clientThere && watched[2].revents != 0) {
            const ssize_t n = ::read(clientSide_, chunk, sizeof chunk);
            const auto readAt = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                lineFree = std::max(lineFree, readAt) + kByteTime;
                queued.emplace_back(lineFree, chunk[i]);
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                // The client closed its port: what it had queued is dropped.
                queued.clear();
                clientAbsentUntil = readAt + kNoClientPause;
            }
        }
    }
}

} // namespace valdrix::bench
