// The main window: start-up state, menu, Fichier > Ouvrir, the memory views
// and the close rule.

#include "appfixture.h"

#include "app/dialogs/questions.h"
#include "app/menus/accesskeys.h"
#include "app/views/sidescrollbar.h"
#include "common/error.h"
#include "common/eventpump.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <map>
#include <set>

namespace valdrix::test {
namespace {

using app::MessageKind;

// Row 0 of program memory, then the end-of-file record.
const QByteArray kSmallHex = ":100000008A0100308A0008000000000000000000A3\r\n"
                             ":02400E00723FFF\r\n"
                             ":00000001FF\r\n";

std::vector<QLabel*> headings(app::MainWindow& w) {
    std::vector<QLabel*> out{w.addressHeading};
    out.insert(out.end(), w.wordHeadings.begin(), w.wordHeadings.end());
    return out;
}

std::vector<QTableView*> tables(app::MainWindow& w) {
    return {w.programMemoryTable, w.configTable, w.dataTable};
}

QStringList rowOf(const app::AreaTableModel& table, int row) {
    QStringList cells;
    for (int column = 0; column < app::kColumns; ++column)
        cells << table.cell(column, row);
    return cells;
}

const QStringList kLoadedRow0{"0000", "018A", "3000", "008A", "0008",
                              "0000", "0000", "0000", "0000"};

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, OnlyTheMenuShows) {
    EXPECT_EQ(window.windowTitle(), "Valdrix");
    EXPECT_TRUE(window.menuBar()->isVisible());
    // The original form's area, which a wider window centres, holds them all.
    const auto areas =
        window.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(areas.size(), 1);
    const auto widgets = areas[0]->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // 12 labels (the serial number's too), 3 tables, the scroll bars beside
    // two of them, the progress bar
    EXPECT_EQ(widgets.size(), 18);
    for (QWidget* widget : widgets)
        EXPECT_TRUE(widget->isHidden()) << widget->metaObject()->className();
    EXPECT_FALSE(window.isProgrammable());
    EXPECT_EQ(window.portName(), "COM1");
    EXPECT_FALSE(window.serialLink().isOpen());
}

TEST_F(StartUpTest, OuterSizeAndCentredPlace) {
    // The frame included (offscreen draws a thin one; a bare X server none),
    // and the status bar below the original's window.
    EXPECT_EQ(window.frameGeometry().size(),
              QSize(479, 463 + window.statusBar()->sizeHint().height()));
    EXPECT_EQ(window.statusBar()->y(), window.centralWidget()->geometry().bottom() + 1);
    const QPoint offCentre =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1);
}

TEST_F(StartUpTest, WidgetsAtTheirPlacesBelowTheMenu) {
    EXPECT_EQ(window.centralWidget()->y(), window.menuBar()->height());
    const std::pair<QWidget*, QRect> places[] = {
        {window.programMemoryTable, {16, 24, 433, 324}},
        {window.configTable, {48, 184, 430, 33}},
        {window.dataTable, {48, 144, 433, 36}},
        {window.progressBar, {139, 392, 190, 16}},
    };
    for (const auto& [widget, place] : places)
        EXPECT_EQ(widget->geometry(), place);
    const auto heads = headings(window);
    EXPECT_EQ(heads[0]->pos(), QPoint(20, 8));
    for (int word = 1; word <= 8; ++word) {
        EXPECT_EQ(heads[std::size_t(word)]->pos(), QPoint(72 + 48 * (word - 1), 8));
        EXPECT_EQ(heads[std::size_t(word)]->text(), QString("Data %1").arg(word));
    }
    EXPECT_EQ(window.headingLabel->pos(), QPoint(16, 352));
    EXPECT_EQ(window.statusLabel->pos(), QPoint(140, 376));
}

