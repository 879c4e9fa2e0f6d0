#pragma once

// A PIC 16F88 behind the programmer's firmware, on a pseudo-terminal: Valdrix
// (or a test) opens the slave side as if it were the programmer's serial port,
// and the simulator answers the one-letter protocol from the master side on a
// thread of its own. It records every byte and command it receives, and can be
// told to misbehave the way a faulty programmer or a bad cable would.
//
// Protocol state kept by the simulated firmware:
// - the area "W" frames go to: program memory at start and after "S", "E" and
//   "F"; the configuration area after "C";
// - the frame counts used by nakFrame / nakConfigFrame: program-memory frames
//   counted from 0 since the last "S", configuration frames from 0 since the
//   last "C";
// - a "W" frame in progress, dropped when the program on the slave side closes
//   the port.
//
// The chip behind it and the firmware's protocol state are those of
// sim/programmerstate.h, which the in-process fake programmer shares.

#include "chip/pic16f88.h"
#include "link/protocol.h"
#include "sim/programmerstate.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace valdrix::sim {

// One command as received: the letter, and for "W" its address and block
// (the block as sent, each word high byte first). Letters outside the
// protocol are recorded too.
struct Frame {
    char command = 0;
    std::uint16_t address = 0;
    link::Block block{};

    bool operator==(const Frame&) const = default;
};

// "E", "W 0008 018A3000...", or "? 58" for a byte outside the protocol.
std::string formatFrame(const Frame& frame);

// The command a received letter is; nullopt for a byte outside the protocol.
std::optional<link::Command> commandOf(char letter);

// When the line carried bytes, in either direction: a byte counts when the
// simulator has read it or handed it over (paced, when it has finished
// arriving). Empty until a byte has passed.
struct Traffic {
    std::optional<std::chrono::steady_clock::time_point> first{};
    std::optional<std::chrono::steady_clock::time_point> last{};
};

// Called on the simulator's thread for every command recorded, after it was
// carried out and before it is answered.
using CommandListener = std::function<void(const Frame&)>;

