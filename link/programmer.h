#pragma once

// The programmer as the operations see it: one call per command of its
// protocol, and the read-back of the chip's contents. SerialProgrammer
// speaks it on the serial line; tests give the operations an in-process one.

#include "link/protocol.h"

#include <QString>

#include <array>
#include <cstdint>

#include <memory>
#include <optional>

namespace valdrix::link {

class WireTrace;

// What the front ends choose of the line: the port, the settle time after
// each opening, where the line is traced (none: nullptr), and a line added
// to the next error of opening the port (see SerialLink::setOpenNote; empty:
// none, and the note given before stands).
struct LinkSettings {
    QString port = QStringLiteral("COM1");
    int settleMs = 0;
    WireTrace* trace = nullptr;
    QString openNote;
    Extensions extensions = Extensions::Auto;
};

class Programmer {
public:
    // A whole operation (erase, programming, read-back) as one command, for
    // the time its result is made of several waits; ends with the object.
    class CommandScope {
    public:
        CommandScope() = default;
        virtual ~CommandScope() = default;
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;
    };

    Programmer() = default;
    virtual ~Programmer() = default;
    Programmer(const Programmer&) = delete;
    Programmer& operator=(const Programmer&) = delete;

    // The line.
    virtual void configure(const LinkSettings& settings) = 0;
    // Opens the line if it is closed (PortError when it cannot).
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Throws Error when another command runs: commands do not nest.
    [[nodiscard]] virtual std::unique_ptr<CommandScope> beginCommand() = 0;

    // Each opens the line if needed, sends its command and tells whether
    // the programmer acknowledged it in time.
    virtual bool erase() = 0;                 // "E"
    virtual bool startProgramming() = 0;      // "S"
    virtual bool write(std::uint16_t address, // "W", one block high byte first
                       const Block& block) = 0;
    virtual bool enterConfig() = 0; // "C"
    virtual bool finish() = 0;      // "F", the programmer's verdict on the whole

    // The read-back, for which no word of the chip may be lost. Each request
    // drops whatever came before it:
    // "R", answered by the 512 program-memory blocks;
    virtual void requestProgramBlocks() = 0;
    // "B", answered by "B" and then the 2 configuration blocks.
    virtual LeadingAck requestConfigBlocks() = 0;
    // The next block of the blocks requested; nothing when it did not come
    // whole, or came with a word the chip cannot hold (over 14 bits: noise).
    virtual std::optional<Block> receiveBlock() = 0;

    // Our own firmware's extension. What both sides take (Capability bits):
    // agreed with "V" once an opening, when the firmware greeted or the
    // settings say so; 0 for the original programmer, which is then sent
    // nothing it was not always sent. Opens the line if needed.
    virtual std::uint8_t capabilities() = 0;
    // A line to show once in the status (the faster rate failed and the
    // line went back to 19200 baud); empty when there is none.
    virtual QString takeNotice() = 0;
    // "D": `count` bytes (1-16) of data EEPROM from `address`; true when all took.
    virtual bool writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) = 0;
    // "G": the 256 bytes of data EEPROM; nothing when they did not all come.
    virtual std::optional<std::array<std::uint8_t, kEepromBytes>> readEeprom() = 0;
};

} // namespace valdrix::link
