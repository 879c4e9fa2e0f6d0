#include "ops/blankcheck.h"

#include "ops/deviceid.h"
#include "ops/operations.h"

#include <QCoreApplication>

namespace valdrix::ops {

namespace {

QString usedText(const BlankCheckResult& result) {
    const QString address = image::hex4(result.firstAddress);
    const QString word = image::hex4(result.firstWord);
    // The count in each language's plural forms (%n).
    return QCoreApplication::translate(
               "valdrix::ops", "Le circuit n'est pas vierge : mot %1 = %2 (%n mots utilisés)",
               nullptr, int(result.usedWords))
        .arg(address, word);
}

} // namespace

BlankCheckResult compareWithErased(const ChipWords& chip) {
    BlankCheckResult result;
    result.deviceId = std::uint16_t(chip.at(chip::kDeviceIdAddress) & chip::kWordMask);
    // Where no chip drove the data line, the words read are its pull-up's
    // or pull-down's: neither a blank chip nor a protected one.
    if (noChipAnswered(result.deviceId)) {
        result.kind = BlankCheckResult::Kind::NoChip;
        return result;
    }
    if (readsAsProtected(chip)) {
        result.kind = BlankCheckResult::Kind::Protected;
        return result;
    }
    result.kind = BlankCheckResult::Kind::Blank;
    for (const chip::ComparedWords& words : chip::kBlankChecked) {
        for (int i = 0; i < words.count; ++i) {
            const std::uint32_t address = words.first + std::uint32_t(i);
            const std::uint32_t word = chip.at(address);
            if (chip::erased(word, words))
                continue;
            if (result.usedWords++ == 0) {
                result.kind = BlankCheckResult::Kind::Used;
                result.firstAddress = std::uint16_t(address);
                result.firstWord = word;
            }
        }
    }
    return result;
}

BlankCheckResult blankCheck(link::Programmer& programmer, StatusView& view) {
    ChipWords read;
    if (!readChipWords(programmer, read, view, kBlankCheckStatus))
        return {};
    return compareWithErased(read);
}

Message blankCheckOutcome(const BlankCheckResult& result) {
    using Kind = BlankCheckResult::Kind;
    switch (result.kind) {
    case Kind::Blank:
        return {Message::Kind::Information,
                QCoreApplication::translate("valdrix::ops", "Le circuit est vierge")};
    case Kind::Used:
        return {Message::Kind::Warning, usedText(result)};
    case Kind::Protected:
        return {Message::Kind::Warning,
                QCoreApplication::translate(
                    "valdrix::ops",
                    "Le circuit est protégé (protection du code) : sa mémoire programme se lit "
                    "0000 et ne peut pas être contrôlée. Effacez-le d'abord, puis recommencez.")};
    case Kind::NoChip:
        return {Message::Kind::Warning, *deviceWarning(result.deviceId)};
    case Kind::NoAnswer:
        break;
    }
    return {Message::Kind::Warning, noAnswerText()};
}

} // namespace valdrix::ops
