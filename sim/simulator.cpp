#include "sim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace valdrix::sim {

namespace {

using link::Command;

// Ten bits a byte on the line: start bit, eight data bits, stop bit.
constexpr auto kByteTime =
    std::chrono::nanoseconds(std::int64_t{10} * 1'000'000'000 / link::kBaudRate);

// While no program has the slave open, the master reports a hang-up at once:
// look again this often rather than spin.
constexpr auto kNoPeerPause = std::chrono::milliseconds(20);

constexpr int kBlockWords = link::kBlockBytes / 2;

[[noreturn]] void throwSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void setFlags(int fd, int statusFlags) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status | statusFlags) < 0 ||
        ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
        throwSystemError("fcntl");
    }
}

// The behaviour for answering one command: its delay only if it is one of
// the delayed letters.
Behaviour forCommand(char letter, const Behaviour& behaviour) {
    Behaviour answering = behaviour;
    if (!behaviour.delayOnly.empty() && behaviour.delayOnly.find(letter) == std::string::npos) {
        answering.delay = std::chrono::milliseconds(0);
    }
    return answering;
}

// The first `bytes` bytes of block `index` of an area, each word low byte first.
void appendBlock(std::string& out, const std::vector<std::uint16_t>& words, int index, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const std::uint16_t word = words[index * kBlockWords + i / 2];
        out += static_cast<char>(i % 2 == 0 ? word & 0xFF : word >> 8);
    }
}

timespec pollTimeout(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

} // namespace

void Simulator::Descriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

// ---------------------------------------------------------------------------
// Set-up and the callers' side

Simulator::Simulator(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    openPseudoTerminal();
    openPipe(wakeRead_, wakeWrite_);
    openPipe(noiseRead_, noiseWrite_);
}

Simulator::~Simulator() {
    stop();
}

void Simulator::openPseudoTerminal() {
    master_.reset(::posix_openpt(O_RDWR | O_NOCTTY));
    if (!master_) {
        throwSystemError("posix_openpt");
    }
    const int master = master_.get();
    setFlags(master, O_NONBLOCK);
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        throwSystemError("grantpt/unlockpt");
    }
    const char* name = ::ptsname(master);
    if (name == nullptr) {
        throwSystemError("ptsname");
    }
    path_ = name;
    // Line settings set on the master apply to the slave: raw from the start,
    // so that nothing is echoed or translated before the program opening it
    // sets its own. The slave itself is never held open here: that would keep
    // its exclusive-use flag alive and lock the program out.
    termios settings{};
    if (::tcgetattr(master, &settings) != 0) {
        throwSystemError("tcgetattr");
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(master, TCSANOW, &settings) != 0) {
        throwSystemError("tcsetattr");
    }
}

void Simulator::openPipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int ends[2];
    if (::pipe(ends) != 0) {
        throwSystemError("pipe");
    }
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    setFlags(ends[0], O_NONBLOCK);
    setFlags(ends[1], O_NONBLOCK);
}

const std::string& Simulator::devicePath() const {
    return path_;
}

void Simulator::start() {
    std::lock_guard control(control_);
    if (thread_.joinable()) {
        return;
    }
    drainWake();
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

void Simulator::stop() {
    std::lock_guard control(control_);
    if (!thread_.joinable()) {
        return;
    }
    stopping_ = true;
    wake();
    thread_.join();
    stopping_ = false;
    drainWake();
}

void Simulator::setCommandListener(CommandListener listener) {
    listener_ = std::move(listener);
}

std::vector<std::uint16_t> Simulator::programMemory() const {
    std::lock_guard lock(mutex_);
    return chip_.program();
}

std::vector<std::uint16_t> Simulator::configMemory() const {
    std::lock_guard lock(mutex_);
    return chip_.config();
}

void Simulator::setProgramWord(int address, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    chip_.setProgramWord(address, value);
}

void Simulator::setConfigWord(int index, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    chip_.setConfigWord(index, value);
}

void Simulator::setDeviceId(std::uint16_t value) {
    std::lock_guard lock(mutex_);
    chip_.setDeviceId(value);
}

std::uint16_t Simulator::deviceId() const {
    std::lock_guard lock(mutex_);
    return chip_.deviceId();
}

void Simulator::setStuckWord(int address, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    chip_.setStuckWord(address, value);
}

std::string Simulator::memoryDump() const {
    std::lock_guard lock(mutex_);
    return chip_.dump();
}

std::string Simulator::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<Frame> Simulator::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

Traffic Simulator::traffic() const {
    std::lock_guard lock(mutex_);
    return traffic_;
}

std::size_t Simulator::sentBytes() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void Simulator::clearRecord() {
    std::lock_guard lock(mutex_);
    received_.clear();
    commands_.clear();
    traffic_ = {};
    sent_ = 0;
}

void Simulator::noteTraffic(Clock::time_point when) {
    if (!traffic_.first) {
        traffic_.first = when;
    }
    traffic_.last = when;
}

bool Simulator::waitForCommands(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= count; });
}