// The texts as shown (the access key's mark aside), each with its own access
// key in its menu; shortcuts beside the items that have one.
TEST_F(StartUpTest, MenuTextsAccessKeysAndShortcuts) {
    const std::vector<std::pair<QString, QStringList>> expected{
        {"Fichier", {"Ouvrir", "Enregistrer sous…", "Fichiers récents", "", "Quitter"}},
        {"Programmer",
         {"Tout", "Effacer", "Lire", "Vérifier", "Vérifier l'effacement",
          "Vérifier après programmation", "Vérifier avant protection", "", "Numéro de série…",
          "Programmer le suivant", "Journal des circuits…", "", "Port"}},
        {"Voir",
         {"Config ID", "Data", "Programme", "Configuration", "Aller à l'adresse…", "Désassemblage",
          "Différences", "Octets EEPROM"}},
        {"Aide", {"A propos"}},
    };
    const std::map<QAction*, QKeySequence> shortcuts{
        {window.openAction, QKeySequence("Ctrl+O")},
        {window.saveAsAction, QKeySequence("Ctrl+S")},
        {window.quitAction, QKeySequence("Ctrl+Q")},
        {window.programAction, QKeySequence("Ctrl+T")},
        {window.eraseAction, QKeySequence("Ctrl+E")},
        {window.readAction, QKeySequence("Ctrl+L")},
        {window.verifyAction, QKeySequence("Ctrl+Shift+V")},
        {window.programNextAction, QKeySequence("Ctrl+Shift+T")},
        {window.goToAddressAction, QKeySequence("Ctrl+G")},
        {window.aboutAction, QKeySequence("F1")},
    };
    std::set<QKeySequence> barKeys;
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), qsizetype(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        QAction* title = titles[qsizetype(m)];
        EXPECT_EQ(app::shownMenuText(title->text()), expected[m].first);
        EXPECT_TRUE(barKeys.insert(QKeySequence::mnemonic(title->text())).second);
        QStringList items;
        std::set<QKeySequence> itemKeys;
        for (QAction* item : title->menu()->actions()) {
            items << app::shownMenuText(item->text());
            const auto shortcut = shortcuts.find(item);
            EXPECT_EQ(item->shortcut(),
                      shortcut == shortcuts.end() ? QKeySequence() : shortcut->second)
                << item->text().toStdString();
            if (item->isSeparator())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(key.isEmpty()) << item->text().toStdString();
            EXPECT_TRUE(itemKeys.insert(key).second) << item->text().toStdString();
        }
        EXPECT_EQ(items, expected[m].second);
    }
    // Something that gives the items other access keys behind the
    // program's back (as a desktop's accelerator manager would) is undone.
    window.openAction->setText("O&uvrir");
    window.fileMenu->setTitle("Fic&hier");
    EXPECT_EQ(window.openAction->text(), "&Ouvrir");
    EXPECT_EQ(window.fileMenu->title(), "&Fichier");
}

TEST_F(StartUpTest, TablesShowFixedCellsWithoutHeadings) {
    for (QTableView* table : tables(window)) {
        EXPECT_FALSE(table->horizontalHeader()->isVisibleTo(table));
        EXPECT_FALSE(table->verticalHeader()->isVisibleTo(table));
        EXPECT_EQ(table->columnWidth(0), 48);
        EXPECT_EQ(table->rowHeight(0), 17);
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(table->frameShape(), QFrame::NoFrame);
    }
}

using OpenFileTest = MainWindowTest;

// The file's label, and a second line that says it was refused.
const QString kRefusedLabel =
    QStringLiteral("Fichier bad.hex\nFichier refusé : il n'est ni programmé ni enregistré");

TEST_F(OpenFileTest, LoadsTheChosenFileIntoTheProgramView) {
    const QString path = writeFile("small.hex", kSmallHex);
    open(path);

    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.fileName(), path);
    EXPECT_EQ(window.headingLabel->text(), "Fichier small.hex");
    EXPECT_FALSE(window.headingLabel->isHidden());
    EXPECT_EQ(window.headingLabel->size(), window.headingLabel->sizeHint());
    EXPECT_EQ(window.windowTitle(), "Valdrix mémoire programme");
    for (QLabel* heading : headings(window))
        EXPECT_FALSE(heading->isHidden());
    EXPECT_FALSE(window.programMemoryTable->isHidden());
    EXPECT_EQ(rowOf(window.tables().prog, 0), kLoadedRow0);
    EXPECT_EQ(window.tables().config.cell(8, 0), "3F72");
}

