#include "ops/deviceid.h"

#include "chip/pic16f88.h"

#include <QCoreApplication>

namespace valdrix::ops {

using chip::Identity;

std::uint16_t deviceIdOf(const image::ChipImage& tables) {
    return std::uint16_t(tables.config.word(chip::kDeviceIdAddress) & chip::kWordMask);
}

QString deviceIdText(std::uint32_t word) {
    const chip::DeviceId id = chip::identify(word);
    const QString hex = image::hex4(id.word);
    switch (id.identity) {
    case Identity::Pic16F88:
        return QCoreApplication::translate("valdrix::ops", "%1 : %2, révision %3")
            .arg(hex, id.name)
            .arg(id.revision);
    case Identity::Pic16F87:
        return QCoreApplication::translate("valdrix::ops", "%1 : %2, révision %3, pas un PIC16F88")
            .arg(hex, id.name)
            .arg(id.revision);
    case Identity::NoChip:
        return QCoreApplication::translate("valdrix::ops", "%1 : aucun circuit n'a répondu")
            .arg(hex);
    case Identity::Unknown:
        break;
    }
    return QCoreApplication::translate("valdrix::ops", "%1 : circuit inconnu").arg(hex);
}

bool noChipAnswered(std::uint32_t word) {
    return chip::identify(word).identity == Identity::NoChip;
}

bool deviceAccepted(std::uint32_t word) {
    const Identity identity = chip::identify(word).identity;
    return identity == Identity::Pic16F88 || identity == Identity::Pic16F87;
}

std::optional<QString> deviceWarning(std::uint32_t word) {
    const chip::DeviceId id = chip::identify(word);
    const QString hex = image::hex4(id.word);
    switch (id.identity) {
    case Identity::Pic16F88:
        return std::nullopt;
    case Identity::Pic16F87:
        return QCoreApplication::translate(
                   "valdrix::ops",
                   "Le circuit est un PIC16F87 (identifiant %1), pas un PIC16F88 : il n'a "
                   "pas d'entrées analogiques.")
            .arg(hex);
    case Identity::NoChip:
        // The data line stayed where its pull-up or pull-down holds it.
        return QCoreApplication::translate(
                   "valdrix::ops",
                   "Aucun circuit n'a répondu (identifiant %1). Vérifiez qu'un PIC16F88 est "
                   "dans le support et dans le bon sens, le câblage, l'alimentation, et que "
                   "la tension de programmation arrive sur MCLR/VPP.")
            .arg(hex);
    case Identity::Unknown:
        break;
    }
    return QCoreApplication::translate(
               "valdrix::ops", "Identifiant %1 : circuit inconnu, ce n'est pas un PIC16F88.")
        .arg(hex);
}

} // namespace valdrix::ops