void Simulator::hangUp() {
    std::lock_guard control(control_);
    const bool otherThreadServes =
        thread_.joinable() && thread_.get_id() != std::this_thread::get_id();
    if (!otherThreadServes) {
        closeLine();
        return;
    }
    hangUpRequested_ = true;
    wake();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return hungUp_; });
}

bool Simulator::hungUp() const {
    std::lock_guard lock(mutex_);
    return hungUp_;
}

void Simulator::reconnect() {
    const bool wasRunning = [&] {
        std::lock_guard control(control_);
        return thread_.joinable();
    }();
    stop();
    {
        std::lock_guard control(control_);
        openPseudoTerminal();
        frame_ = {};
        firmware_.reset();
        lineFreeAt_ = {};
        std::lock_guard lock(mutex_);
        hungUp_ = false;
        pendingNoise_ = 0;
        receivedSinceBehaviour_ = 0;
    }
    if (wasRunning) {
        start();
    }
}

void Simulator::sendNoise(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        pendingNoise_ += bytes;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(noiseWrite_.get(), &byte, 1);
}

void Simulator::setBehaviour(const Behaviour& behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
    receivedSinceBehaviour_ = 0;
}

Behaviour Simulator::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

// ---------------------------------------------------------------------------
// The firmware thread: receiving

void Simulator::run() {
    std::string buffer(4096, '\0');
    while (!stopping_) {
        if (hangUpRequested_.exchange(false)) {
            drainWake();
            closeLine();
            continue;
        }
        if (!master_) {
            waitForWake();
            continue;
        }
        sendPendingNoise(behaviour());
        pollfd watched[] = {{master_.get(), POLLIN, 0},
                            {wakeRead_.get(), POLLIN, 0},
                            {noiseRead_.get(), POLLIN, 0}};
        if (::poll(watched, 3, -1) < 0) {
            continue; // interrupted by a signal
        }
        if (watched[1].revents != 0) {
            drainWake();
        } else if (watched[2].revents != 0) {
            drain(noiseRead_); // the noise goes out at the top of the loop
        } else if ((watched[0].revents & POLLIN) != 0) {
            readLine(buffer);
        } else if ((watched[0].revents & (POLLHUP | POLLERR)) != 0) {
            lineLost();
        }
    }
}

