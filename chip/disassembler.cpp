#include "chip/disassembler.h"

#include <cstdio>

namespace valdrix::chip {

namespace {

// Each word of 14 bits is at most one instruction of the core, whatever the
// order of the table: two instructions share words exactly when their
// opcodes agree on the bits both masks hold.
constexpr bool instructionsAreDisjoint() {
    for (std::size_t i = 0; i < kInstructions.size(); ++i)
        for (std::size_t j = i + 1; j < kInstructions.size(); ++j) {
            const Instruction& a = kInstructions[i];
            const Instruction& b = kInstructions[j];
            if (((a.opcode ^ b.opcode) & a.mask & b.mask) == 0)
                return false;
        }
    return true;
}
static_assert(instructionsAreDisjoint());

// The fields of the operands, in the word's low 14 bits.
constexpr std::uint16_t kFileMask = 0x007F;
constexpr std::uint16_t kDestinationBit = 0x0080;
constexpr int kBitNumberShift = 7;
constexpr std::uint16_t kBitNumberMask = 0x0007;
constexpr std::uint16_t kLiteralMask = 0x00FF;
constexpr std::uint16_t kCodeAddressMask = 0x07FF;

// printf-style formatting of a few numbers into a std::string.
template <typename... Values> std::string formatted(const char* format, Values... values) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, values...);
    return std::string(text, std::size_t(length));
}

// gpdasm's forms: registers and literals on two digits, the destination and
// the bit number on one, code addresses on four.
std::string operandsOf(const Instruction& instruction, std::uint16_t word) {
    const unsigned file = word & kFileMask;
    switch (instruction.operands) {
    case Operands::None:
        return {};
    case Operands::File:
        return formatted("0x%02x", file);
    case Operands::FileDest:
        return formatted("0x%02x, 0x%x", file, (word & kDestinationBit) ? 1u : 0u);
    case Operands::FileBit:
        return formatted("0x%02x, 0x%x", file, unsigned(word >> kBitNumberShift) & kBitNumberMask);
    case Operands::Literal:
        return formatted("0x%02x", unsigned(word & kLiteralMask));
    case Operands::CodeAddress:
        return formatted("0x%04x", unsigned(word & kCodeAddressMask));
    }
    return {};
}

} // namespace

const Instruction* decode(std::uint16_t word) {
    const auto bits = std::uint16_t(word & kWordMask);
    for (const Instruction& instruction : kInstructions)
        if (instruction.matches(bits))
            return &instruction;
    for (const Instruction& instruction : kLegacyInstructions)
        if (instruction.matches(bits))
            return &instruction;
    return nullptr;
}

Disassembly disassemble(std::uint16_t word) {
    if (const Instruction* instruction = decode(word))
        return {instruction->mnemonic, operandsOf(*instruction, word)};
    return {kDataMnemonic, formatted("0x%04x", unsigned(word))};
}

std::string listingLine(std::uint16_t address, std::uint16_t word) {
    const Disassembly disassembly = disassemble(word);
    std::string line = formatted("%04x:  %04x  ", unsigned(address), unsigned(word));
    if (disassembly.operands.empty())
        return line + disassembly.mnemonic;
    return line + formatted("%-8s", disassembly.mnemonic) + disassembly.operands;
}

} // namespace valdrix::chip