TEST_F(OpenFileTest, TheDialogStartsFromTheFileChosenBefore) {
    const QString first = writeFile("first.hex", kSmallHex);
    open(first);
    QString offered = "not asked";
    window.setFileChooser([&](QWidget*, const QString& previous) {
        offered = previous;
        return std::optional<QString>();
    });
    window.onOpen();
    EXPECT_EQ(offered, first);
}

TEST_F(OpenFileTest, BadFileShowsTheErrorKeepsTheLinesBeforeAndRefusesProgramming) {
    const std::pair<QByteArray, QString> cases[] = {
        {":100000008A0100308A0008000000000000000000A3\r\n:zz\r\n",
         "Ligne 2 : '$zz' n'est pas une valeur entière correcte."},
        {":100000008A0100308A0008000000000000000000A3\r\nzz\r\n",
         "Ligne 2 : '$z' n'est pas une valeur entière correcte."},
        // A NUL is shown, not taken for the end of the text.
        {QByteArray(":100000008A0100308A0008000000000000000000A3\r\n:\0\r\n", 49),
         "Ligne 2 : '$\u2400' n'est pas une valeur entière correcte."},
    };
    for (const auto& [contents, error] : cases) {
        recorder.messages.clear();
        const QString path = writeFile("bad.hex", contents);
        open(path);

        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.messages[0].text, error + "\nLe fichier " + path + " est refusé.");
        EXPECT_FALSE(window.isProgrammable());
        EXPECT_EQ(window.headingLabel->text(), kRefusedLabel);
        EXPECT_EQ(rowOf(window.tables().prog, 0), kLoadedRow0);

        recorder.messages.clear();
        window.onProgram();
        EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    }
}

// A file name is text, never markup: "x<b>y<br>z.hex" is shown as it is, on
// one line, in the label and in the message box that names it.
TEST_F(OpenFileTest, FileNamesAreShownAsTheyAre) {
    const QString name = QStringLiteral("x<b>y<br>z&amp;.hex");
    open(writeFile(name, kSmallHex.chopped(QByteArray(":00000001FF\r\n").size())));
    const QFontMetrics metrics(window.headingLabel->font());
    EXPECT_EQ(window.headingLabel->text(), "Fichier " + name);
    EXPECT_GE(window.headingLabel->width(), metrics.horizontalAdvance("Fichier " + name));
    EXPECT_LT(window.headingLabel->height(), 2 * metrics.height());

    // The warning of the missing end record, in the real box.
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString warningText = recorder.messages[0].text;
    ASSERT_TRUE(warningText.contains(name));
    QString shownText;
    Qt::TextFormat shownAs = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        shownText = label->text();
        shownAs = label->textFormat();
        box->accept();
    });
    app::showMessageBox(MessageKind::Warning, warningText, QString());
    EXPECT_EQ(shownText, warningText);
    EXPECT_EQ(shownAs, Qt::PlainText);
}