void Simulator::readLine(std::string& buffer) {
    const ssize_t count = ::read(master_.get(), buffer.data(), buffer.size());
    if (count > 0) {
        receive(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    } else if (count == 0 || errno == EIO) {
        lineLost();
    }
}

void Simulator::receive(std::string_view bytes) {
    for (const char byte : bytes) {
        if (stopping_ || hangUpRequested_ || !master_) {
            return;
        }
        const auto behaviour = admit(byte);
        if (!behaviour) {
            closeLine();
            return;
        }
        act(static_cast<std::uint8_t>(byte), *behaviour);
    }
}

// Records a received byte and gives the behaviour to answer it with; nullopt
// when the line is to be cut at this byte.
std::optional<Behaviour> Simulator::admit(char byte) {
    std::lock_guard lock(mutex_);
    const auto& cutAfter = behaviour_.cutAfter;
    if (cutAfter && receivedSinceBehaviour_ >= *cutAfter) {
        return std::nullopt;
    }
    received_ += byte;
    noteTraffic(Clock::now());
    ++receivedSinceBehaviour_;
    if (cutAfter && receivedSinceBehaviour_ >= *cutAfter) {
        return std::nullopt;
    }
    return behaviour_;
}

void Simulator::act(std::uint8_t byte, const Behaviour& behaviour) {
    using Stage = FrameInProgress::Stage;
    switch (frame_.stage) {
    case Stage::None:
        command(static_cast<char>(byte), behaviour);
        return;
    case Stage::AddressHigh:
        frame_.address = static_cast<std::uint16_t>(byte << 8);
        frame_.stage = Stage::AddressLow;
        return;
    case Stage::AddressLow:
        frame_.address |= byte;
        beginBlock(behaviour);
        return;
    case Stage::Block:
        frame_.block[frame_.filled++] = byte;
        if (frame_.filled == link::kBlockBytes) {
            endFrame(behaviour);
        }
        return;
    }
}

void Simulator::command(char letter, const Behaviour& asSet) {
    const Behaviour behaviour = forCommand(letter, asSet);
    const auto command = commandOf(letter);
    if (command == Command::Write) {
        frame_.stage = FrameInProgress::Stage::AddressHigh;
        return;
    }
    if (!command || refuses(behaviour, letter)) {
        record(Frame{letter});
        return;
    }
    {
        std::lock_guard lock(mutex_); // "E" erases the chip
        firmware_.carryOut(*command, chip_);
    }
    record(Frame{letter});
    if (answersWithNoise(behaviour, letter)) {
        sendNoiseNow(behaviour.noiseBytes, behaviour);
        return;
    }
    switch (*command) {
    case Command::Read:
        sendProgramBlocks(behaviour);
        break;
    case Command::ReadConfig:
        if (behaviour.ackWithBlock) {
            sendConfigBlocksAfter(behaviour.readConfigAnswer.value_or(letter), behaviour);
            break;
        }
        answer(behaviour.readConfigAnswer.value_or(letter), behaviour);
        sendConfigBlocks(behaviour);
        break;
    case Command::Finish:
        answer(behaviour.finishAnswer.value_or(letter), behaviour);
        break;
    default:
        answer(letter, behaviour);
        break;
    }
}

void Simulator::beginBlock(const Behaviour& asSet) {
    const Behaviour behaviour = forCommand('W', asSet);
    frame_.stage = FrameInProgress::Stage::Block;
    frame_.filled = 0;
    frame_.accepted = firmware_.admitFrame(behaviour);
    frame_.answeredEarly = frame_.accepted && behaviour.earlyAck;
    if (frame_.answeredEarly) {
        answer('W', behaviour);
    }
}

void Simulator::endFrame(const Behaviour& asSet) {
    const Behaviour behaviour = forCommand('W', asSet);
    const Frame done{'W', frame_.address, frame_.block};
    const bool accepted = frame_.accepted;
    const bool answeredEarly = frame_.answeredEarly;
    frame_ = {};
    if (accepted) {
        std::lock_guard lock(mutex_);
        chip_.writeBlock(firmware_.area(), done.address, done.block);
    }
    record(done);
    if (accepted && answersWithNoise(behaviour, 'W')) {
        sendNoiseNow(behaviour.noiseBytes, behaviour);
    } else if (accepted && !answeredEarly) {
        answer('W', behaviour);
    }
}

void Simulator::record(const Frame& frame) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(frame);
    }
    changed_.notify_all();
    if (listener_) {
        listener_(frame);
    }
}

// ---------------------------------------------------------------------------
// The firmware thread: answering

void Simulator::answer(char letter, const Behaviour& behaviour) {
    if (behaviour.silent) {
        return;
    }
    const char sent = behaviour.garbage ? static_cast<char>(letter ^ 0x20) : letter;
    const std::string reply(behaviour.doubleAck ? 2 : 1, sent);
    if (sleepFor(behaviour.delay)) {
        output(reply, behaviour.paced);
    }
}

// Noise unasked, once a program has the line open.
void Simulator::sendPendingNoise(const Behaviour& behaviour) {
    std::size_t bytes = 0;
    {
        std::lock_guard lock(mutex_);
        if (pendingNoise_ == 0 || peerGone()) {
            return;
        }
        bytes = std::exchange(pendingNoise_, 0);
    }
    sendNoiseNow(bytes, behaviour);
}

// Pseudo-random bytes, the same from one run to the next, sent in pieces so
// that a megabyte of them needs no megabyte of memory.
bool Simulator::sendNoiseNow(std::size_t bytes, const Behaviour& behaviour) {
    std::string piece;
    while (bytes > 0) {
        piece.resize(std::min<std::size_t>(bytes, 64 * 1024));
        for (char& byte : piece) {
            byte = static_cast<char>(noiseSource_() & 0xFF);
        }
        if (!output(piece, behaviour.paced)) {
            return false;
        }
        bytes -= piece.size();
    }
    return true;
}

void Simulator::sendProgramBlocks(const Behaviour& behaviour) {
    if (behaviour.silent || behaviour.noBlocks || !sleepFor(behaviour.delay)) {
        return;
    }
    std::vector<std::uint16_t> words;
    {
        std::lock_guard lock(mutex_);
        words = chip_.programAsRead();
    }
    sendBlocks(words, link::kProgramBlocks, behaviour.shortBlock, behaviour);
}

void Simulator::sendConfigBlocks(const Behaviour& behaviour) {
    if (!behaviour.silent) {
        sendBlocks(configMemory(), link::kConfigBlocks, std::nullopt, behaviour);
    }
}

