#pragma once

// Program words of the PIC 16F88 as instructions, written as gputils'
// disassembler gpdasm writes them (gpdasm -p p16f88), so that a listing of
// Valdrix and one of gpdasm compare line by line:
//   0000:  2805  goto    0x0005
//   0005:  1683  bsf     0x03, 0x5
//   0017:  080c  movf    0x0c, 0x0
//   0100:  3b00  dw      0x3b00
// Lower-case hexadecimal throughout: the address on four digits, the word
// as the file gives it (bits 15-14 included, though the chip keeps only 14),
// the mnemonic in eight columns, then the operands, "f, d" and "f, b" with
// a comma and a space. No Qt here.

#include "chip/instructions.h"
#include "chip/pic16f88.h"

#include <cstdint>
#include <string>

namespace valdrix::chip {

struct Disassembly {
    const char* mnemonic; // an instruction's, or kDataMnemonic
    std::string operands; // empty for an instruction without any
};

// The instruction that the low 14 bits of `word` encode: one of
// kInstructions, else one of kLegacyInstructions, else nullptr.
const Instruction* decode(std::uint16_t word);

// The word as mnemonic and operands; a word that is no instruction is data,
// "dw" and the whole word.
Disassembly disassemble(std::uint16_t word);

// Whether a listing leaves the word out: erased flash (3FFF on the chip's
// 14 bits), as gpdasm leaves out the words a HEX file does not give.
constexpr bool leftOutOfListing(std::uint16_t word) {
    return (word & kWordMask) == kBlankWord;
}

// "0001:  280c  goto    0x000c": one line of a listing, without its end
// of line.
std::string listingLine(std::uint16_t address, std::uint16_t word);

} // namespace valdrix::chip
