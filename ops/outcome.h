#pragma once

// What a chip command ends with, as the window's message box and the
// command-line mode tell it: the same French texts in both.

#include "ops/operations.h"

#include <QString>

#include <optional>

namespace valdrix::ops {

struct Outcome {
    enum class Kind { Information, Warning };
    Kind kind;
    QString text;
};

// "Programmation réussie", "Pas de réponse du programmateur" or
// "Erreur de programmation à l'adresse XXXX".
Outcome programOutcome(const ProgramResult& result);
// The same for the image in `tables`: after a programming acknowledged in
// full, an image that carries data EEPROM gets the line of
// eepromNotWritten() below the message.
Outcome programOutcome(const ProgramResult& result, const image::ImageTables& tables);

// The data EEPROM words the image carries: those that are not blank (the
// loader writes only the words a file gives; a read-back leaves them all
// blank, the programmer cannot read them).
int eepromBytesCarried(const image::ImageTables& tables);
// "Les N octets de l'EEPROM de données n'ont pas été écrits : ..." when the image
// carries any: the programmer has no command to write the data EEPROM.
std::optional<QString> eepromNotWritten(const image::ImageTables& tables);
// `text`, with the line of eepromNotWritten() below it when there is one:
// the message of a programming that went through (verified or not).
QString withEepromNotWritten(const QString& text, const image::ImageTables& tables);
// "Chip effacé" or "Impossible d'effacer le chip".
Outcome eraseOutcome(bool erased);
// "Lecture complète" or "Pas de réponse du programmateur".
Outcome readOutcome(bool complete);
// What the tables hold after a read-back that ended early: "LECTURE
// INCOMPLETE : 100 blocs sur 514".
QString incompleteReadHeading(int blocksRead);
// "0 bloc sur 514", "100 blocs sur 514".
QString blocksOutOfReadBack(int blocksRead);

} // namespace valdrix::ops
