#pragma once

// The HEX file --read writes. Whether it can be written is found out before
// the chip is read, not after a whole read; and a file that did not exist
// when the read began is created when the read is saved, never taken over if
// it appeared meanwhile: only --force replaces a file.

#include "image/chipimage.h"

#include <QString>

namespace valdrix::cli {

// Throws FileError with a French text when `path` exists (without
// `replace`), is a folder, a FIFO or a device, lies in a folder that does
// not exist or cannot be written, has a name the system refuses, or when
// the disk has no room for a HEX file of the whole chip.
void checkOutputFile(const QString& path, bool replace);

// Writes the image as HEX: with `replace` over the file through a temporary
// one (image::saveHexFile), else as a new file that is created here and
// nowhere else. Throws FileError.
void saveOutputFile(const QString& path, const image::ChipImage& tables, bool replace);

} // namespace valdrix::cli
