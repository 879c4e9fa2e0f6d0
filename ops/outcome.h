#pragma once

// What a chip command ends with, as the window's message box and the
// command-line mode tell it: the same French texts in both.

#include "ops/operations.h"

#include <QString>

namespace valdrix::ops {

struct Outcome {
    enum class Kind { Information, Warning };
    Kind kind;
    QString text;
};

// "Programmation réussie", "Pas de réponse du programmateur" or
// "Erreur de programmation à l'adresse XXXX".
Outcome programOutcome(const ProgramResult& result);
// "Chip effacé" or "Impossible d'effacer le chip".
Outcome eraseOutcome(bool erased);
// "Lecture complète" or "Pas de réponse du programmateur".
Outcome readOutcome(bool complete);

} // namespace valdrix::ops
