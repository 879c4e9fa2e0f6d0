#pragma once

// Intel HEX loader for the PIC 16F88: places the words of an INHX8M or INHX32
// file into the image tables by address.

#include "image/imagetables.h"

#include <QByteArray>
#include <QString>

namespace valdrix::image {

// Loads HEX text (already in memory) into the tables, which the caller has
// blanked. Throws ConversionError or FileError at the first bad record; the
// records before it stay placed.
void loadHexText(const QByteArray& text, ImageTables& tables);

// Opens and loads a file. Input/output errors are thrown as FileError with
// the French texts ("Fichier introuvable", ...).
void loadHexFile(const QString& path, ImageTables& tables);

} // namespace valdrix::image