// A file that cannot be opened (a name typed for a file that is not there,
// a folder) is named by the error and replaces nothing: neither no image
// nor the image on show.
TEST_F(OpenFileTest, AFileThatCannotBeOpenedLeavesTheWindowAsItWas) {
    const auto error = [this](const QString& name) {
        return "Fichier introuvable.\nLe fichier " + folder.filePath(name) +
               " n'a pas pu être ouvert : l'image affichée ne change pas.";
    };
    open(folder.filePath("absent.hex"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, error("absent.hex"));
    EXPECT_TRUE(window.headingLabel->isHidden());
    EXPECT_TRUE(window.programMemoryTable->isHidden());
    EXPECT_FALSE(window.chipSession().hasImage());

    const QString small = writeFile("small.hex", kSmallHex);
    open(small);
    recorder.messages.clear();
    open(folder.filePath("gone.hex"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, error("gone.hex"));
    EXPECT_EQ(window.headingLabel->text(), "Fichier small.hex");
    EXPECT_EQ(rowOf(window.tables().prog, 0), kLoadedRow0);
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.fileName(), small);
}

TEST_F(OpenFileTest, FileWithoutEndRecordLoadsWithAWarning) {
    const QByteArray records = kSmallHex.chopped(QByteArray(":00000001FF\r\n").size());
    open(writeFile("cut.hex", records));

    EXPECT_EQ(recorder.messages,
              std::vector{warning("Le fichier cut.hex n'a pas d'enregistrement de fin : il est "
                                  "peut-être incomplet")});
    EXPECT_EQ(window.headingLabel->text(), "Fichier cut.hex");
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(rowOf(window.tables().prog, 0), kLoadedRow0);
    EXPECT_EQ(window.tables().config.cell(8, 0), "3F72");

    // With its end record the same file loads without a word.
    recorder.messages.clear();
    open(writeFile("whole.hex", kSmallHex));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(window.headingLabel->text(), "Fichier whole.hex");
}

// Two files joined with cat: the first loads, and the warning names the line
// where the text after its end record starts.
TEST_F(OpenFileTest, TextAfterTheEndRecordIsToldWithItsLine) {
    open(writeFile("joined.hex", kSmallHex + kSmallHex));
    const qsizetype lines = kSmallHex.count('\n');
    EXPECT_EQ(recorder.messages,
              std::vector{warning(QStringLiteral("Le fichier joined.hex continue après son "
                                                 "enregistrement de fin, à la ligne %1 : la suite "
                                                 "n'est pas chargée. Deux fichiers ont-ils été "
                                                 "mis bout à bout ?")
                                      .arg(lines + 1))});
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(rowOf(window.tables().prog, 0), kLoadedRow0);
}

// A file made for a bigger chip loads what is the 16F88's, and says that the
// rest will not reach the chip.
TEST_F(OpenFileTest, DataOutsideTheChipIsToldNotSilentlyDropped) {
    open(writeFile("big.hex", ":02000000AAAAAA\n:042000001122334432\n:00000001FF\n"));
    EXPECT_EQ(recorder.messages,
              std::vector{warning("Le fichier big.hex contient 4 octets de données hors de la "
                                  "mémoire du PIC 16F88 : ils ne seront pas programmés. Ce "
                                  "fichier est-il fait pour ce circuit ?")});
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.tables().prog.cell(1, 0), "AAAA");
}

// Hand-made files (tests/fixtures): records at odd addresses and of odd
// counts, and extended segment addresses, shown word by word in the views.
TEST_F(OpenFileTest, BytesAtOddAddressesAreShownInTheirWords) {
    open(QStringLiteral(VALDRIX_FIXTURES "/odd_bytes.hex"));
    // Its bytes past the chip's areas are told of, not placed.
    EXPECT_EQ(
        recorder.messages,
        std::vector{warning("Le fichier odd_bytes.hex contient 3 octets de données hors de la "
                            "mémoire du PIC 16F88 : ils ne seront pas programmés. Ce "
                            "fichier est-il fait pour ce circuit ?")});
    EXPECT_TRUE(window.isProgrammable());
    const app::ImageModels& image = window.tables();
    EXPECT_EQ(rowOf(image.prog, 0), (QStringList{"0000", "2211", "4433", "55FF", "3F66", "3FFF",
                                                 "3FFF", "3FFF", "77FF"}));
    EXPECT_EQ(rowOf(image.prog, 1), (QStringList{"0008", "9988", "3FAA", "3FFF", "3FFF", "3FFF",
                                                 "3FFF", "3FFF", "3FFF"}));
    EXPECT_EQ(image.prog.cell(8, 511), "34FF");
    EXPECT_EQ(rowOf(image.config, 0), (QStringList{"2000", "0201", "3F03", "3FFF", "3FFF", "3FFF",
                                                   "3FFF", "3FFF", "3F72"}));
    EXPECT_EQ(image.data.cell(1, 0), "00FF");
    EXPECT_EQ(image.data.cell(2, 0), "00AB");
    EXPECT_EQ(image.data.cell(8, 31), "00FF");

    window.onConfigView();
    const QTableView* view = window.configTable;
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->model()->index(0, 8).data().toString(), "3F72");
}

