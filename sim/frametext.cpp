// The commands as received, for the simulator and the in-process fake alike:
// apart from the simulator, whose pseudo-terminal is Linux's.

#include "sim/simulator.h"

#include <cstdio>
#include <optional>

namespace valdrix::sim {

using link::Command;

std::optional<Command> commandOf(char letter) {
    const auto command = static_cast<Command>(letter);
    switch (command) {
    case Command::Erase:
    case Command::Start:
    case Command::Write:
    case Command::Config:
    case Command::Finish:
    case Command::Read:
    case Command::ReadConfig:
        return command;
    case Command::Agree: // the original programmer knows none of the extension
    case Command::Rate:
    case Command::WriteEeprom:
    case Command::ReadEeprom:
        break;
    }
    return std::nullopt;
}

std::string formatFrame(const Frame& frame) {
    char text[8];
    const auto command = commandOf(frame.command);
    if (!command) {
        std::snprintf(text, sizeof text, "? %02X", static_cast<unsigned char>(frame.command));
        return text;
    }
    std::string line(1, frame.command);
    if (*command == Command::Write) {
        std::snprintf(text, sizeof text, " %04X ", frame.address);
        line += text;
        for (const std::uint8_t byte : frame.block) {
            std::snprintf(text, sizeof text, "%02X", byte);
            line += text;
        }
    }
    return line;
}

} // namespace valdrix::sim
