// Voir > Configuration: the decoded configuration of a gpasm-built sample,
// as the accessibility tree gives it to a screen reader, and a window that
// follows the image on show.

#include "appfixture.h"

#include "app/views/configwindow.h"
#include "image/hexloader.h"
#include "tests/support/gpasm.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <map>
#include <set>

namespace valdrix::test {
namespace {

// Every value the window shows, keyed by what the accessibility tree says
// it is (its description), as the tree gives it (its value, for a line or a
// combo box, else its name); hidden ones left out.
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
            values[description.toStdString()] =
                (node->text(QAccessible::Value).isEmpty() ? node->text(QAccessible::Name)
                                                          : node->text(QAccessible::Value))
                    .toStdString();
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return values;
}

// What settings.asm asks for, in the words of the window.
const std::map<std::string, std::string> kSettings{
    {"CONFIG1 (2007)", "04CE"},
    {"CONFIG2 (2008)", "3FFD"},
    {"Oscillateur (FOSC2:0)", "HS, quartz ou résonateur haute vitesse (FOSC = HS)"},
    {"Chien de garde (WDTEN)", "activé (WDTE = ON)"},
    {"Temporisation à la mise sous tension (PWRTEN)", "désactivée (PWRTE = OFF)"},
    {"Broche RA5/MCLR (MCLRE)", "E/S numérique RA5, MCLR relié à VDD à l'intérieur (MCLRE = OFF)"},
    {"Remise à zéro sur baisse de tension (BOREN)", "activée (BOREN = ON)"},
    {"Programmation basse tension (LVP)", "activée, RB3 sert de broche PGM (LVP = ON)"},
    {"Protection de l'EEPROM de données (CPD)", "protégée (CPD = ON)"},
    {"Protection en écriture de la flash (WRT1:0)", "0000-00FF protégé (WRT = 256)"},
    {"Débogueur intégré (DEBUG)", "activé, RB6 et RB7 réservés au débogueur (DEBUG = ON)"},
    {"Broche CCP1 (CCPMX)", "RB3 (CCPMX = RB3)"},
    {"Protection du code (CP)", "protégée, 0000-0FFF (CP = ON)"},
    {"Moniteur d'horloge de sécurité (FCMEN)", "activé (FCMEN = ON)"},
    {"Basculement horloge interne/externe (IESO)", "désactivé (IESO = OFF)"},
    {"Emplacement ID (2000)", "0004"},
    {"Emplacement ID (2001)", "000D"},
    {"Emplacement ID (2002)", "0002"},
    {"Emplacement ID (2003)", "000F"},
};

using ConfigWindowTest = MainWindowTest;

TEST_F(ConfigWindowTest, NothingToDecodeBeforeAFile) {
    window.onConfigEditor();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_EQ(window.configWindow(), nullptr);
}

TEST_F(ConfigWindowTest, DecodesEveryFieldOfTheSampleForAScreenReader) {
    open(VALDRIX_FIXTURES "/settings.hex");
    window.onConfigEditor();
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
    window.onConfigEditor();
    app::ConfigWindow* decoded = window.configWindow();
    ASSERT_NE(decoded, nullptr);
    open(VALDRIX_FIXTURES "/blink.hex");
    auto values = accessibleValues(decoded);
    EXPECT_EQ(values["Oscillateur (FOSC2:0)"],
              "INTRC, oscillateur interne, E/S sur RA6 et RA7 (FOSC = INTOSCIO)");
    EXPECT_EQ(values["Protection du code (CP)"], "non protégée (CP = OFF)");
    EXPECT_EQ(values["CONFIG2 (2008)"], "3FFC");
    EXPECT_EQ(values["Emplacement ID (2000)"] + values["Emplacement ID (2001)"] +
                  values["Emplacement ID (2002)"] + values["Emplacement ID (2003)"],
              "0001000A0002000B");

    // One word changed alone: 3F30 becomes 1F30.
    window.chipSession().setConfigChoice(ops::parseConfigChoices("CP=ON").front());
    EXPECT_EQ(accessibleValues(decoded)["Protection du code (CP)"],
              "protégée, 0000-0FFF (CP = ON)");

    // Closed and opened again: the same window, up to date.
    decoded->close();
    for (const ops::ConfigChoice& choice : ops::parseConfigChoices("CP=OFF,FOSC=INTOSCCLK"))
        window.chipSession().setConfigChoice(choice); // 3F31
    window.onConfigEditor();
    EXPECT_EQ(window.configWindow(), decoded);
    EXPECT_TRUE(decoded->isVisible());
    EXPECT_EQ(accessibleValues(decoded)["Oscillateur (FOSC2:0)"],
              "INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7 (FOSC = INTOSCCLK)");
}

// The configuration window of the image on show, opened.
app::ConfigWindow* openEditor(app::MainWindow& window) {
    window.onConfigEditor();
    app::ConfigWindow* editor = window.configWindow();
    EXPECT_NE(editor, nullptr);
    return editor;
}

// Picks `value` for `field` (gpasm's names) in the window, as from its list.
void choose(app::ConfigWindow* editor, const QString& field, const QString& value) {
    const chip::ConfigField* named = chip::fieldNamed(field.toStdString());
    ASSERT_NE(named, nullptr) << field.toStdString();
    const chip::FieldSetting* setting = chip::settingNamed(*named, value.toStdString());
    ASSERT_NE(setting, nullptr) << value.toStdString();
    QComboBox* box = editor->fieldBoxes()[std::size_t(named - chip::configFields().data())];
    ASSERT_TRUE(box->isEnabled());
    const auto index = int(setting - named->settings.data());
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Every cell of the three tables, one a line.
std::string cells(const app::ImageModels& tables) {
    QStringList out;
    for (const app::AreaTableModel* table : {&tables.prog, &tables.config, &tables.data})
        for (int row = 0; row < table->layout().rows; ++row)
            for (int column = 0; column < app::kColumns; ++column)
                out << table->cell(column, row);
    return out.join(QLatin1Char('\n')).toStdString();
}

// The same cells for a file, as a session that opened it shows them.
std::string cellsOf(const QString& hexFile) {
    session::ChipSession session;
    const app::ImageModels tables(session);
    session.openAsGiven(hexFile);
    return cells(tables);
}

// The fields chosen in the window, and those alone, change; what the tables
// then hold is what gpasm makes of the same CONFIG line.
TEST_F(ConfigWindowTest, EditorChangesExactlyTheChosenFieldsAsGpasmWould) {
    if (!haveGpasm())
        GTEST_SKIP() << "gpasm is not installed";
    const std::map<QString, QString> cases[] = {
        {{"FOSC", "HS"}},
        {{"WDTE", "ON"}, {"CP", "ON"}},
        {{"WRT", "256"}, {"CCPMX", "RB3"}, {"FCMEN", "ON"}, {"IESO", "ON"}},
        {{"FOSC", "EXTRCCLK"},
         {"LVP", "ON"},
         {"DEBUG", "ON"},
         {"MCLRE", "OFF"},
         {"BOREN", "OFF"},
         {"PWRTE", "OFF"},
         {"CPD", "ON"}},
        {{"FOSC", "INTOSCIO"}}, // as it was: nothing changes
    };
    editsAnswer = session::ChipSession::EditsAnswer::Discard; // each case opens the next file
    int n = 0;
    for (const auto& changes : cases) {
        SCOPED_TRACE(n);
        const QString name = QStringLiteral("case%1").arg(n++);
        const QString base = assembleConfig(folder.path(), name, kBlinkConfig);
        const QString expected =
            assembleConfig(folder.path(), name + "-expected", withChanges(kBlinkConfig, changes));
        open(base);
        app::ConfigWindow* editor = openEditor(window);
        ASSERT_TRUE(editor->isEditable());
        for (const auto& [field, value] : changes)
            choose(editor, field, value);
        EXPECT_EQ(cells(window.tables()), cellsOf(expected));
        const bool changed = cellsOf(base) != cellsOf(expected);
        EXPECT_EQ(window.headingLabel->text(),
                  "Fichier " + name + ".hex" + (changed ? " (modifié)" : ""));
    }
    EXPECT_EQ(recorder.messages, std::vector<Message>{});
}

// The ID locations take hexadecimal words of 14 bits; the Config ID view
// shows them at once; the device ID has no editor. A value the chip cannot
// keep is refused whole, with a message: no digit is ever dropped.
TEST_F(ConfigWindowTest, IdLocationsAreEditedAsHexadecimalWords) {
    open(VALDRIX_FIXTURES "/blink.hex");
    app::ConfigWindow* editor = openEditor(window);
    window.onConfigView();
    const QStringList before = QString::fromStdString(cells(window.tables())).split('\n');
    const QString refused = QStringLiteral(
        " ne tient pas dans l'emplacement ID 2003 : le circuit en garde 14 bits, de 0000 à "
        "3FFF. L'emplacement n'est pas changé.");
    const struct {
        int index;
        const char* typed;
        const char* word; // in the table after Enter
        const char* told; // the value named by the warning, or nothing
    } cases[] = {
        {1, "a3", "00A3", nullptr},  {3, "3ffe", "3FFE", nullptr},  {3, "4000", "3FFE", "4000"},
        {3, "FFFF", "3FFE", "FFFF"}, {3, "12345", "3FFE", "12345"}, {3, "0003FFF", "3FFF", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        recorder.messages.clear();
        QLineEdit* line = editor->idLines()[std::size_t(c.index)];
        line->selectAll();
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(line->text(), c.typed) << "every digit typed is kept";
        QTest::keyClick(line, Qt::Key_Return);
        const std::uint32_t address = 0x2000 + std::uint32_t(c.index);
        EXPECT_EQ(window.tables().config.word(address), c.word);
        EXPECT_EQ(window.configTable->model()->index(0, c.index + 1).data().toString(), c.word);
        EXPECT_EQ(line->text(), c.word);
        if (c.told)
            EXPECT_EQ(recorder.messages, std::vector{warning(c.told + refused)});
        else
            EXPECT_TRUE(recorder.messages.empty());
    }
    const QStringList after = QString::fromStdString(cells(window.tables())).split('\n');
    int differing = 0;
    for (qsizetype i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    EXPECT_EQ(differing, 2);
    EXPECT_EQ(window.headingLabel->text(), "Fichier blink.hex (modifié)");
    for (QWidget* value : editor->findChildren<QWidget*>())
        EXPECT_FALSE(value->accessibleDescription().contains("2006") && value->isEnabled() &&
                     !qobject_cast<QLabel*>(value))
            << "the device ID is never edited";
}

// Ctrl+Z and Ctrl+Maj+Z undo and redo one edit each, Revenir au fichier
// drops them all (and is undone in its turn); the Config ID table and the
// heading follow each step. The window keeps its size meanwhile, and its
// values draw no text cursor.
TEST_F(ConfigWindowTest, EditsAreUndoneRedoneAndRevertedAndTheTableFollows) {
    open(VALDRIX_FIXTURES "/blink.hex");
    app::ConfigWindow* editor = openEditor(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    window.onConfigView();
    const QSize size = editor->size();
    const auto config1 = [this] { return window.tables().config.word(0x2007); };
    const auto id1 = [this] { return window.tables().config.word(0x2001); };
    const auto tableId1 = [this] {
        return window.configTable->model()->index(0, 2).data().toString();
    };
    const QString file1 = config1();
    const QString fileId1 = id1();
    const QString heading = QStringLiteral("Fichier blink.hex");
    EXPECT_FALSE(editor->undoButton->isEnabled());
    EXPECT_FALSE(editor->revertButton->isEnabled());

    choose(editor, "WDTE", "ON");
    const QString watchdog = config1();
    ASSERT_NE(watchdog, file1);
    QLineEdit* line = editor->idLines()[1];
    line->selectAll();
    QTest::keyClicks(line, "1234");
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(id1(), "1234");
    EXPECT_EQ(editor->size(), size) << "the window keeps its size";

    // The keys, with the focus on a field as after a choice.
    editor->fieldBoxes().front()->setFocus();
    const auto press = [&](QKeyCombination keys) {
        QTest::keyClick(editor->fieldBoxes().front(), keys.key(), keys.keyboardModifiers());
    };
    const struct {
        const char* what;
        std::function<void()> step;
        QString config1;
        QString id1;
        bool modified;
        bool canUndo, canRedo, canRevert;
    } steps[] = {
        {"Ctrl+Z", [&] { press(Qt::CTRL | Qt::Key_Z); }, watchdog, fileId1, true, true, true, true},
        {"Ctrl+Z again", [&] { press(Qt::CTRL | Qt::Key_Z); }, file1, fileId1, false, false, true,
         false},
        {"Ctrl+Maj+Z", [&] { press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }, watchdog, fileId1, true,
         true, true, true},
        {"Refaire", [&] { editor->redoButton->click(); }, watchdog, "1234", true, true, false,
         true},
        {"Revenir au fichier", [&] { editor->revertButton->click(); }, file1, fileId1, false, true,
         false, false},
        {"Défaire the revert", [&] { editor->undoButton->click(); }, watchdog, "1234", true, true,
         true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.step();
        EXPECT_EQ(config1(), step.config1);
        EXPECT_EQ(id1(), step.id1);
        EXPECT_EQ(tableId1(), step.id1) << "the Config ID table follows";
        EXPECT_EQ(editor->idLines()[1]->text(), step.id1);
        EXPECT_EQ(window.headingLabel->text(), step.modified ? heading + " (modifié)" : heading);
        EXPECT_EQ(editor->undoButton->isEnabled(), step.canUndo);
        EXPECT_EQ(editor->redoButton->isEnabled(), step.canRedo);
        EXPECT_EQ(editor->revertButton->isEnabled(), step.canRevert);
        EXPECT_EQ(editor->size(), size);
    }
    for (QLabel* value : editor->findChildren<QLabel*>())
        EXPECT_FALSE(value->textInteractionFlags() & Qt::TextSelectableByKeyboard)
            << value->text().toStdString() << ": no text cursor in a value that cannot change";
}

// The window opens over the main window (centred on it, as far as the
// screen lets it), and its value columns line up from one group to the next.
TEST_F(ConfigWindowTest, OpensOverTheMainWindowWithItsValuesInOneColumn) {
    window.move(40, 30);
    open(VALDRIX_FIXTURES "/blink.hex");
    app::ConfigWindow* editor = openEditor(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    QRect expected(QPoint(), editor->frameGeometry().size());
    expected.moveCenter(window.frameGeometry().center());
    const QRect screen = window.screen()->availableGeometry();
    expected.moveRight(std::min(expected.right(), screen.right()));
    expected.moveBottom(std::min(expected.bottom(), screen.bottom()));
    expected.moveLeft(std::max(expected.left(), screen.left()));
    expected.moveTop(std::max(expected.top(), screen.top()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return editor->frameGeometry().topLeft() == expected.topLeft();
    })) << editor->frameGeometry().x()
        << "," << editor->frameGeometry().y() << " for " << expected.x() << "," << expected.y();
    std::set<int> lefts;
    for (QWidget* value : editor->findChildren<QWidget*>())
        if (!value->accessibleDescription().isEmpty() && value->isVisible() &&
            !value->accessibleDescription().startsWith("Emplacement ID (200"))
            lefts.insert(value->mapTo(editor, QPoint()).x());
    lefts.insert(editor->idLines().front()->mapTo(editor, QPoint()).x());
    EXPECT_EQ(lefts.size(), 1u);
}

} // namespace
} // namespace valdrix::test
