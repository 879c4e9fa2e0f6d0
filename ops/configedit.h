#pragma once

// Changes to the configuration area of the image, the same for the window's
// configuration editor and the command line's --config and --id: a field of
// CONFIG1 or CONFIG2 set to one of its settings, named as gpasm's CONFIG
// directive names them (FOSC=HS), and the four ID locations. Each change
// writes the word's cell of the configuration table and nothing else.

#include "chip/pic16f88.h"
#include "common/error.h"
#include "image/chipimage.h"
#include "image/hextext.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace valdrix::ops {

// A FIELD=VALUE or an ID word that names nothing of this chip.
class ConfigNameError : public Error {
public:
    using Error::Error;
};

// One field set to one of its settings (both from chip::configFields()).
struct ConfigChoice {
    const chip::ConfigField* field;
    const chip::FieldSetting* setting;

    bool operator==(const ConfigChoice&) const = default;
};

// "FOSC=INTOSCIO,WDTE=ON": the settings named, in their order. A field or
// value of another name throws ConfigNameError, which lists the valid ones.
std::vector<ConfigChoice> parseConfigChoices(const QString& text);

using IdWords = std::array<std::uint16_t, chip::kIdLocationCount>;
// "1,A,2,B": the four ID words, hexadecimal, 0 to 3FFF; else ConfigNameError.
IdWords parseIdWords(const QString& text);

// Writes the setting into its configuration word, the word's other bits as
// the image had them.
void applyConfigChoice(image::ImageArea& config, const ConfigChoice& choice);
// Writes ID location `index` (0 to 3).
void setIdWord(image::ImageArea& config, int index, std::uint16_t word);
void setIdWords(image::ImageArea& config, const IdWords& words);

// What programming the image would do to the chip when it sets code
// protection (CP) or data protection (CPD): the chip can no longer be read
// back or verified, and only an erase clears it. Nothing without either.
std::optional<QString> protectionWarning(const image::ImageArea& config);

} // namespace valdrix::ops
