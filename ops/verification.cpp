#include "ops/verification.h"

#include "ops/deviceid.h"

#include <QCoreApplication>

#include <algorithm>
#include <span>

namespace valdrix::ops {

namespace {

std::vector<std::uint32_t> tableWords(const image::ImageArea& table) {
    std::vector<std::uint32_t> words;
    words.reserve(std::size_t(table.layout().words()));
    for (int row = 0; row < table.layout().rows; ++row)
        for (int column = 1; column <= chip::kWordsPerRow; ++column)
            words.push_back(table.rowWord(row, column - 1));
    return words;
}

} // namespace

std::uint32_t ChipWords::at(std::uint32_t address) const {
    if (chip::kProgramArea.contains(address))
        return program[address - chip::kProgramArea.base];
    return config.at(address - chip::kConfigArea.base);
}

ChipWords imageWords(const image::ChipImage& tables) {
    return {tableWords(tables.prog), tableWords(tables.config)};
}

bool readsAsProtected(const ChipWords& chip) {
    if (noChipAnswered(chip.at(chip::kDeviceIdAddress)) ||
        !chip::codeProtected(chip.at(chip::kConfig1Address)))
        return false;
    return std::ranges::all_of(chip.program, [](std::uint32_t word) {
        return (word & chip::kWordMask) == chip::kProtectedProgramWord;
    });
}

namespace {

// The words of `runs` that differ, in order, into `result`.
void compareRuns(VerifyResult& result, const ChipWords& image, const ChipWords& chip,
                 std::span<const chip::ComparedWords> runs) {
    for (const chip::ComparedWords& words : runs) {
        for (int i = 0; i < words.count; ++i) {
            const std::uint32_t address = words.first + std::uint32_t(i);
            const std::uint32_t expected = image.at(address);
            const std::uint32_t read = chip.at(address);
            if ((expected & words.mask) == (read & words.mask))
                continue;
            result.differences.push_back({std::uint16_t(address), read, expected});
            if (result.differing++ == 0) {
                result.kind = VerifyResult::Kind::Mismatch;
                result.address = std::uint16_t(address);
                result.read = read;
                result.expected = expected;
            }
        }
    }
}

VerifyResult matchOf(const ChipWords& chip) {
    VerifyResult result;
    result.kind = VerifyResult::Kind::Match;
    result.deviceId = std::uint16_t(chip.at(chip::kDeviceIdAddress) & chip::kWordMask);
    return result;
}

} // namespace

VerifyResult compareWords(const ChipWords& image, const ChipWords& chip) {
    VerifyResult result = matchOf(chip);
    // Decided from what the chip answered, not from the image: an image
    // that asks for protection on a chip that did not take it is compared
    // whole, and its program found or not.
    result.programProtected = readsAsProtected(chip);
    result.protectedUnasked =
        result.programProtected && !chip::codeProtected(image.at(chip::kConfig1Address));
    if (!result.programProtected)
        compareRuns(result, image, chip, std::span(&chip::kComparedProgram, 1));
    compareRuns(result, image, chip, chip::kComparedConfig);
    return result;
}

VerifyResult compareConfigWords(const ChipWords& image, const ChipWords& chip) {
    VerifyResult result = matchOf(chip);
    compareRuns(result, image, chip, chip::kComparedConfig);
    return result;
}

QString noAnswerText() {
    return QCoreApplication::translate("valdrix::ops", "Pas de réponse du programmateur");
}

QString verifyMessage(const VerifyResult& result, VerifyContext context) {
    QString text;
    switch (result.kind) {
    case VerifyResult::Kind::NoAnswer:
        return noAnswerText();
    case VerifyResult::Kind::Match:
        // A protected chip's program memory was not compared: the headline
        // claims no verification of it.
        if (result.programProtected)
            text =
                context == VerifyContext::AfterProgramming
                    ? QCoreApplication::translate(
                          "valdrix::ops", "Programmation réussie, mémoire programme non vérifiable")
                    : QCoreApplication::translate(
                          "valdrix::ops",
                          "Configuration vérifiée, mémoire programme non vérifiable");
        else
            text = context == VerifyContext::AfterProgramming
                       ? QCoreApplication::translate("valdrix::ops",
                                                     "Programmation et vérification réussies")
                       : QCoreApplication::translate("valdrix::ops", "Vérification réussie");
        break;
    case VerifyResult::Kind::Mismatch:
        text = QCoreApplication::translate(
                   "valdrix::ops", "Erreur de vérification à l'adresse %1 : lu %2, attendu %3")
                   .arg(image::hex4(result.address), image::hex4(result.read),
                        image::hex4(result.expected));
        if (result.differing > 1)
            text += QStringLiteral(" (%1)").arg(QCoreApplication::translate(
                "valdrix::ops", "%n mots différents", nullptr, int(result.differing)));
        break;
    }
    if (result.protectedUnasked)
        text += QLatin1Char('\n') +
                QCoreApplication::translate(
                    "valdrix::ops", "Le circuit est protégé (protection du code), l'image ne le "
                                    "protège pas : sa mémoire programme se lit 0000 et n'a pas été "
                                    "comparée.");
    else if (result.programProtected)
        text += QLatin1Char('\n') + QCoreApplication::translate(
                                        "valdrix::ops",
                                        "Mémoire programme protégée : seule la configuration a été "
                                        "vérifiée");
    return text;
}

QString differenceLine(const WordDifference& difference) {
    return QCoreApplication::translate("valdrix::ops", "%1 : lu %2, attendu %3")
        .arg(image::hex4(difference.address), image::hex4(difference.read),
             image::hex4(difference.expected));
}

QStringList differenceLines(const std::vector<WordDifference>& differences, int shown) {
    QStringList lines;
    const auto listed = std::min(differences.size(), std::size_t(std::max(shown, 0)));
    for (std::size_t i = 0; i < listed; ++i)
        lines << differenceLine(differences[i]);
    const auto rest = qsizetype(differences.size() - listed);
    if (rest > 0)
        lines << QCoreApplication::translate("valdrix::ops", "et %n autres mots différents",
                                             nullptr, int(rest));
    return lines;
}

} // namespace valdrix::ops
