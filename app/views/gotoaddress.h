#pragma once

// Voir > Aller à l'adresse…: the word address typed by the user, and the
// cell of the tables that shows that word.

#include <QString>

#include <optional>

class QWidget;

namespace valdrix::app {

// A cell of one of the three tables.
struct WordCell {
    int area;   // 0 program memory, 1 configuration, 2 EEPROM (chip::kAreas)
    int row;    // from the table's first row
    int column; // 1 to 8: column 0 holds the row's address
    bool operator==(const WordCell&) const = default;
};

// The cell of a word address written as the tables write them, in
// hexadecimal: "123", "0123", "0x0123", "$123" or "123h". Nothing for a
// text that is not one, or an address outside the chip's areas.
std::optional<WordCell> cellOfWordAddress(const QString& typed);

// What the window says of a text that is no word address of the chip.
QString notAWordAddressText(const QString& typed);

// The question itself; nothing when cancelled.
std::optional<QString> askWordAddress(QWidget* parent);

} // namespace valdrix::app
