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
// A complete read-back of a chip whose program memory is protected: CP set
// in the CONFIG1 read, and every program word read as 0000, as the chip
// answers then. An image of zeros where no chip answered is not one.
bool readBackProtected(const image::ImageTables& readBack);

// "Lecture complète" or "Pas de réponse du programmateur"; with
// `programProtected`, a second line says that the program memory read is
// not the chip's program.
Outcome readOutcome(bool complete, bool programProtected = false);

} // namespace valdrix::ops
