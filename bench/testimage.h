#pragma once

// A chip image that fills all three areas with distinct words, as words and
// as the INHX8M file that holds it.

#include "bench/minimalclient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace valdrix::bench {

struct TestImage {
    ChipWords chip;                    // program memory and configuration area
    std::vector<std::uint16_t> eeprom; // 256 words from 0x2100
    std::string hex;                   // the three areas, 8 words a record
};

TestImage makeTestImage();

} // namespace valdrix::bench
