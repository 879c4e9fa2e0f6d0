#pragma once

// What a chip command ends with, as the window's message box and the
// command-line mode tell it: the same French texts in both.

#include "ops/operations.h"

#include <QString>

#include <optional>

namespace valdrix::ops {

struct Message {
    enum class Kind { Information, Warning };
    Kind kind;
    QString text;
};

// "Programmation réussie", "Pas de réponse du programmateur" or
// "Erreur de programmation à l'adresse XXXX", all three information boxes.
Message programOutcome(const ProgramPassResult& result);

// The data EEPROM words the image carries: those that are not blank (the
// loader writes only the words a file gives; a read-back leaves them all
// blank, the programmer cannot read them).
int eepromBytesCarried(const image::ChipImage& tables);
// "Les N octets de l'EEPROM de données n'ont pas été écrits : ..." when the image
// carries any: the programmer has no command to write the data EEPROM.
std::optional<QString> eepromNotWritten(const image::ChipImage& tables);
// `text`, with the line of eepromNotWritten() below it when there is one:
// the message of a programming that went through (verified or not).
QString withEepromNotWritten(const QString& text, const image::ChipImage& tables);
// "Chip effacé" or "Impossible d'effacer le chip".
Message eraseOutcome(bool erased);
// A complete read-back of a chip whose program memory is protected: CP set
// in the CONFIG1 read, and every program word read as 0000, as the chip
// answers then. An image of zeros where no chip answered is not one.
bool readBackProtected(const image::ChipImage& readBack);

// "Lecture complète" or "Pas de réponse du programmateur"; with
// `programProtected`, a second line says that the program memory read is
// not the chip's program.
Message readOutcome(bool complete, bool programProtected = false);
// What the image holds after a read-back that ended early: "LECTURE
// INCOMPLÈTE : 100 blocs sur 514".
QString incompleteReadHeading(int blocksRead);
// "0 bloc sur 514", "100 blocs sur 514".
QString blocksOutOfReadBack(int blocksRead);

} // namespace valdrix::ops
