#pragma once

// The programmer board in simulation: the firmware's ELF on simavr's
// ATmega328P at 16 MHz, its UART0 on a pseudo-terminal at the pace of the
// line (19200 baud, or the faster rate the firmware sets), and the PIC 16F88 model on its PORTB
// pins (the pin map of firmware/pins.h: PB0 PGC, PB1 PGD, PB2 VPP switch, PB3 VDD switch, PB4 PGM;
// in the low-voltage wiring PB2 drives MCLR at logic level instead).
//
// Simulated time runs at most as fast as the wall clock (a real board is no
// faster than that, and Valdrix's waits are in wall time); when the machine
// is slow, simulated time lags and every figure is still in simulated time.
//
// The bridge to the pseudo-terminal is our own, on simavr's UART IRQs, rather
// than simavr's uart_pty part: that one makes a link of its own in the
// temporary folder, reads -1 as data when no program holds the slave open,
// and its thread may not stop on a signal. Here a single thread runs the AVR
// and the line, and no program on the slave side simply means nothing comes.
// simavr's UART also times a byte as 11 bits where the line has 10 (a 10 %
// slower line both ways, and received bytes piling up in its queue): the
// board sets its byte time to the line's.
//
// The rate of each end: the firmware's from its UBRR0 and U2X0, the host's
// from the line settings of the program on the pseudo-terminal (500000 and
// 1000000 baud as set; any other setting counts as 19200, the rate every
// program that opens the port sets, so that one that sets none still
// talks). A byte sent at one rate and heard at another is lost, as a byte
// at a rate above what the adapter takes (BoardOptions::maxBaud).

#include "board/pic16f88model.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct avr_t;
struct avr_irq_t;
struct avr_uart_t;

namespace valdrix::board {

// One command of Valdrix's protocol as the board saw it go by.
struct BoardCommand {
    char letter = 0;
    std::uint16_t address = 0; // of "W"
    Nanoseconds sent = 0;      // its first byte started on the line
    Nanoseconds received = 0;  // its last byte has arrived
    Nanoseconds answered = 0;  // the last byte of its answer has left
    std::string answer;        // the first bytes of the answer (up to 4)
    std::size_t bytesIn = 0;
    std::size_t bytesOut = 0;
    Nanoseconds lineIn = 0;  // the line time of its bytes in, at their rates
    Nanoseconds lineOut = 0; // and of its answer
    // What the chip had done (since the board started) when its first byte
    // came, and when its answer was complete: the work between the two
    // commands (rows programmed after an early answer) is in the next one's.
    ChipWork workBefore;
    ChipWork workAfter;
};

struct BoardOptions {
    std::string firmware;
    std::uint16_t deviceId = Pic16F88Model::kDefaultDeviceId;
    std::vector<std::pair<int, std::uint16_t>> stuckWords;
    std::vector<std::pair<int, std::uint8_t>> stuckData; // data EEPROM address, byte
    unsigned slowChip = 1; // the chip's cycles take this many times longer
    // The low-voltage wiring: PB2 drives MCLR at logic level (no 13 V), the
    // chip entered through PGM. Otherwise PB2 switches VIHH onto MCLR.
    bool lowVoltage = false;
    // A chip that runs its own program this long after VDD rises
    // (Pic16F88Model::setOwnCodeAfter); not modelled when unset.
    std::optional<Nanoseconds> ownCodeAfter;
    // The Arduino's reset when a program opens the port (DTR): the AVR is
    // reset and held this long (its bootloader's wait), bytes received
    // meanwhile are lost. Not modelled when unset.
    std::optional<Nanoseconds> resetOnOpen;
    // Line faults, in bytes from the host counted from 0 since the start:
    // that byte is lost on its way to the AVR;
    std::optional<std::size_t> dropByte;
    // from that byte on the line is broken both ways (a cable pulled), until
    // the program on the port closes it: the next one finds it whole again.
    std::optional<std::size_t> cutAfter;
    // The USB serial adapter takes no rate above this: bytes at a faster
    // rate are lost both ways.
    std::optional<unsigned> maxBaud;
    bool verbose = false;
};

// Something the board saw on the line or the supplies, for its log.
struct BoardNote {
    Nanoseconds at;
    std::string text;
};

class AvrBoard {
public:
    // Loads the firmware and opens the pseudo-terminal; throws
    // std::runtime_error when it cannot.
    explicit AvrBoard(const BoardOptions& options);
    ~AvrBoard();
    AvrBoard(const AvrBoard&) = delete;
    AvrBoard& operator=(const AvrBoard&) = delete;

    const std::string& devicePath() const { return path_; }

