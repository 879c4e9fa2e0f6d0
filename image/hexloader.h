#pragma once

// Intel HEX loader for the PIC 16F88: places the words of an INHX8M or INHX32
// file into the image tables by address.

#include "image/imagetables.h"

#include <QByteArray>
#include <QString>

namespace valdrix::image {

// Loads HEX text (already in memory) into the tables, which the caller has
// blanked. CR, LF and CR LF end a line, a Ctrl-Z ends the text, blank lines
// count as lines but hold nothing. Only data records place words, each at its
// own word address (byte address / 2); the end-of-file record ends the load;
// after an extended address record with a non-zero upper address, data lies
// outside the chip and is skipped. Every record is checked (start code,
// characters, length, checksum) before it is used. Throws ConversionError for
// a count or address field that is not hexadecimal (or a text without any
// record), FileError "Ligne N : ..." for any other bad record; the records
// before it stay placed.
void loadHexText(const QByteArray& text, ImageTables& tables);

// Opens and loads a file. Input/output errors are thrown as FileError with
// the French texts ("Fichier introuvable", ...).
void loadHexFile(const QString& path, ImageTables& tables);

} // namespace valdrix::image