// The acknowledgement in the same write as the first block.
void Simulator::sendConfigBlocksAfter(char acknowledgement, const Behaviour& behaviour) {
    if (!behaviour.silent && sleepFor(behaviour.delay)) {
        sendBlocks(configMemory(), link::kConfigBlocks, std::nullopt, behaviour,
                   std::string(1, acknowledgement));
    }
}

// Each block after its pause, or all of them in one write when back to back;
// the leading bytes go out in the write of the first.
bool Simulator::sendBlocks(const std::vector<std::uint16_t>& words, int blocks,
                           std::optional<int> shortBlock, const Behaviour& behaviour,
                           std::string leading) {
    std::string pending = std::move(leading);
    for (int index = 0; index < blocks; ++index) {
        const bool cutShort = shortBlock == index;
        appendBlock(pending, words, index, cutShort ? link::kBlockBytes / 2 : link::kBlockBytes);
        if (!behaviour.backToBack) {
            if (!sleepFor(behaviour.blockGap) || !output(pending, behaviour.paced)) {
                return false;
            }
            pending.clear();
        }
        if (cutShort) {
            break;
        }
    }
    return pending.empty() || output(pending, behaviour.paced);
}

// Paced, the bytes of one answer follow each other on the line without a
// pause, each handed over when it would have finished arriving; the times come
// from the clock, so late wake-ups do not add up.
bool Simulator::output(std::string_view bytes, bool paced) {
    if (!paced) {
        return writeAll(bytes);
    }
    auto arrived = std::max(Clock::now(), lineFreeAt_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        arrived += kByteTime;
        if (!sleepUntil(arrived) || !writeAll(bytes.substr(i, 1))) {
            return false;
        }
        lineFreeAt_ = arrived;
    }
    return true;
}

// Gives up when the program on the slave side has gone (what is written then
// would wait in the slave's queue for the next program to open it), or when
// stop() or hangUp() wants the thread.
bool Simulator::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        if (peerGone()) {
            return false;
        }
        const ssize_t count = handOver(bytes);
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if ((count < 0 && errno != EAGAIN) || !waitWritable()) {
            return false;
        }
    }
    return true;
}

// One write to the master, recorded under the lock it was made under: the
// peer may read the bytes before write() returns, and whoever it tells (a
// test that reads, then asks for traffic() or sentBytes()) waits for the lock
// and finds them counted. The master never blocks, so the lock is short.
ssize_t Simulator::handOver(std::string_view bytes) {
    ssize_t count = 0;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        // Taken before the write: the peer may have the bytes before it returns.
        const auto handedOver = Clock::now();
        count = ::write(master_.get(), bytes.data(), bytes.size());
        error = errno;
        if (count > 0) {
            noteTraffic(handedOver);
            sent_ += static_cast<std::size_t>(count);
        }
    }
    errno = error; // for the caller, whatever unlocking did to it
    return count;
}

bool Simulator::waitWritable() {
    pollfd watched[] = {{master_.get(), POLLOUT, 0}, {wakeRead_.get(), POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
        return true; // interrupted by a signal: try again
    }
    return watched[1].revents == 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool Simulator::peerGone() const {
    pollfd watched{master_.get(), 0, 0};
    return ::poll(&watched, 1, 0) != 0 && watched.revents != 0;
}

// No program has the slave open (any more): a frame it left half sent is
// forgotten, and the line is looked at again after a pause.
void Simulator::lineLost() {
    frame_ = {};
    sleepFor(kNoPeerPause);
}

// Under the lock, so that a caller who sees the line gone also sees hungUp().
void Simulator::closeLine() {
    frame_ = {};
    {
        std::lock_guard lock(mutex_);
        master_.reset();
        hungUp_ = true;
    }
    changed_.notify_all();
}

// ---------------------------------------------------------------------------
// The firmware thread: waiting

// False when woken early by stop() or hangUp().
bool Simulator::sleepUntil(Clock::time_point deadline) {
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) {
            return true;
        }
        const timespec left = pollTimeout(deadline - now);
        pollfd watched{wakeRead_.get(), POLLIN, 0};
        if (::ppoll(&watched, 1, &left, nullptr) > 0) {
            return false;
        }
    }
}

bool Simulator::sleepFor(Clock::duration duration) {
    return duration <= Clock::duration::zero() || sleepUntil(Clock::now() + duration);
}

void Simulator::waitForWake() {
    pollfd watched{wakeRead_.get(), POLLIN, 0};
    if (::poll(&watched, 1, -1) > 0) {
        drainWake();
    }
}

void Simulator::wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
}

void Simulator::drainWake() {
    drain(wakeRead_);
}

void Simulator::drain(const Descriptor& pipe) {
    char bytes[64];
    while (::read(pipe.get(), bytes, sizeof bytes) > 0) {
    }
}

} // namespace valdrix::sim
