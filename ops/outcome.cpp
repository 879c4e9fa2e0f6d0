#include "ops/outcome.h"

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

Outcome readOutcome(bool complete) {
    if (complete)
        return {Outcome::Kind::Information, QStringLiteral("Lecture complète")};
    return {Outcome::Kind::Warning, kNoAnswer};
}

} // namespace valdrix::ops
