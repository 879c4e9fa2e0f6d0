#pragma once

// The programmer's commands as a test compares them: one letter each.

#include "sim/simulator.h"

#include <cstddef>
#include <string>
#include <vector>

namespace valdrix::test {

// The letters of the commands received, in order.
inline std::string commandLetters(const std::vector<sim::Frame>& commands) {
    std::string out;
    for (const sim::Frame& frame : commands)
        out += frame.command;
    return out;
}

// What "Tout" sends: erase, start, the program-memory frames, "C", the
// configuration frames when "C" was acknowledged, then "F".
inline std::string expectedProgramming(int programFrames, bool configAcknowledged,
                                       int configFrames = 2) {
    std::string out = "ES" + std::string(std::size_t(programFrames), 'W') + "C";
    if (configAcknowledged)
        out += std::string(std::size_t(configFrames), 'W');
    return out + "F";
}

} // namespace valdrix::test
