#pragma once

// The main window with the programmer simulator on its serial port.

#include "chip/pic16f88.h"
#include "sim/simulator.h"
#include "tests/app/appfixture.h"
#include "tests/support/commandletters.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>

#include <string>

namespace valdrix::test {

// The words as the chip keeps them: 14 bits each.
inline std::vector<std::uint16_t> masked(std::vector<std::uint16_t> words) {
    for (auto& word : words)
        word &= 0x3FFF;
    return words;
}

// A word the chip can hold at configuration index `index`: 14 bits, and in
// CONFIG2 (2008) the bits 13-2 that read as 1 (written out here, not taken
// from chip/, which the tests check).
inline std::uint16_t configWord(int index, int value) {
    constexpr int kConfig2Index = 8;
    const int readAsOne = index == kConfig2Index ? 0x3FFC : 0;
    return std::uint16_t((value | readAsOne) & 0x3FFF);
}

// The line "Tout" adds below its success for blink.hex, whose 12 bytes of
// data EEPROM ("Valdrix", 0 and four more) the programmer cannot write.
inline const QString kBlinkEepromNotWritten =
    QStringLiteral("\nLes 12 octets de l'EEPROM de données n'ont pas été écrits : le "
                   "programmateur n'a pas de commande pour l'EEPROM.");

inline Message information(const QString& text) {
    return {app::MessageKind::Information, text, QStringLiteral("Information")};
}

class ProgrammerTest : public MainWindowTest {
protected:
    void SetUp() override {
        window.setPortName(QString::fromStdString(sim.devicePath()));
        sim.start();
    }

    // The letters the programmer received, one per command.
    std::string letters() const { return commandLetters(sim.commands()); }

    // The words a table shows, as numbers: eight a row.
    static std::vector<std::uint16_t> words(const app::AreaTableModel& table) {
        std::vector<std::uint16_t> out;
        for (int row = 0; row < table.layout().rows; ++row)
            for (int column = 1; column <= chip::kWordsPerRow; ++column)
                out.push_back(std::uint16_t(image::hexValue(table.cell(column, row))));
        return out;
    }

    QString fixture(const char* name) const {
        return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
    }

    sim::Simulator sim;
};

} // namespace valdrix::test
