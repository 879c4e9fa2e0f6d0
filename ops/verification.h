#pragma once

// Verification: the chip's words compared with the image's, on the words
// and bits the chip keeps (chip::kComparedProgram, chip::kComparedConfig),
// and the outcome in French for both front ends.

#include "image/chipimage.h"
#include "image/hextext.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace valdrix::ops {

// "Pas de réponse du programmateur": a command the programmer did not
// acknowledge, or a block that did not come, whether programming, reading
// back or verifying.
QString noAnswerText();

// Program memory (4096 words from 0000) and the configuration area (16
// words from 2000), as numbers.
struct ChipWords {
    std::vector<std::uint32_t> program =
        std::vector<std::uint32_t>(std::size_t(chip::kProgramArea.words()), chip::kBlankWord);
    std::vector<std::uint32_t> config =
        std::vector<std::uint32_t>(std::size_t(chip::kConfigArea.words()), chip::kBlankWord);
    // The data EEPROM's 256 bytes from 2100, when they were read (our own
    // firmware's "G"); an image's always, its blank words as FF.
    std::optional<std::vector<std::uint32_t>> data{};

    std::uint32_t at(std::uint32_t address) const;
};

// The data EEPROM as it is compared: the low byte of each word.
inline constexpr chip::ComparedWords kComparedData{chip::kDataArea.base, chip::kDataArea.words(),
                                                   0x00FF};

// The words of the image's program memory and configuration area, and its
// data EEPROM.
ChipWords imageWords(const image::ChipImage& tables);

// A word the chip gave other than the image has it.
struct WordDifference {
    std::uint16_t address = 0;
    std::uint32_t read = 0;
    std::uint32_t expected = 0;
    bool operator==(const WordDifference&) const = default;
};

struct VerifyResult {
    enum class Kind {
        Match,    // every compared word is the same
        Mismatch, // see address, read, expected, differing
        NoAnswer, // a block did not come; nothing was compared
    };
    Kind kind = Kind::NoAnswer;
    // The chip answered as a protected chip does (readsAsProtected()): its
    // program memory, read as 0000, was not compared.
    bool programProtected = false;
    // ... although the image does not protect it: the chip holds another
    // program than the image, or at least another CONFIG1.
    bool protectedUnasked = false;
    // The first word that differs, as the chip gave it and as the image has it.
    std::uint16_t address = 0;
    std::uint32_t read = 0;
    std::uint32_t expected = 0;
    int differing = 0;
    // Every word that differs, in address order (program memory first).
    std::vector<WordDifference> differences;
    // The device ID the chip answered with (a complete read only).
    std::uint16_t deviceId = 0;
};

// What a code-protected chip answers: CP set (its bit cleared) in the
// CONFIG1 read, and every program word read as 0000. A data line held low
// where no chip answered reads the same: the device ID (0000) tells it, and
// such words are no protected chip's.
bool readsAsProtected(const ChipWords& chip);

// Compares the words; deviceId is taken from the chip's 2006. Program memory
// is compared unless the chip reads as protected.
VerifyResult compareWords(const ChipWords& image, const ChipWords& chip);
// The configuration words only (program memory not read, or not to be
// compared).
VerifyResult compareConfigWords(const ChipWords& image, const ChipWords& chip);

enum class VerifyContext {
    Alone,            // Programmer > Vérifier
    AfterProgramming, // Tout with "Vérifier après programmation"
};

// "Vérification réussie", "Programmation et vérification réussies",
// "Erreur de vérification à l'adresse 0123 : lu 0000, attendu 3FFF (12
// mots différents)", "Pas de réponse du programmateur"; a second line says
// when only the configuration was compared, and then a match is no success
// of the whole: "Configuration vérifiée, mémoire programme non vérifiable"
// or "Programmation réussie, mémoire programme non vérifiable".
QString verifyMessage(const VerifyResult& result, VerifyContext context = VerifyContext::Alone);

// "0010 : lu 0000, attendu 0EF0".
QString differenceLine(const WordDifference& difference);
// The line of each difference, the first `shown` of them, then, when there
// are more, one line that counts the rest.
inline constexpr int kDifferencesShown = 100;
QStringList differenceLines(const std::vector<WordDifference>& differences,
                            int shown = kDifferencesShown);

} // namespace valdrix::ops
