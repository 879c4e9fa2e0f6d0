#pragma once

// The instruction set of the PIC 16F88, the 35 instructions of the 14-bit
// mid-range core: for each, the bits that name it (mask and opcode) and the
// operand fields the rest of the word holds. From the data sheet's
// "Instruction set summary" table. No Qt here.

#include <array>
#include <cstdint>

namespace valdrix::chip {

// What the bits outside an instruction's mask hold.
enum class Operands {
    None,        // nothing, or bits the core ignores
    File,        // f: a register address, bits 6-0
    FileDest,    // f, d: bit 7 says where the result goes (0 W, 1 f)
    FileBit,     // f, b: the bit number in bits 9-7
    Literal,     // k: eight bits, 7-0
    CodeAddress, // k: eleven bits, 10-0, of a goto or a call
};

struct Instruction {
    const char* mnemonic; // lower case, as gpasm reads it and gpdasm prints it
    std::uint16_t mask;   // the bits that name the instruction
    std::uint16_t opcode; // their value
    Operands operands;

    constexpr bool matches(std::uint16_t word) const { return (word & mask) == opcode; }
};

// Register operations (00 xxxx dfff ffff), bit operations (01 bbbb bfff
// ffff), literal and control operations (10 and 11). Where the data sheet
// leaves bits as "don't care", the mask leaves them out: nop is
// 00 0000 0xx0 0000, movlw and retlw 11 0.xx kkkk kkkk, sublw and addlw
// 11 11.x kkkk kkkk. clrw is only its one encoding 0103, the one gpasm
// writes (gpdasm shows the others as data). No two instructions share a word.
inline constexpr std::array kInstructions{
    Instruction{"addwf", 0x3F00, 0x0700, Operands::FileDest},
    Instruction{"andwf", 0x3F00, 0x0500, Operands::FileDest},
    Instruction{"clrf", 0x3F80, 0x0180, Operands::File},
    Instruction{"clrw", 0x3FFF, 0x0103, Operands::None},
    Instruction{"comf", 0x3F00, 0x0900, Operands::FileDest},
    Instruction{"decf", 0x3F00, 0x0300, Operands::FileDest},
    Instruction{"decfsz", 0x3F00, 0x0B00, Operands::FileDest},
    Instruction{"incf", 0x3F00, 0x0A00, Operands::FileDest},
    Instruction{"incfsz", 0x3F00, 0x0F00, Operands::FileDest},
    Instruction{"iorwf", 0x3F00, 0x0400, Operands::FileDest},
    Instruction{"movf", 0x3F00, 0x0800, Operands::FileDest},
    Instruction{"movwf", 0x3F80, 0x0080, Operands::File},
    Instruction{"nop", 0x3F9F, 0x0000, Operands::None},
    Instruction{"rlf", 0x3F00, 0x0D00, Operands::FileDest},
    Instruction{"rrf", 0x3F00, 0x0C00, Operands::FileDest},
    Instruction{"subwf", 0x3F00, 0x0200, Operands::FileDest},
    Instruction{"swapf", 0x3F00, 0x0E00, Operands::FileDest},
    Instruction{"xorwf", 0x3F00, 0x0600, Operands::FileDest},
    Instruction{"bcf", 0x3C00, 0x1000, Operands::FileBit},
    Instruction{"bsf", 0x3C00, 0x1400, Operands::FileBit},
    Instruction{"btfsc", 0x3C00, 0x1800, Operands::FileBit},
    Instruction{"btfss", 0x3C00, 0x1C00, Operands::FileBit},
    Instruction{"addlw", 0x3E00, 0x3E00, Operands::Literal},
    Instruction{"andlw", 0x3F00, 0x3900, Operands::Literal},
    Instruction{"call", 0x3800, 0x2000, Operands::CodeAddress},
    Instruction{"clrwdt", 0x3FFF, 0x0064, Operands::None},
    Instruction{"goto", 0x3800, 0x2800, Operands::CodeAddress},
    Instruction{"iorlw", 0x3F00, 0x3800, Operands::Literal},
    Instruction{"movlw", 0x3C00, 0x3000, Operands::Literal},
    Instruction{"retfie", 0x3FFF, 0x0009, Operands::None},
    Instruction{"retlw", 0x3C00, 0x3400, Operands::Literal},
    Instruction{"return", 0x3FFF, 0x0008, Operands::None},
    Instruction{"sleep", 0x3FFF, 0x0063, Operands::None},
    Instruction{"sublw", 0x3E00, 0x3C00, Operands::Literal},
    Instruction{"xorlw", 0x3F00, 0x3A00, Operands::Literal},
};
static_assert(kInstructions.size() == 35);

// Three words of the older 14-bit cores that gpdasm still names, looked for
// only when no instruction above matches: halt (0061), option (0062), and
// tris 5 to 7 (0065-0067, the register as its seven bits: "tris 0x65").
// The data sheet of the 16F88 does not list them; they are here so that a
// listing compares equal with gpdasm's word for word.
inline constexpr std::array kLegacyInstructions{
    Instruction{"halt", 0x3FFF, 0x0061, Operands::None},
    Instruction{"option", 0x3FFF, 0x0062, Operands::None},
    Instruction{"tris", 0x3FF8, 0x0060, Operands::File},
};

// gpdasm's name for a word that is no instruction: data, "dw 0x3b00".
inline constexpr const char* kDataMnemonic = "dw";

} // namespace valdrix::chip
