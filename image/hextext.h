#pragma once

// Hexadecimal text of the image's numbers: how a user's text (a HEX file's
// fields, an ID word typed on the command line, an address typed in a box)
// is read, and how a word or an address is written for the eye.

#include <QString>

#include <cstdint>
#include <optional>

namespace valdrix::image {

// chip::kBlankWord as a table shows it.
inline constexpr const char* kBlankWordText = "3FFF";

// The value of one hexadecimal digit of either case; nullopt for any other
// character.
constexpr std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return std::uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return std::uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return std::uint8_t(c - 'a' + 10);
    return std::nullopt;
}

// Value of a text that must be a hexadecimal number: one to eight hexadecimal
// digits of either case and nothing else. Anything else throws
// ConversionError "'$<text>' n'est pas une valeur entière correcte".
std::uint32_t hexValue(const QString& text);
// "'$<text>' n'est pas une valeur entière correcte": a text that is not a
// number, or not one that fits where it goes.
QString notAnIntegerText(const QString& text);

// Upper-case hexadecimal, zero-padded to at least four digits.
QString hex4(std::uint32_t value);

} // namespace valdrix::image