    // Runs until `stop` returns true (looked at a few hundred times a
    // simulated second) or the AVR stops by itself.
    void run(const std::function<bool()>& stop);
    // Runs the firmware for `time` of simulated time.
    void runFor(Nanoseconds time);

    Nanoseconds now() const;
    Pic16F88Model& chip() { return chip_; }
    const Pic16F88Model& chip() const { return chip_; }
    // Bytes the firmware would have lost: received while its UART still held
    // two unread bytes (the ATmega328P's receive buffer).
    int overruns() const { return overruns_; }
    // The firmware stopped (a crash, or the sleep of a firmware with
    // interrupts off).
    std::optional<std::string> stopped() const { return stopped_; }

    // Called for each command once its answer is complete.
    void setCommandListener(std::function<void(const BoardCommand&)> listener) {
        commandListener_ = std::move(listener);
    }
    // Called for each line fault as it strikes, and each time the chip's
    // supplies go off (in which order, how long after the last byte came).
    void setNoteListener(std::function<void(const BoardNote&)> listener) {
        noteListener_ = std::move(listener);
    }

    // Called when a program opening the port resets the AVR
    // (BoardOptions::resetOnOpen), with the simulated time of the reset.
    void setResetListener(std::function<void(Nanoseconds)> listener) {
        resetListener_ = std::move(listener);
    }

private:
    struct Outgoing {
        std::uint8_t byte;
        Nanoseconds done;     // when its stop bit has gone
        unsigned baud;        // the firmware's rate when it sent it
        bool garbled = false; // the rate changed while it was on the line
    };
    struct Incoming {
        std::uint8_t byte;
        unsigned baud; // the host's rate when it wrote it
    };

    void openPseudoTerminal();
    void findUart();
    void pollPins();
    void watchSupplies(const PicPins& pins);
    void passLineFaults(const std::uint8_t* bytes, std::size_t count);
    void note(std::string text);
    PicPins picPins(std::uint8_t port, std::uint8_t ddr) const;
    void pumpLine();
    void keepByteTime();
    unsigned firmwareBaud() const;
    void readHostBaud();
    bool heard(unsigned sentAt, unsigned heardAt);
    void readHost();
    void resetForBoot();
    void injectReceived();
    void armReceive();
    void deliverSent();
    void throttle();
    void noteReceived(std::uint8_t byte, Nanoseconds start, Nanoseconds end);
    void noteSent(std::uint8_t byte, Nanoseconds done, Nanoseconds time);
    void finishCommand();
    std::size_t expectedAnswer(char letter) const;
    static void onUartOutput(avr_irq_t* irq, std::uint32_t value, void* param);
    Nanoseconds cyclesToNs(std::uint64_t cycles) const;
    std::uint64_t nsToCycles(Nanoseconds time) const;

    BoardOptions options_;
    Pic16F88Model chip_;
    avr_t* avr_ = nullptr;
    avr_uart_t* uart_ = nullptr;
    avr_irq_t* uartInput_ = nullptr;
    avr_irq_t* pgdInput_ = nullptr;
    int master_ = -1;
    std::string path_;
    bool peer_ = false;
    Nanoseconds bootUntil_ = 0; // the AVR held in its bootloader until then

    std::uint8_t lastPort_ = 0;
    std::uint8_t lastDdr_ = 0;
    std::optional<bool> lastPgdIn_;
    PicPins lastPins_{};
    std::optional<Nanoseconds> vppFell_; // while VDD is still on
    Nanoseconds lastByteIn_ = 0;         // the last byte from the host arrived

    std::size_t hostBytes_ = 0; // come from the host since the start
    bool lineCut_ = false;
    bool cutDone_ = false;

    std::deque<Incoming> fromHost_; // read from the pty, not yet on the line
    Nanoseconds rxLineFree_ = 0;    // when the line into the AVR is free
    bool receiveArmed_ = false;
    std::deque<Outgoing> toHost_; // sent by the firmware, still on the line
    Nanoseconds txLineFree_ = 0;
    int overruns_ = 0;
    unsigned hostBaud_ = 19200;
    unsigned lastFirmwareBaud_ = 19200;
    bool lossNoted_ = false; // since the last change of either rate
    std::optional<std::string> stopped_;
    std::int64_t wallStart_ = 0; // steady clock, ns

    // The protocol as it goes by, for the command times.
    std::optional<BoardCommand> current_;
    int frameBytesLeft_ = 0;
    std::function<void(const BoardCommand&)> commandListener_;
    std::function<void(const BoardNote&)> noteListener_;
    std::function<void(Nanoseconds)> resetListener_;
};

} // namespace valdrix::board
