#pragma once

// The far end of a pseudo-terminal, driven by a test: the program opens the
// slave as its serial port, the test reads and writes the master.

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace valdrix::test {

// How long a condition the test waits for may take: far beyond what any
// machine needs, however loaded, so that only a fault runs into it.
inline constexpr int kConditionWaitMs = 30'000;

class PtyPeer {
public:
    PtyPeer() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slave_ = ::ptsname(master_);
        termios tio{};
        ::tcgetattr(master_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master_, TCSANOW, &tio);
    }
    ~PtyPeer() { hangUp(); }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& slavePath() const { return slave_; }

    void send(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += std::size_t(n);
        }
    }

    // Reads until `count` bytes came or `ms` passed without any.
    std::string receive(std::size_t count, int ms = kConditionWaitMs) const {
        std::string bytes;
        while (bytes.size() < count) {
            pollfd pfd{master_, POLLIN, 0};
            if (::poll(&pfd, 1, ms) <= 0 || !(pfd.revents & POLLIN))
                break;
            char chunk[256];
            const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(chunk, std::size_t(n));
        }
        return bytes;
    }

    // Everything that comes within `ms`.
    std::string drain(int ms) const {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                break;
            bytes += receive(4096, int(left));
            if (bytes.empty() && std::chrono::steady_clock::now() >= end)
                break;
        }
        return bytes;
    }

    // The line rate the program's end is set to (a pseudo-terminal shares
    // one set of settings between its two ends): B19200, B500000...
    speed_t speed() const {
        termios tio{};
        ::tcgetattr(master_, &tio);
        return ::cfgetospeed(&tio);
    }

    // Closes the master: to the program it looks like an unplugged adapter.
    void hangUp() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slave_;
};

// Runs `body` on a thread of its own, joined at the end of the scope.
class Background {
public:
    template <class F> explicit Background(F&& body) : thread_(std::forward<F>(body)) {}
    ~Background() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace valdrix::test