TEST_F(OpenFileTest, ExtendedSegmentAddressesReachTheirWords) {
    open(QStringLiteral(VALDRIX_FIXTURES "/segments.hex"));
    // Its bytes past the chip's areas are told of, not placed.
    EXPECT_EQ(recorder.messages,
              std::vector{warning("Le fichier segments.hex contient 5 octets de données hors de la "
                                  "mémoire du PIC 16F88 : ils ne seront pas programmés. Ce "
                                  "fichier est-il fait pour ce circuit ?")});
    EXPECT_TRUE(window.isProgrammable());
    const app::ImageModels& image = window.tables();
    EXPECT_EQ(image.config.cell(8, 0), "3F72"); // CONFIG1, not left blank
    EXPECT_EQ(rowOf(image.prog, 256), (QStringList{"0800", "2211", "4433", "3FFF", "3FFF", "3FFF",
                                                   "3FFF", "3FFF", "3FFF"}));
    EXPECT_EQ(image.prog.cell(1, 0), "3FCD");
    EXPECT_EQ(image.data.cell(1, 0), "0005");

    window.onConfigView();
    EXPECT_EQ(window.configTable->model()->index(0, 8).data().toString(), "3F72");
}

TEST_F(OpenFileTest, CancelChangesNothing) {
    window.setFileChooser([](QWidget*, const QString&) { return std::optional<QString>(); });
    window.onOpen();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(window.isProgrammable());
    EXPECT_TRUE(window.fileName().isEmpty());
    EXPECT_TRUE(window.headingLabel->isHidden());
    EXPECT_EQ(window.windowTitle(), "Valdrix");

    const QString path = writeFile("small.hex", kSmallHex);
    open(path);
    window.onDataView();
    window.setFileChooser([](QWidget*, const QString&) { return std::optional<QString>(); });
    window.onOpen();
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.fileName(), path);
    EXPECT_EQ(window.windowTitle(), "Valdrix mémoire EEPROM");
    EXPECT_FALSE(window.dataTable->isHidden());
}

TEST_F(OpenFileTest, ProgrammingWithoutAFileWarnsAndSendsNothing) {
    window.onProgram();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_FALSE(window.serialLink().isOpen());
}

// One Voir command: its handler, caption, table and where the table goes.
struct View {
    const char* name;
    void (app::MainWindow::*command)();
    QString caption;
    QTableView* app::MainWindow::*table;
    QRect place;
};

const View kViews[] = {
    {"Config ID",
     &app::MainWindow::onConfigView,
     "Valdrix configuration mémoire",
     &app::MainWindow::configTable,
     {16, 24, 430, 33}},
    {"Data",
     &app::MainWindow::onDataView,
     "Valdrix mémoire EEPROM",
     &app::MainWindow::dataTable,
     {16, 24, 433, 324}},
    {"Programme",
     &app::MainWindow::onProgramView,
     "Valdrix mémoire programme",
     &app::MainWindow::programMemoryTable,
     {16, 24, 433, 324}},
};

using ViewTest = MainWindowTest;

TEST_F(ViewTest, BeforeAnyFileEveryViewWarnsAndChangesNothing) {
    for (const View& view : kViews) {
        recorder.messages.clear();
        (window.*view.command)();
        EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")}) << view.name;
        EXPECT_EQ(window.windowTitle(), "Valdrix");
        for (QTableView* table : tables(window))
            EXPECT_TRUE(table->isHidden()) << view.name;
        EXPECT_EQ(window.configTable->pos(), QPoint(48, 184));
        EXPECT_EQ(window.dataTable->geometry(), QRect(48, 144, 433, 36));
    }
}

TEST_F(ViewTest, AfterAFileEachViewShowsItsTableInTheProgramPlace) {
    open(writeFile("small.hex", kSmallHex));
    // Each view from each other one, and each one twice in a row.
    for (const View& from : kViews)
        for (const View& to : kViews) {
            (window.*from.command)();
            (window.*to.command)();
            const std::string step = std::string(from.name) + " -> " + to.name;
            EXPECT_EQ(window.windowTitle(), to.caption) << step;
            for (QTableView* table : tables(window))
                EXPECT_EQ(table->isHidden(), table != window.*to.table) << step;
            EXPECT_EQ((window.*to.table)->geometry(), to.place) << step;
        }
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(window.headingLabel->isHidden());
    EXPECT_EQ(window.headingLabel->text(), "Fichier small.hex");
}

