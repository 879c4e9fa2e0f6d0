#pragma once

// "Tout" through the programmer firmware: the real program's command-line
// mode against valdrix-board, timed by the board in simulated time from the
// first byte of "E" to the answer of "F", beside the line time of the bytes
// that passed (each byte 10 bits at 19200 baud, in the busier direction: the
// line is full duplex).

#include <optional>
#include <string>

namespace valdrix::bench {

struct BoardRun {
    double simulated = 0; // seconds
    double lineTime = 0;  // seconds
};

struct BoardFigures {
    BoardRun tout;
    std::optional<BoardRun> lire; // "R" to the end of "B", when it was read back
    int violations = 0;           // of the chip model; any is a fault of the firmware
};

// Programs `hex` (and reads the chip back) through the board; nullopt when
// valdrix-board or the firmware was not built. Throws BenchError when a run
// does not do what it times.
std::optional<BoardFigures> measureThroughFirmware(const std::string& hex);

// The same firmware with the front end's extension on (--extensions on):
// each run as valdrix-board times it in simulated time, beside the chip's
// own time for it (its programming, erase and discharge times and the
// clocking of the frames, from the model's counts).
struct ExtensionRun {
    double simulated = 0; // seconds
    double chipOwn = 0;   // seconds
};
struct ExtensionFigures {
    ExtensionRun blinkProgram; // --program blink.hex, verified (and its EEPROM)
    ExtensionRun fullProgram;  // --program of the test image, verified
    ExtensionRun fullRead;     // --read of the whole chip with its EEPROM
    int violations = 0;
};
std::optional<ExtensionFigures> measureExtension(const std::string& hex);

} // namespace valdrix::bench
