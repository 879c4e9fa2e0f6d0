#pragma once

// Intel HEX writer for the PIC 16F88: the image as gpasm or MPLAB write it
// for this chip (INHX32), so that the loader, the programmer's own tools and
// srec_cat all read it back as the same words.

#include "image/chipimage.h"

#include <QByteArray>
#include <QString>

namespace valdrix::image {

// The HEX text of the image: the extended linear address record
// ":020000040000FA", one 16-byte data record for every row of eight
// words that is not blank (some word other than 3FFF), at byte address =
// word address x 2, each word low byte first, then ":00000001FF". Upper-case
// digits, a line feed after every record.
QByteArray hexText(const ChipImage& tables);

// Writes hexText() to `path` through a temporary file that replaces the old
// one only once it is complete: a failed write leaves an existing file as it
// was. Throws FileError "Impossible d'enregistrer <path> : <reason>" in French.
void saveHexFile(const QString& path, const ChipImage& tables);

} // namespace valdrix::image
