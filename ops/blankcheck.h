#pragma once

// The blank check: the chip read back as "Lire" reads it and compared with
// an erased chip (chip::kBlankChecked), without touching the image on show.

#include "link/programmer.h"
#include "ops/outcome.h"
#include "ops/statusview.h"
#include "ops/verification.h"

#include <cstdint>

namespace valdrix::ops {

struct BlankCheckResult {
    enum class Kind {
        Blank,     // every compared word reads as erased
        Used,      // see firstAddress, firstWord, usedWords
        Protected, // program memory reads 0000 behind code protection
        NoChip,    // the device ID says no chip answered: nothing was compared
        NoAnswer,  // a block did not come; nothing was compared
    };
    Kind kind = Kind::NoAnswer;
    // The first word that is not erased, as the chip gave it.
    std::uint16_t firstAddress = 0;
    std::uint32_t firstWord = 0;
    // The words that are not erased.
    int usedWords = 0;
    // The device ID the chip answered with (a complete read only).
    std::uint16_t deviceId = 0;
};

// Compares the words read with an erased chip.
BlankCheckResult compareWithErased(const ChipWords& chip);

// Reads the chip back (status "CONTRÔLE DE L'EFFACEMENT EN COURS") and
// compares it with an erased chip.
BlankCheckResult blankCheck(link::Programmer& programmer, StatusView& view);

// "Le circuit est vierge" (information), "Le circuit n'est pas vierge : mot
// 0123 = 2805 (3 mots utilisés)", the protected chip that must be erased
// first, the device ID's warning that no chip answered, or "Pas de réponse
// du programmateur" (warnings).
Message blankCheckOutcome(const BlankCheckResult& result);

} // namespace valdrix::ops
