#include "ops/programming.h"

#include "chip/pic16f88.h"
#include "ops/deviceid.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace valdrix::ops {

namespace {

// Where CONFIG1 lies in the configuration area: its row, and its word in
// the row.
constexpr std::size_t kConfig1Index = chip::kConfig1Address - chip::kConfigArea.base;
constexpr std::size_t kConfig1Row = kConfig1Index / chip::kWordsPerRow;
constexpr std::size_t kConfig1Word = kConfig1Index % chip::kWordsPerRow;

// The configuration blocks with CONFIG1 replaced; blocks go to the
// programmer high byte first.
std::vector<RowBlock> withConfig1(std::vector<RowBlock> blocks, std::uint16_t config1) {
    link::Block& block = blocks.at(kConfig1Row).block;
    block[2 * kConfig1Word] = std::uint8_t(config1 >> 8);
    block[2 * kConfig1Word + 1] = std::uint8_t(config1);
    return blocks;
}

bool succeeded(const ProgramPassResult& result) {
    return result.kind == ProgramPassResult::Kind::Success;
}

// Without protection, verified, then with it: the second pass only after a
// verification that matched a chip that answered as one this programs, and
// its configuration read back after it.
ProgrammingResult programInTwoPasses(link::Programmer& programmer,
                                     const std::vector<RowBlock>& program,
                                     const std::vector<RowBlock>& config,
                                     const std::vector<EepromFrame>& eeprom,
                                     const ChipWords& protectedImage, StatusView& view) {
    ChipWords expected = protectedImage;
    const std::uint16_t open = chip::withoutProtection(expected.config.at(kConfig1Index));
    expected.config.at(kConfig1Index) = open;
    ProgrammingResult result;
    result.twoPasses = true;
    ExtensionPlan openPlan{eeprom, expected};
    result.program = programBlocks(programmer, program, withConfig1(config, open), view, &openPlan);
    if (!succeeded(result.program))
        return result;
    result.verification = verifyWords(programmer, expected, view);
    if (result.verification->kind != VerifyResult::Kind::Match ||
        !deviceAccepted(result.verification->deviceId))
        return result;
    ExtensionPlan protectedPlan{eeprom, protectedImage};
    result.protection = programBlocks(programmer, program, config, view, &protectedPlan);
    if (succeeded(*result.protection))
        result.protectionCheck = verifyConfigWords(programmer, protectedImage, view);
    return result;
}

// The second pass acknowledged, and the configuration read after it the
// image's, protection bits and all.
bool protectionTook(const ProgrammingResult& result) {
    return result.protection && succeeded(*result.protection) && result.protectionCheck &&
           result.protectionCheck->kind == VerifyResult::Kind::Match;
}

// The protection pass went through, but the configuration read after it is
// not the image's (or did not come).
Message protectionCheckOutcome(const VerifyResult& check) {
    QString text = verifyMessage(check, VerifyContext::AfterProgramming);
    if (check.kind == VerifyResult::Kind::NoAnswer)
        return {Message::Kind::Warning,
                text + QLatin1Char('\n') +
                    QCoreApplication::translate("valdrix::ops",
                                                "La vérification sans protection avait réussi ; la "
                                                "configuration n'a pas pu être relue après la "
                                                "programmation avec protection.")};
    const bool protectionMissing =
        check.kind == VerifyResult::Kind::Mismatch &&
        std::ranges::any_of(check.differences, [](const WordDifference& difference) {
            // A protection bit (active low) the image clears reads set.
            return difference.address == chip::kConfig1Address &&
                   (difference.read & ~difference.expected &
                    (chip::kCodeProtectBit | chip::kDataProtectBit)) != 0;
        });
    return {Message::Kind::Warning,
            text + QLatin1Char('\n') +
                (protectionMissing
                     ? QCoreApplication::translate(
                           "valdrix::ops", "La vérification sans protection avait réussi ; "
                                           "relue après la programmation avec protection, la "
                                           "configuration montre que la protection n'a pas pris.")
                     : QCoreApplication::translate(
                           "valdrix::ops", "La vérification sans protection avait réussi ; "
                                           "relue après la programmation avec protection, la "
                                           "configuration n'est pas celle de l'image."))};
}

} // namespace

