#pragma once

// The command protocol spoken with the programmer, one call per command, and
// the read-back of the chip's contents.

#include "link/protocol.h"
#include "link/seriallink.h"

#include <optional>

namespace valdrix::link {

class Programmer {
public:
    explicit Programmer(SerialLink& link) : link_(link) {}

    // Marks a whole operation (erase, programming, read-back) as one command,
    // for the time its result is made of several waits; see
    // SerialLink::CommandScope. Throws Error when another one runs.
    [[nodiscard]] SerialLink::CommandScope beginCommand() {
        return SerialLink::CommandScope(link_);
    }

    // Opens the port if needed, sends the command and awaits its
    // acknowledgement under the command's own time-out: "E", "S", "C", "F",
    // and "W" with `address` and `block`. "R" is not awaited and returns true;
    // any other letter sends nothing and returns false.
    bool send(char command, std::uint16_t address = 0, const Block& block = {});

    // The read-back, for which no byte of the chip may be lost. Each request
    // opens the port if needed, drops whatever arrived before it and sends
    // its letter:
    // "R", answered by the 512 program-memory blocks;
    void requestProgramBlocks();
    // "B", answered by "B" and then the 2 configuration blocks: how the "B"
    // came within 1000 ms, which may be together with the blocks' first
    // bytes (those are kept).
    LeadingAck requestConfigBlocks();
    // The next block of the blocks requested, within 1000 ms; nothing when
    // it did not come whole, or came with a word the chip cannot hold (over
    // 14 bits: noise). Bytes beyond it are kept for the next block.
    std::optional<Block> receiveBlock();

private:
    void request(Command command);

    SerialLink& link_;
};

} // namespace valdrix::link