TEST_F(ViewTest, DataViewScrollsItsRowsConfigViewShowsBothRows) {
    open(writeFile("small.hex", kSmallHex));
    window.onDataView();
    pumpEvents();
    EXPECT_GT(window.dataTable->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(app::sideScrollBarOf(window.dataTable)->isVisible());
    window.onConfigView();
    pumpEvents();
    EXPECT_FALSE(window.configTable->verticalScrollBar()->isVisible());
    EXPECT_EQ(window.configTable->rowAt(0), 0);
    EXPECT_EQ(window.configTable->rowAt(2 * 17 - 2), 1);
}

using CloseTest = MainWindowTest;

TEST_F(CloseTest, CloseRequestDuringACommandClosesWhenItReturns) {
    // Asked whether to stop the programmer command, the user agrees.
    int asked = 0;
    window.setStopQuestion([&asked](QWidget*, const std::function<void()>& agreed) {
        ++asked;
        agreed();
    });
    // The window's close box, and Fichier > Quitter chosen from the menu.
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"close box", [this] { window.windowHandle()->close(); }},
        {"Quitter", [this] { window.quitAction->trigger(); }},
    };
    for (const auto& entry : requests) {
        // Plain references, not a structured binding: the lambda below
        // captures one, which clang accepts only from version 16.
        const char* name = entry.first;
        const std::function<void()>& request = entry.second;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool visibleAfterRequest = false;
        window.runCommand(
            [&] {
                QTimer::singleShot(0, &window, request);
                for (int i = 0; i < 5; ++i)
                    QTest::qWait(1);
                visibleAfterRequest = window.isVisible();
            },
            true);
        EXPECT_TRUE(visibleAfterRequest) << name;
        EXPECT_FALSE(window.isVisible()) << name;
    }
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.serialLink().isOpen());
}

TEST_F(CloseTest, CloseDuringAProgrammerCommandAsksToStopIt) {
    struct Case {
        bool agree;
        bool stopAsked;
        bool visibleAfter;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(c.agree);
        window.setStopQuestion([&c](QWidget*, const std::function<void()>& agreed) {
            if (c.agree)
                agreed();
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool stopAsked = false;
        bool visibleDuring = false;
        window.runCommand(
            [&] {
                window.windowHandle()->close();
                QTest::qWait(5);
                stopAsked = window.chipSession().isStopRequested();
                visibleDuring = window.isVisible();
            },
            true);
        EXPECT_TRUE(visibleDuring);
        EXPECT_EQ(stopAsked, c.stopAsked);
        EXPECT_EQ(window.isVisible(), c.visibleAfter);
    }
}

TEST_F(CloseTest, QuitterClosesAtOnceWithoutTouchingThePort) {
    window.onQuit();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.serialLink().isOpen());
    EXPECT_TRUE(recorder.messages.empty());
}

// The first wait of a command (up to 4 s for an erase) shows no status yet:
// the pointer over the window says that the programmer works, from the
// command's start to its end, however it ends.
TEST_F(MainWindowTest, ThePointerShowsThatTheProgrammerWorks) {
    std::vector<Qt::CursorShape> seen;
    const auto look = [&] { seen.push_back(window.cursor().shape()); };
    window.runCommand(
        [&] {
            look();
            window.runCommand(
                [&] {
                    look();
                    throw PortError("Unable to open com port");
                },
                true);
            look(); // the outer command still runs
        },
        true);
    look();
    window.runCommand(look, false); // the programmer is not used
    const Qt::CursorShape busy = Qt::BusyCursor, idle = Qt::ArrowCursor;
    EXPECT_EQ(seen, (std::vector{busy, busy, busy, idle, idle}));

    // A real command, which the port that is not there ends with an error.
    window.setPortName(folder.filePath("no-programmer"));
    window.onErase();
    EXPECT_EQ(recorder.messages.size(), 2u); // the two errors
    EXPECT_EQ(window.cursor().shape(), idle);
}

// Each box of the window, as the user gets it: `show` opens it, `answer`
// looks at it and closes it.
void inspectBox(const std::function<void()>& show,
                const std::function<void(QMessageBox&)>& answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        answer(*box);
        if (box->isVisible())
            box->reject();
    });
    show();
    EXPECT_TRUE(seen);
}

