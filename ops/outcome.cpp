#include "ops/outcome.h"

#include "chip/pic16f88.h"

#include <QCoreApplication>

namespace valdrix::ops {

Message programOutcome(const ProgramPassResult& result) {
    using Kind = ProgramPassResult::Kind;
    switch (result.kind) {
    case Kind::Success:
        return {Message::Kind::Information,
                QCoreApplication::translate("valdrix::ops", "Programmation réussie")};
    case Kind::NoAnswer:
        // An information box, not a warning, although nothing was written:
        // the program has always told every end of a programming, good or
        // bad, in an information box, and a read that stops short in a
        // warning (readOutcome()). The same text, two kinds of box, kept as
        // they always were.
        return {Message::Kind::Information, noAnswerText()};
    case Kind::Failed:
        break;
    }
    return {Message::Kind::Information,
            QCoreApplication::translate("valdrix::ops", "Erreur de programmation à l'adresse %1")
                .arg(image::hex4(result.failedAddress))};
}

int eepromBytesCarried(const image::ChipImage& tables) {
    // One EEPROM byte a word (the low byte; gpasm's "de" gives 00 as high).
    const image::ImageArea& data = tables.data;
    int carried = 0;
    for (int offset = 0; offset < data.layout().words(); ++offset)
        if (data.word(data.layout().base + std::uint32_t(offset)) != chip::kBlankWord)
            ++carried;
    return carried;
}

std::optional<QString> eepromNotWritten(const image::ChipImage& tables) {
    const int bytes = eepromBytesCarried(tables);
    if (bytes == 0)
        return std::nullopt;
    return QCoreApplication::translate(
        "valdrix::ops",
        "Les %n octets de l'EEPROM de données n'ont pas été écrits : "
        "le programmateur n'a pas de commande pour l'EEPROM.",
        nullptr, bytes);
}

QString withEepromNotWritten(const QString& text, const image::ChipImage& tables) {
    if (const std::optional<QString> line = eepromNotWritten(tables))
        return text + QLatin1Char('\n') + *line;
    return text;
}

Message eraseOutcome(bool erased) {
    if (erased)
        return {Message::Kind::Information,
                QCoreApplication::translate("valdrix::ops", "Chip effacé")};
    return {Message::Kind::Warning,
            QCoreApplication::translate("valdrix::ops", "Impossible d'effacer le chip")};
}

bool readBackProtected(const image::ChipImage& readBack) {
    return readsAsProtected(imageWords(readBack));
}

Message readOutcome(bool complete, bool programProtected) {
    if (!complete)
        return {Message::Kind::Warning, noAnswerText()};
    if (!programProtected)
        return {Message::Kind::Information,
                QCoreApplication::translate("valdrix::ops", "Lecture complète")};
    return {Message::Kind::Warning,
            QCoreApplication::translate(
                "valdrix::ops", "Lecture complète\nMémoire programme protégée : elle se lit 0000, "
                                "l'image lue n'est pas une sauvegarde utilisable du programme.")};
}

QString blocksOutOfReadBack(int blocksRead) {
    // Each language's plural forms (%n), French's singular for 0 and 1.
    return QCoreApplication::translate("valdrix::ops", "%n blocs sur %1", nullptr, blocksRead)
        .arg(kReadBackBlocks);
}

QString incompleteReadHeading(int blocksRead) {
    return QCoreApplication::translate("valdrix::ops", "LECTURE INCOMPLÈTE : %1")
        .arg(blocksOutOfReadBack(blocksRead));
}

} // namespace valdrix::ops
