// Voir > Configuration: the decoded configuration of a gpasm-built sample,
// as the accessibility tree gives it to a screen reader, and a window that
// follows the image on show.

#include "appfixture.h"

#include "app/configwindow.h"

#include <QAccessible>
#include <QLabel>

#include <map>

namespace valdrix::test {
namespace {

// Every value the window shows, keyed by what the accessibility tree says
// it is (its description), as the tree names it; hidden ones left out.
std::map<std::string, std::string> accessibleValues(QWidget* window) {
    std::map<std::string, std::string> values;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        const QString description = node->text(QAccessible::Description);
        if (!description.isEmpty() && !node->state().invisible)
            values[description.toStdString()] = node->text(QAccessible::Name).toStdString();
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return values;
}

// What settings.asm asks for, in the words of the window.
const std::map<std::string, std::string> kSettings{
    {"CONFIG1 (2007)", "04CE"},
    {"CONFIG2 (2008)", "3FFD"},
    {"Oscillateur (FOSC2:0)", "HS, quartz ou résonateur haute vitesse"},
    {"Chien de garde (WDTEN)", "activé"},
    {"Temporisation à la mise sous tension (PWRTEN)", "désactivée"},
    {"Broche RA5/MCLR (MCLRE)", "E/S numérique RA5, MCLR relié à VDD à l'intérieur"},
    {"Remise à zéro sur baisse de tension (BOREN)", "activée"},
    {"Programmation basse tension (LVP)", "activée, RB3 sert de broche PGM"},
    {"Protection de l'EEPROM de données (CPD)", "protégée"},
    {"Protection en écriture de la flash (WRT1:0)", "0000-00FF protégé"},
    {"Débogueur intégré (DEBUG)", "activé, RB6 et RB7 réservés au débogueur"},
    {"Broche CCP1 (CCPMX)", "RB3"},
    {"Protection du code (CP)", "protégée, 0000-0FFF"},
    {"Moniteur d'horloge de sécurité (FCMEN)", "activé"},
    {"Basculement horloge interne/externe (IESO)", "désactivé"},
    {"Emplacements ID (2000-2003)", "0004 000D 0002 000F"},
};

using ConfigWindowTest = MainWindowTest;

TEST_F(ConfigWindowTest, NothingToDecodeBeforeAFile) {
    window.Configuration1Click();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_EQ(window.configWindow(), nullptr);
}

TEST_F(ConfigWindowTest, DecodesEveryFieldOfTheSampleForAScreenReader) {
    open(VALDRIX_FIXTURES "/settings.hex");
    window.Configuration1Click();
    app::ConfigWindow* decoded = window.configWindow();
    ASSERT_NE(decoded, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(decoded));
    EXPECT_FALSE(decoded->isModal());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(accessibleValues(decoded), kSettings);

    // A file has no device ID: its row is hidden, so not in the map.
    EXPECT_FALSE(decoded->isReadBack());
    // Every value is reached from the keyboard.
    for (QLabel* label : decoded->findChildren<QLabel*>()) {
        if (!label->accessibleDescription().isEmpty()) {
            EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
        }
    }
}

TEST_F(ConfigWindowTest, FollowsTheImageOnShow) {
    open(VALDRIX_FIXTURES "/settings.hex");
    window.Configuration1Click();
    app::ConfigWindow* decoded = window.configWindow();
    ASSERT_NE(decoded, nullptr);
    open(VALDRIX_FIXTURES "/blink.hex");
    auto values = accessibleValues(decoded);
    EXPECT_EQ(values["Oscillateur (FOSC2:0)"], "INTRC, oscillateur interne, E/S sur RA6 et RA7");
    EXPECT_EQ(values["Protection du code (CP)"], "non protégée");
    EXPECT_EQ(values["CONFIG2 (2008)"], "3FFC");
    EXPECT_EQ(values["Emplacements ID (2000-2003)"], "0001 000A 0002 000B");

    // One cell changed alone, as a read-back fills them.
    window.tables().config.setCell(8, 0, "1F30");
    EXPECT_EQ(accessibleValues(decoded)["Protection du code (CP)"], "protégée, 0000-0FFF");

    // Closed and opened again: the same window, up to date.
    decoded->close();
    window.tables().config.setCell(8, 0, "3F31");
    window.Configuration1Click();
    EXPECT_EQ(window.configWindow(), decoded);
    EXPECT_TRUE(decoded->isVisible());
    EXPECT_EQ(accessibleValues(decoded)["Oscillateur (FOSC2:0)"],
              "INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7");
}

} // namespace
} // namespace valdrix::test
