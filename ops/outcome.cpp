#include "ops/outcome.h"

#include "chip/pic16f88.h"
#include "ops/deviceid.h"

namespace valdrix::ops {

namespace {

const QString kNoAnswer = QStringLiteral("Pas de réponse du programmateur");

} // namespace

Outcome programOutcome(const ProgramResult& result) {
    using Kind = ProgramResult::Kind;
    switch (result.kind) {
    case Kind::Success:
        return {Outcome::Kind::Information, QStringLiteral("Programmation réussie")};
    case Kind::NoAnswer:
        return {Outcome::Kind::Information, kNoAnswer};
    case Kind::Failed:
        break;
    }
    return {Outcome::Kind::Information, QStringLiteral("Erreur de programmation à l'adresse ") +
                                            image::hex4(result.failedAddress)};
}

Outcome eraseOutcome(bool erased) {
    if (erased)
        return {Outcome::Kind::Information, QStringLiteral("Chip effacé")};
    return {Outcome::Kind::Warning, QStringLiteral("Impossible d'effacer le chip")};
}

bool readBackProtected(const image::ImageTables& readBack) {
    if (noChipAnswered(deviceIdOf(readBack)) ||
        !chip::codeProtected(readBack.config.wordValue(chip::kConfig1Address)))
        return false;
    const image::ImageTable& program = readBack.prog;
    for (int row = 0; row < program.layout().rows; ++row)
        for (int column = 1; column <= image::kWordsPerRow; ++column)
            if (program.cellValue(column, row) != chip::kProtectedProgramWord)
                return false;
    return true;
}

Outcome readOutcome(bool complete, bool programProtected) {
    if (!complete)
        return {Outcome::Kind::Warning, kNoAnswer};
    if (!programProtected)
        return {Outcome::Kind::Information, QStringLiteral("Lecture complète")};
    return {Outcome::Kind::Warning,
            QStringLiteral("Lecture complète\nMémoire programme protégée : elle se lit 0000, "
                           "l'image lue n'est pas une sauvegarde utilisable du programme.")};
}

} // namespace valdrix::ops