void clickButton(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// A short text made a box narrower than its caption, which the title bar
// then cut ("Infor… tion"): every box is as wide as its caption needs.
TEST_F(MainWindowTest, EveryBoxIsWideEnoughForItsCaption) {
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"information", [] { app::showMessageBox(MessageKind::Information, "OK", {}); }},
        {"warning", [] { app::showMessageBox(MessageKind::Warning, "x", {}); }},
        {"error", [] { app::showMessageBox(MessageKind::Error, "x", "Valdrix"); }},
        {"edits", [] { app::askAboutEdits(nullptr); }},
        {"changed file", [] { app::askAboutChangedFile(nullptr, "a.hex", false); }},
        {"overwrite", [] { app::askToOverwriteChangedFile(nullptr, "a.hex"); }},
        {"protection", [] { app::askToProtect(nullptr, "x"); }},
    };
    for (const auto& [name, show] : boxes) {
        SCOPED_TRACE(name);
        inspectBox(show, [](QMessageBox& box) {
            EXPECT_FALSE(box.windowTitle().isEmpty());
            EXPECT_GE(box.width(), app::captionWidth(box));
            EXPECT_GT(app::captionWidth(box),
                      box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100);
        });
    }
}

// The file on show assembled again under edits: the question says so, and
// each of its buttons gives its answer; Enregistrer is not among them.
TEST_F(MainWindowTest, TheChangedFileQuestionOffersToReloadOrKeepTheEdits) {
    using Answer = session::ChipSession::ChangedFileAnswer;
    const struct {
        bool canCancel;
        const char* button; // clicked; nullptr: Escape
        Answer answer;
    } cases[] = {
        {true, "Recharger", Answer::Reload}, {true, "Garder les modifications", Answer::KeepEdits},
        {true, "Annuler", Answer::Cancel},   {true, nullptr, Answer::Cancel},
        {false, nullptr, Answer::KeepEdits}, {false, "Recharger", Answer::Reload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        Answer answer{};
        inspectBox(
            [&] {
                answer =
                    app::askAboutChangedFile(nullptr, folder.filePath("x<b>.hex"), c.canCancel);
            },
            [&](QMessageBox& box) {
                EXPECT_EQ(box.text(), "Le fichier x<b>.hex a changé sur le disque depuis qu'il a "
                                      "été lu, et la configuration de l'image affichée a été "
                                      "modifiée.");
                EXPECT_EQ(box.textFormat(), Qt::PlainText);
                EXPECT_EQ(box.informativeText(), "Recharger le fichier (les modifications sont "
                                                 "perdues) ou garder les modifications ?");
                QStringList expected{"Garder les modifications", "Recharger"};
                if (c.canCancel)
                    expected << "Annuler";
                expected.sort();
                EXPECT_EQ(buttonTexts(box), expected);
                EXPECT_EQ(box.defaultButton()->text(), "Garder les modifications");
                if (c.button)
                    clickButton(box, c.button);
                else
                    box.escapeButton()->click();
            });
        EXPECT_EQ(answer, c.answer);
    }
    // Written over, the new build would be lost: asked, Annuler by default.
    for (const bool replace : {true, false}) {
        bool answer = !replace;
        inspectBox([&] { answer = app::askToOverwriteChangedFile(nullptr, "/t/a.hex"); },
                   [&](QMessageBox& box) {
                       EXPECT_TRUE(box.text().startsWith("Le fichier /t/a.hex a changé sur le "
                                                         "disque depuis qu'il a été lu"));
                       EXPECT_EQ(buttonTexts(box), (QStringList{"Annuler", "Remplacer"}));
                       EXPECT_EQ(box.defaultButton()->text(), "Annuler");
                       clickButton(box, replace ? "Remplacer" : "Annuler");
                   });
        EXPECT_EQ(answer, replace);
    }
}

} // namespace
} // namespace valdrix::test
