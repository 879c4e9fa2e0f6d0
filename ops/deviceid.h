#pragma once

// What the device ID read back at 2006 tells of the chip in the socket, in
// French, for both front ends.

#include "image/chipimage.h"
#include "image/hextext.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace valdrix::ops {

// The device ID word of a read-back image.
std::uint16_t deviceIdOf(const image::ChipImage& tables);

// One line for a display: "0764 : PIC16F88, révision 4", "3FFF : aucun
// circuit n'a répondu", ...
QString deviceIdText(std::uint32_t word);

// 0000 or 3FFF: no chip drove the data line, so the words read are not a
// chip's.
bool noChipAnswered(std::uint32_t word);

// A chip a command may call its own: a PIC16F88, or its sibling the
// PIC16F87 (told with a warning). No chip, or an unknown one, ends the
// command as a failure, whatever its words said.
bool deviceAccepted(std::uint32_t word);

// The warning to show after a complete read-back or verification, or
// nothing when the chip is a PIC16F88.
std::optional<QString> deviceWarning(std::uint32_t word);

} // namespace valdrix::ops
