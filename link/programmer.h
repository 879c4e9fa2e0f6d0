#pragma once

// The command protocol spoken with the programmer, one call per command.

#include "link/protocol.h"
#include "link/seriallink.h"

namespace valdrix::link {

class Programmer {
public:
    explicit Programmer(SerialLink& link) : link_(link) {}

    // Opens the port if needed, sends the command and awaits its
    // acknowledgement under the command's own time-out. "R" is not awaited
    // and returns true; a letter the programmer does not know sends nothing
    // and returns false. `address` and `block` are used by "W" only.
    bool send(char command, std::uint16_t address = 0, const Block& block = {});

    // The read-back's requests, "R" and "B", for which no byte of the chip
    // may be lost: drops whatever arrived before the request, sends it and,
    // for "B", waits for the "B" that comes before the blocks, which may come
    // together with their first bytes (those stay in the buffer). "R" is not
    // acknowledged and returns true.
    bool requestBlocks(Command command);

    SerialLink& link() { return link_; }

private:
    SerialLink& link_;
};

} // namespace valdrix::link