ProgrammingResult programImage(link::Programmer& programmer, const image::ChipImage& tables,
                               StatusView& view, const ProgrammingOptions& options) {
    // All converted before the chip is erased.
    const std::vector<RowBlock> program = tableBlocks(tables.prog);
    const std::vector<RowBlock> config = tableBlocks(tables.config);
    const ChipWords expected = imageWords(tables);
    const std::vector<EepromFrame> eeprom = eepromFrames(tables.data);
    if (options.verifyBeforeProtect && chip::codeProtected(expected.at(chip::kConfig1Address)))
        return programInTwoPasses(programmer, program, config, eeprom, expected, view);

    ProgrammingResult result;
    const ExtensionPlan plan{eeprom, expected};
    result.program = programBlocks(programmer, program, config, view, &plan);
    if (succeeded(result.program) && options.verify)
        result.verification = verifyWords(programmer, expected, view);
    return result;
}

ProgrammingVerdict programmingVerdict(const ProgrammingResult& result) {
    if (!succeeded(result.program))
        return ProgrammingVerdict::Failed;
    if (!result.verification)
        return ProgrammingVerdict::Success;
    const VerifyResult& verification = *result.verification;
    if (verification.kind != VerifyResult::Kind::Match)
        return ProgrammingVerdict::Failed;
    if (result.twoPasses)
        return protectionTook(result) ? ProgrammingVerdict::Success : ProgrammingVerdict::Failed;
    return verification.programProtected ? ProgrammingVerdict::Unverifiable
                                         : ProgrammingVerdict::Success;
}

Message programmingOutcome(const ProgrammingResult& result) {
    if (!succeeded(result.program)) {
        Message outcome = programOutcome(result.program);
        if (result.twoPasses)
            outcome.text += QLatin1Char('\n') +
                            QCoreApplication::translate(
                                "valdrix::ops", "Première programmation, sans protection : le chip "
                                                "n'est pas protégé.");
        return outcome;
    }
    if (!result.verification)
        return programOutcome(result.program);
    const VerifyResult& verification = *result.verification;
    const QString verified = verifyMessage(verification, VerifyContext::AfterProgramming);
    if (!result.twoPasses) {
        const bool whole =
            verification.kind == VerifyResult::Kind::Match && !verification.programProtected;
        return {whole ? Message::Kind::Information : Message::Kind::Warning, verified};
    }
    if (!result.protection)
        return {Message::Kind::Warning,
                verified + QLatin1Char('\n') +
                    QCoreApplication::translate("valdrix::ops",
                                                "Le chip n'a pas été protégé : il reste programmé "
                                                "sans protection.")};
    if (!succeeded(*result.protection))
        return {Message::Kind::Warning,
                programOutcome(*result.protection).text + QLatin1Char('\n') +
                    QCoreApplication::translate("valdrix::ops",
                                                "La vérification sans protection avait réussi ; la "
                                                "programmation avec protection a échoué.")};
    if (!protectionTook(result))
        return protectionCheckOutcome(result.protectionCheck.value_or(VerifyResult{}));
    return {Message::Kind::Information,
            verified + QLatin1Char('\n') +
                QCoreApplication::translate("valdrix::ops",
                                            "Vérifié sans protection, puis effacé et programmé de "
                                            "nouveau avec la protection.")};
}

Message programmingOutcome(const ProgrammingResult& result, const image::ChipImage& tables) {
    Message outcome = programmingOutcome(result);
    const ProgramPassResult& last = result.protection ? *result.protection : result.program;
    if (programmingVerdict(result) != ProgrammingVerdict::Failed && !last.eepromWritten)
        outcome.text = withEepromNotWritten(outcome.text, tables);
    return outcome;
}

} // namespace valdrix::ops
