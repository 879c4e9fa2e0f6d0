#include "bench/minimalclient.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace valdrix::bench {

namespace {

constexpr int kBlockBytes = 16;
constexpr int kBlockWords = kBlockBytes / 2;
constexpr std::uint16_t kConfigBase = 0x2000;
constexpr int kEraseWaitSeconds = 4;

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

MinimalClient::MinimalClient(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        fail("open");
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0)
        fail("tcgetattr");
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // A read blocks until at least one byte has come, or a second has passed.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 10;
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0)
        fail("tcsetattr");
}

MinimalClient::~MinimalClient() {
    ::close(fd_);
}

void MinimalClient::send(const void* bytes, std::size_t count) {
    if (::write(fd_, bytes, count) != ssize_t(count))
        fail("write");
}

// Reads until `count` bytes have come; gives up after `waitSeconds` reads
// that brought nothing.
bool MinimalClient::receive(std::uint8_t* bytes, std::size_t count, int waitSeconds) {
    std::size_t got = 0;
    int idle = 0;
    while (got < count) {
        const ssize_t n = ::read(fd_, bytes + got, count - got);
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            got += std::size_t(n);
        else if (++idle >= waitSeconds)
            return false;
    }
    return true;
}

bool MinimalClient::sendAcknowledged(char letter, int waitSeconds) {
    send(&letter, 1);
    std::uint8_t answer = 0;
    return receive(&answer, 1, waitSeconds) && answer == std::uint8_t(letter);
}

// One frame a row of eight words: "W", the word address high byte first,
// then the words high byte first, in one write.
bool MinimalClient::writeFrames(const std::vector<std::uint16_t>& words, std::uint16_t base) {
    for (std::size_t row = 0; row < words.size(); row += kBlockWords) {
        const auto address = std::uint16_t(base + row);
        std::uint8_t frame[3 + kBlockBytes] = {'W', std::uint8_t(address >> 8),
                                               std::uint8_t(address)};
        for (int j = 0; j < kBlockWords; ++j) {
            frame[3 + 2 * j] = std::uint8_t(words[row + j] >> 8);
            frame[4 + 2 * j] = std::uint8_t(words[row + j]);
        }
        send(frame, sizeof frame);
        std::uint8_t answer = 0;
        if (!receive(&answer, 1, 1) || answer != 'W')
            return false;
    }
    return true;
}

bool MinimalClient::program(const ChipWords& words) {
    return sendAcknowledged('E', kEraseWaitSeconds) && sendAcknowledged('S') &&
           writeFrames(words.program, 0) && sendAcknowledged('C') &&
           writeFrames(words.config, kConfigBase) && sendAcknowledged('F');
}

// Block by block, each into its row of words, as they come.
bool MinimalClient::readBlocks(std::vector<std::uint16_t>& words) {
    std::uint8_t block[kBlockBytes];
    for (std::size_t row = 0; row < words.size(); row += kBlockWords) {
        if (!receive(block, sizeof block, 1))
            return false;
        for (int j = 0; j < kBlockWords; ++j)
            words[row + j] = std::uint16_t(block[2 * j] | block[2 * j + 1] << 8);
    }
    return true;
}

bool MinimalClient::read(ChipWords& words) {
    send("R", 1);
    if (!readBlocks(words.program) || !sendAcknowledged('C'))
        return false;
    return sendAcknowledged('B') && readBlocks(words.config);
}

} // namespace valdrix::bench