class Simulator {
public:
    // Creates the pseudo-terminal; throws std::system_error when it cannot.
    explicit Simulator(Behaviour behaviour = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The slave device to open, e.g. "/dev/pts/7".
    const std::string& devicePath() const;

    // Runs the firmware on a background thread; stop() waits for it to end.
    void start();
    void stop();

    // Set before start(). The listener must not call start() or stop().
    void setCommandListener(CommandListener listener);

    std::vector<std::uint16_t> programMemory() const; // the chip's 4096 words
    std::vector<std::uint16_t> configMemory() const;  // its 16 words from 0x2000
    // Prepare what a read-back returns; values are masked to 14 bits.
    // Throw std::out_of_range for an address outside the area.
    void setProgramWord(int address, std::uint16_t value);
    void setConfigWord(int index, std::uint16_t value);
    // The word at 2006, kDefaultDeviceId unless told.
    void setDeviceId(std::uint16_t value);
    std::uint16_t deviceId() const;
    // A faulty cell at word address `address` (program memory or the
    // configuration area): it holds `value` from now on, whatever is erased
    // or written. Throws std::out_of_range for an address outside both.
    void setStuckWord(int address, std::uint16_t value);
    // Both areas as text, 8 words a line after the word address.
    std::string memoryDump() const;

    std::string received() const; // every byte received, raw
    std::vector<Frame> commands() const;
    // The first and the latest byte on the line since the record was cleared.
    Traffic traffic() const;
    // How many bytes went out: answers, blocks and noise. Both this and
    // traffic() count a byte before the slave side can read it: asked after
    // a byte was read, they include it.
    std::size_t sentBytes() const;
    void clearRecord();
    // True when at least count commands were recorded before the time ran out.
    bool waitForCommands(std::size_t count, std::chrono::milliseconds timeout) const;

    // Closes the master now, like an unplugged programmer; the device is gone.
    void hangUp();
    bool hungUp() const;
    // The programmer plugged in again after hangUp() or a cut: a new
    // pseudo-terminal (devicePath() changes), the chip's memory and the record
    // kept, the firmware started afresh (and the byte count of cutAfter with
    // it). Runs again if it ran; throws std::system_error as the constructor
    // does. Not from the command listener.
    void reconnect();

    // Sends `bytes` bytes of noise nobody asked for, as soon as a program has
    // the line open and the firmware has finished what it was doing. Returns
    // at once.
    void sendNoise(std::size_t bytes);

    // Takes effect from the next byte received.
    void setBehaviour(const Behaviour& behaviour);
    Behaviour behaviour() const;

private:
    using Clock = std::chrono::steady_clock;

    // A file descriptor that closes itself.
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd) : fd_(fd) {}
        ~Descriptor() { reset(); }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return fd_; }
        explicit operator bool() const { return fd_ >= 0; }
        void reset(int fd = -1);

    private:
        int fd_ = -1;
    };

    // A "W" frame being received: its letter has come, then come the two
    // address bytes, then the 16 block bytes.
    struct FrameInProgress {
        enum class Stage { None, AddressHigh, AddressLow, Block };
        Stage stage = Stage::None;
        std::uint16_t address = 0;
        link::Block block{};
        int filled = 0;
        bool accepted = false;      // to be written and acknowledged
        bool answeredEarly = false; // acknowledged before its block came
    };

    void openPseudoTerminal();
    static void openPipe(Descriptor& readEnd, Descriptor& writeEnd);

    // The firmware thread.
    void run();
    void readLine(std::string& buffer);
    void receive(std::string_view bytes);
    std::optional<Behaviour> admit(char byte);
    void act(std::uint8_t byte, const Behaviour& behaviour);
    void command(char letter, const Behaviour& behaviour);
    void beginBlock(const Behaviour& behaviour);
    void endFrame(const Behaviour& behaviour);
    void record(const Frame& frame);
    void answer(char letter, const Behaviour& behaviour);
    void sendPendingNoise(const Behaviour& behaviour);
    bool sendNoiseNow(std::size_t bytes, const Behaviour& behaviour);
    void sendProgramBlocks(const Behaviour& behaviour);
    void sendConfigBlocks(const Behaviour& behaviour);
    void sendConfigBlocksAfter(char acknowledgement, const Behaviour& behaviour);
    bool sendBlocks(const std::vector<std::uint16_t>& words, int blocks,
                    std::optional<int> shortBlock, const Behaviour& behaviour,
                    std::string leading = {});
    bool output(std::string_view bytes, bool paced);
    bool writeAll(std::string_view bytes);
    ssize_t handOver(std::string_view bytes);
    void noteTraffic(Clock::time_point when); // under mutex_
    bool waitWritable();
    bool peerGone() const;
    void lineLost();
    void closeLine();
    bool sleepUntil(Clock::time_point deadline);
    bool sleepFor(Clock::duration duration);
    void waitForWake();
    void wake();
    void drainWake();
    static void drain(const Descriptor& pipe);

    std::string path_;
    Descriptor master_;
    Descriptor wakeRead_; // readable once stop() or hangUp() wants the thread's attention
    Descriptor wakeWrite_;
    Descriptor noiseRead_; // readable once sendNoise() has added noise to send
    Descriptor noiseWrite_;

    // Shared with the callers, under mutex_.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_; // a command recorded, the line cut
    Behaviour behaviour_;
    std::size_t receivedSinceBehaviour_ = 0;
    ChipMemory chip_;
    std::string received_;
    std::vector<Frame> commands_;
    Traffic traffic_;
    std::size_t sent_ = 0;
    std::size_t pendingNoise_ = 0;
    bool hungUp_ = false;

    // The firmware's own state, touched by its thread only while it runs.
    FirmwareState firmware_;
    FrameInProgress frame_;
    Clock::time_point lineFreeAt_{};
    std::minstd_rand noiseSource_{20240601};
    CommandListener listener_;

    // start(), stop() and hangUp() one at a time.
    std::mutex control_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hangUpRequested_{false};
};

} // namespace valdrix::sim
