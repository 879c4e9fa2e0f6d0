// The main window's desktop habits: keys, Programmer > Port, Fichier >
// Fichiers récents, the dialogs' start folder, dropped files and the reload
// of the file on show when it changes on disk.

#include "appfixture.h"

#include "app/desktop/filedrop.h"
#include "app/dialogs/settledialog.h"
#include "app/menus/accesskeys.h"
#include "app/menus/portmenu.h"
#include "app/menus/recentfiles.h"
#include "app/views/configwindow.h"
#include "common/eventpump.h"
#include "common/settings.h"
#include "session/filewatch.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>

#include <sys/stat.h>

#include <cstdio>

namespace valdrix::test {
namespace {

using app::MessageKind;

// Row 0 of program memory, then the end-of-file record.
const QByteArray kSmallHex = ":100000008A0100308A0008000000000000000000A3\r\n"
                             ":00000001FF\r\n";
const QStringList kSmallRow0{"0000", "018A", "3000", "008A", "0008",
                             "0000", "0000", "0000", "0000"};
// Two words at address 0, as the same source assembled again after an edit.
const QByteArray kEditedHex = ":040000003412BC0AF0\r\n:00000001FF\r\n";
const QStringList kEditedRow0{"0000", "1234", "0ABC", "3FFF", "3FFF",
                              "3FFF", "3FFF", "3FFF", "3FFF"};
const QByteArray kBadHex = ":100000008A0100308A0008000000000000000000A3\r\n:zz\r\n";

QStringList rowOf(const app::AreaTableModel& table, int row) {
    QStringList cells;
    for (int column = 0; column < app::kColumns; ++column)
        cells << table.cell(column, row);
    return cells;
}

// As shown, without the access keys' marks.
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* item : menu->actions())
        out << app::shownMenuText(item->text());
    return out;
}

QAction* itemNamed(const QMenu* menu, const QString& text) {
    for (QAction* item : menu->actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

// Opens a submenu as the user does, so that it reads its list again.
void openSubmenu(QMenu* menu) {
    menu->popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    menu->hide();
}

bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
    return QTest::qWaitFor(done, ms);
}

class DesktopTest : public MainWindowTest {
protected:
    // Makes the window the one the keyboard goes to.
    void activate() {
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// --- Keys ------------------------------------------------------------------

TEST_F(DesktopTest, ControlOOpensAndControlQQuits) {
    activate();
    int asked = 0;
    window.setFileChooser([&](QWidget*, const QString&) {
        ++asked;
        return std::optional<QString>();
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.openAction->text(), "&Ouvrir");
    EXPECT_EQ(window.openAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    // Ctrl+S asks where to save the image on show.
    open(writeFile("small.hex", ":00000001FF\n"));
    window.setSaveChooser([&](QWidget*, const QString&) {
        ++asked;
        return std::optional<QString>();
    });
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);

    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DesktopTest, EscapeClosesTheConfigurationWindow) {
    open(writeFile("small.hex", ":00000001FF\n"));
    window.onConfigEditor();
    QWidget* config = window.configWindow();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(config));
    QApplication::setActiveWindow(config);
    ASSERT_TRUE(QTest::qWaitForWindowActive(config));
    // Its first value label has the focus, as after Tab.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(config->isVisible());
}

TEST_F(DesktopTest, F10OpensTheMenuBarAndTheArrowKeysMoveAlongIt) {
    activate();
    QTest::keyClick(&window, Qt::Key_F10);
    ASSERT_TRUE(waitUntil([this] { return QApplication::activePopupWidget() == window.fileMenu; }));

    QTest::keyClick(window.fileMenu, Qt::Key_Right);
    ASSERT_TRUE(
        waitUntil([this] { return QApplication::activePopupWidget() == window.programmerMenu; }));
    QTest::keyClick(window.programmerMenu, Qt::Key_Left);
    ASSERT_TRUE(waitUntil([this] { return QApplication::activePopupWidget() == window.fileMenu; }));

    // Moved to along the bar, a menu opens on its first item: Enter
    // chooses Fichier > Ouvrir.
    int asked = 0;
    window.setFileChooser([&](QWidget*, const QString&) {
        ++asked;
        return std::optional<QString>();
    });
    EXPECT_EQ(window.fileMenu->activeAction(), window.openAction);
    QTest::keyClick(window.fileMenu, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return asked == 1; }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// --- Programmer > Port -----------------------------------------------------

TEST_F(DesktopTest, PortMenuListsThePortsPresentEachTimeItOpens) {
    std::vector<link::PortInfo> present{
        {"/dev/ttyS0", "", ""},
        {"/dev/ttyUSB0", "FT232R USB UART",
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9-if00-port0"},
    };
    int enumerations = 0;
    window.portMenu->setEnumerator([&] {
        ++enumerations;
        return present;
    });
    openSubmenu(window.portMenu);
    EXPECT_EQ(texts(window.portMenu),
              (QStringList{"/dev/ttyS0", "/dev/ttyUSB0 — FT232R USB UART", "", "Autre…", "",
                           "Attente après ouverture…", "Extension de Valdrix"}));
    EXPECT_EQ(window.portMenu->actions()[1]->toolTip(), present[1].byId);
    // COM1 is /dev/ttyS0.
    EXPECT_TRUE(window.portMenu->actions()[0]->isChecked());

    // A programmer plugged in after start-up; then every one unplugged.
    present.push_back({"/dev/ttyACM0", "Programmateur PIC", ""});
    openSubmenu(window.portMenu);
    EXPECT_EQ(texts(window.portMenu).size(), 8);
    present.clear();
    openSubmenu(window.portMenu);
    // COM1 is not there: "Autre…" is checked, and names it.
    EXPECT_EQ(texts(window.portMenu),
              (QStringList{"Aucun port série trouvé", "", "Autre… (COM1)", "",
                           "Attente après ouverture…", "Extension de Valdrix"}));
    EXPECT_FALSE(window.portMenu->actions()[0]->isEnabled());
    EXPECT_TRUE(window.portMenu->otherAction()->isEnabled());
    EXPECT_TRUE(window.portMenu->otherAction()->isChecked()); // COM1 is not there
    EXPECT_EQ(enumerations, 3);
}

TEST_F(DesktopTest, TheCurrentPortIsChecked) {
    std::vector<link::PortInfo> present{
        {"/dev/ttyS0", "", ""},
        {"/dev/ttyUSB0", "FT232R USB UART", "/dev/serial/by-id/usb-FTDI_A9-if00-port0"},
    };
    window.portMenu->setEnumerator([&] { return present; });
    // The item checked for each port in use: 0, 1, or "Autre…" (3).
    const std::pair<const char*, int> cases[] = {
        {"COM1", 0},         {"/dev/ttyS0", 0}, {"/dev/serial/by-id/usb-FTDI_A9-if00-port0", 1},
        {"/dev/ttyUSB0", 1}, {"/dev/pts/7", 3},
    };
    for (const auto& [port, checked] : cases) {
        window.setPortName(QString::fromLatin1(port));
        openSubmenu(window.portMenu);
        const QList<QAction*> items = window.portMenu->actions();
        for (int index = 0; index < int(items.size()); ++index)
            EXPECT_EQ(items[index]->isChecked(), index == checked) << port << " item " << index;
        // A port typed in "Autre…" is named by it (the last item but the
        // separator, "Attente après ouverture…" and "Extension de Valdrix").
        EXPECT_EQ(texts(window.portMenu).at(texts(window.portMenu).size() - 4),
                  checked == 3 ? QString("Autre… (%1)").arg(port) : QString("Autre…"));
    }
}

TEST_F(DesktopTest, ChoosingAPortKeepsItButThePortOfTheCommandLineIsNotKept) {
    window.setPortName("/dev/pts/9"); // as main() does for --port
    EXPECT_TRUE(settings::port().isEmpty());

    window.portMenu->setEnumerator([] {
        return std::vector<link::PortInfo>{
            {"/dev/ttyUSB0", "FT232R USB UART", "/dev/serial/by-id/usb-FTDI_A9-if00-port0"}};
    });
    openSubmenu(window.portMenu);
    window.portMenu->actions()[0]->trigger();
    // The stable name, which stays right when adapters are plugged in
    // another order.
    EXPECT_EQ(window.portName(), "/dev/serial/by-id/usb-FTDI_A9-if00-port0");
    EXPECT_EQ(window.serialLink().portName(), window.portName());
    EXPECT_EQ(settings::port(), window.portName());
    EXPECT_EQ(settings::startPort(QString()), window.portName());

    // "Autre…": any path; cancelling changes nothing.
    QString offered;
    std::optional<QString> answer = QStringLiteral("/tmp/programmer");
    window.portMenu->setPathAsker([&](QWidget*, const QString& current) {
        offered = current;
        return answer;
    });
    window.portMenu->otherAction()->trigger();
    EXPECT_EQ(offered, "/dev/serial/by-id/usb-FTDI_A9-if00-port0");
    EXPECT_EQ(window.portName(), "/tmp/programmer");
    EXPECT_EQ(settings::port(), "/tmp/programmer");
    answer.reset();
    window.portMenu->otherAction()->trigger();
    EXPECT_EQ(window.portName(), "/tmp/programmer");
    EXPECT_TRUE(recorder.messages.empty());
}

// The wait after opening is a setting: a window reads it when it is made,
// "Attente après ouverture…" offers it and keeps what is chosen, and the
// link waits so from then on; cancelling changes nothing.
TEST_F(DesktopTest, WaitAfterOpeningIsASettingChosenInThePortMenu) {
    EXPECT_EQ(window.serialLink().settleMs(), 0);
    settings::setSettleMs(2000);
    app::MainWindow another;
    EXPECT_EQ(another.serialLink().settleMs(), 2000);

    std::optional<int> answer = 1500;
    int offered = -1;
    another.portMenu->setSettleAsker([&](QWidget*, int current) {
        offered = current;
        return answer;
    });
    openSubmenu(another.portMenu); // the items are made again: the asker stays
    another.portMenu->settleAction()->trigger();
    EXPECT_EQ(offered, 2000);
    EXPECT_EQ(settings::settleMs(), 1500);
    EXPECT_EQ(another.serialLink().settleMs(), 1500);
    answer.reset();
    another.portMenu->settleAction()->trigger();
    EXPECT_EQ(offered, 1500);
    EXPECT_EQ(another.serialLink().settleMs(), 1500);
}

// Programmer > Port > Extension de Valdrix: automatic at first, the choice
// kept in the settings, read by the next window and used by the link.
TEST_F(DesktopTest, TheExtensionIsASettingChosenInThePortMenu) {
    EXPECT_EQ(window.linkSettings().extensions, link::Extensions::Auto);
    openSubmenu(window.portMenu);
    const QList<QAction*> choices = window.portMenu->extensionsMenu()->actions();
    ASSERT_EQ(choices.size(), 3);
    EXPECT_TRUE(choices[0]->isChecked());
    choices[2]->trigger();
    EXPECT_EQ(settings::extensions(), "off");
    EXPECT_EQ(window.linkSettings().extensions, link::Extensions::Off);
    app::MainWindow another;
    EXPECT_EQ(another.linkSettings().extensions, link::Extensions::Off);
    openSubmenu(another.portMenu);
    EXPECT_TRUE(another.portMenu->extensionsMenu()->actions()[2]->isChecked());
}

// The question wraps: the box is about as wide as a short paragraph, and
// every word of the question shows.
TEST_F(DesktopTest, TheSettleDialogIsSizedToItsContent) {
    const std::unique_ptr<QInputDialog> dialog = app::makeSettleDialog(&window, 1500);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* question = dialog->findChild<QLabel*>();
    ASSERT_NE(question, nullptr);
    const QFontMetrics metrics(question->font());
    EXPECT_LE(dialog->width(), metrics.averageCharWidth() * 60);
    EXPECT_GE(question->height(), question->heightForWidth(question->width()));
    auto* spin = dialog->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 1500);
}

TEST_F(DesktopTest, PortAndRecentFilesCannotBeChosenWhileTheProgrammerWorks) {
    bool portEnabled = true;
    bool recentEnabled = true;
    window.runCommand(
        [&] {
            portEnabled = window.portMenu->menuAction()->isEnabled();
            recentEnabled = window.recentFilesMenu->menuAction()->isEnabled();
        },
        true);
    EXPECT_FALSE(portEnabled);
    EXPECT_FALSE(recentEnabled);
    EXPECT_TRUE(window.portMenu->menuAction()->isEnabled());
    EXPECT_TRUE(window.recentFilesMenu->menuAction()->isEnabled());
}

// --- Fichier > Fichiers récents and the dialogs' folder --------------------

TEST_F(DesktopTest, RecentFilesNewestFirstAndOpenedAsOuvrirDoes) {
    openSubmenu(window.recentFilesMenu);
    EXPECT_EQ(texts(window.recentFilesMenu), QStringList{"Aucun fichier récent"});
    EXPECT_FALSE(window.recentFilesMenu->actions()[0]->isEnabled());

    const QString a = writeFile("a.hex", kSmallHex);
    const QString b = writeFile("b.hex", kEditedHex);
    const QString bad = writeFile("bad.hex", kBadHex);
    open(a);
    open(b);
    open(bad); // not loaded in full: not kept
    recorder.messages.clear();
    openSubmenu(window.recentFilesMenu);
    EXPECT_EQ(texts(window.recentFilesMenu), (QStringList{"1 " + b, "2 " + a}));
    EXPECT_EQ(QKeySequence::mnemonic(window.recentFilesMenu->actions()[1]->text()),
              QKeySequence(Qt::ALT | Qt::Key_2));
    EXPECT_EQ(settings::recentFiles(), (QStringList{b, a}));

    itemNamed(window.recentFilesMenu, "&2 " + a)->trigger();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.fileName(), a);
    EXPECT_EQ(window.headingLabel->text(), "Fichier a.hex");
    EXPECT_EQ(rowOf(window.tables().prog, 0), kSmallRow0);
    EXPECT_EQ(settings::recentFiles(), (QStringList{a, b}));
}

TEST_F(DesktopTest, AVanishedRecentFileIsRemovedWithAWarning) {
    const QString a = writeFile("a.hex", kSmallHex);
    const QString b = writeFile("b.hex", kEditedHex);
    open(b);
    open(a);
    ASSERT_TRUE(QFile::remove(b));
    openSubmenu(window.recentFilesMenu);
    itemNamed(window.recentFilesMenu, "&2 " + b)->trigger();

    EXPECT_EQ(recorder.messages, std::vector{warning(app::vanishedRecentFileText(b))});
    EXPECT_EQ(settings::recentFiles(), QStringList{a});
    EXPECT_EQ(window.fileName(), a); // what was on show stays
    EXPECT_TRUE(window.isProgrammable());
    openSubmenu(window.recentFilesMenu);
    EXPECT_EQ(texts(window.recentFilesMenu), QStringList{"1 " + a});
}

TEST_F(DesktopTest, TheOpenDialogStartsInTheFolderUsedLast) {
    QTemporaryDir other;
    QFile file(other.filePath("x.hex"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSmallHex);
    file.close();
    open(file.fileName());
    EXPECT_EQ(settings::lastDirectory(), other.path());

    // The next run: no file chosen yet, the dialog opens in that folder.
    const auto dialog = app::createOpenDialog(nullptr, QString());
    EXPECT_EQ(dialog->directory().absolutePath(), other.path());
    EXPECT_EQ(app::dialogStartFolder(), other.path());

    settings::setLastDirectory(other.filePath("gone"));
    EXPECT_TRUE(app::dialogStartFolder().isEmpty());
}

// --- Dropped files ---------------------------------------------------------

QMimeData* urlsData(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST(DraggedHexFile, OneLocalRegularHexFileInAnyLetterCase) {
    QTemporaryDir dir;
    const auto make = [&](const QString& name) {
        QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    };
    const QString blink = make("blink.hex");
    const QUrl hex = QUrl::fromLocalFile(blink);
    // Named x.hex, but not files: they cannot be loaded.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.hex"));
    ASSERT_TRUE(QFile::link(dir.filePath("folder.hex"), dir.filePath("tofolder.hex")));
    ASSERT_TRUE(QFile::link(blink, dir.filePath("toblink.hex")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.hex")).constData(), 0600), 0);
    const std::pair<QList<QUrl>, std::optional<QString>> cases[] = {
        {{hex}, blink},
        {{QUrl::fromLocalFile(make("BLINK.HEX"))}, dir.filePath("BLINK.HEX")},
        {{QUrl::fromLocalFile(make("a b/Blink.Hex"))}, dir.filePath("a b/Blink.Hex")},
        {{QUrl::fromLocalFile(dir.filePath("toblink.hex"))}, dir.filePath("toblink.hex")},
        {{QUrl::fromLocalFile(make("blink.asm"))}, std::nullopt},
        {{QUrl::fromLocalFile(make("hex"))}, std::nullopt},
        {{hex, QUrl::fromLocalFile(make("other.hex"))}, std::nullopt},
        {{QUrl("https://example.org/blink.hex")}, std::nullopt},
        {{QUrl::fromLocalFile(dir.filePath("folder.hex"))}, std::nullopt},
        {{QUrl::fromLocalFile(dir.filePath("tofolder.hex"))}, std::nullopt},
        {{QUrl::fromLocalFile(dir.filePath("absent.hex"))}, std::nullopt},
        {{QUrl::fromLocalFile(dir.filePath("fifo.hex"))}, std::nullopt},
    };
    for (const auto& [urls, expected] : cases) {
        const std::unique_ptr<QMimeData> data(urlsData(urls));
        EXPECT_EQ(app::draggedHexFile(data.get()), expected)
            << urls.front().toString().toStdString();
    }
    QMimeData text;
    text.setText(blink);
    EXPECT_EQ(app::draggedHexFile(&text), std::nullopt);
}

// What the window shows of the file it opened.
struct Shown {
    QString fileName;
    bool fileOpen;
    QString label;
    QString title;
    QStringList row0;
    std::vector<Message> messages;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.fileName.toStdString() << (shown.fileOpen ? " open " : " not open ")
         << shown.label.toStdString() << " " << shown.messages.size() << " messages";
}

class DropTest : public DesktopTest {
protected:
    // Drags `urls` over the window; true when the window would take them.
    bool dragOver(const QList<QUrl>& urls) {
        const std::unique_ptr<QMimeData> data(urlsData(urls));
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        return enter.isAccepted();
    }

    bool drop(const QString& path) {
        const std::unique_ptr<QMimeData> data(urlsData({QUrl::fromLocalFile(path)}));
        if (!dragOver({QUrl::fromLocalFile(path)}))
            return false;
        QDropEvent dropped(QPointF(200, 200), Qt::CopyAction, data.get(), Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }

    Shown shown(app::MainWindow& w, MessageRecorder& messages) {
        return {w.fileName(),    w.isProgrammable(),        w.headingLabel->text(),
                w.windowTitle(), rowOf(w.tables().prog, 0), messages.messages};
    }
};

TEST_F(DropTest, ADroppedFileOpensExactlyAsOuvrir) {
    const QString cases[] = {writeFile("good.hex", kSmallHex), writeFile("BAD.HEX", kBadHex)};
    for (const QString& path : cases) {
        // The same file through Fichier > Ouvrir, in a window of its own.
        Shown throughOuvrir;
        {
            MessageRecorder messages;
            app::MainWindow other;
            other.setFileChooser([&](QWidget*, const QString&) { return std::optional(path); });
            other.onOpen();
            throughOuvrir = shown(other, messages);
        }
        recorder.messages.clear();
        ASSERT_TRUE(drop(path)) << path.toStdString();
        ASSERT_TRUE(waitUntil([&] { return window.fileName() == path; })) << path.toStdString();
        EXPECT_EQ(shown(window, recorder), throughOuvrir) << path.toStdString();
    }
}

TEST_F(DropTest, OtherFilesAndDropsDuringAProgrammerCommandAreRefused) {
    EXPECT_FALSE(dragOver({QUrl::fromLocalFile(writeFile("blink.asm", "\tend\n"))}));
    // A folder named x.hex is neither opened nor watched.
    ASSERT_TRUE(QDir(folder.path()).mkdir("x.hex"));
    EXPECT_FALSE(drop(folder.filePath("x.hex")));
    EXPECT_FALSE(dragOver({QUrl::fromLocalFile(folder.filePath("absent.hex"))}));
    EXPECT_FALSE(dragOver({QUrl::fromLocalFile(writeFile("a.hex", kSmallHex)),
                           QUrl::fromLocalFile(writeFile("b.hex", kSmallHex))}));
    bool takenDuringCommand = true;
    window.runCommand([&] { takenDuringCommand = drop(folder.filePath("a.hex")); }, true);
    EXPECT_FALSE(takenDuringCommand);
    pumpEvents();
    EXPECT_TRUE(window.fileName().isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

// --- The file on show changed on disk --------------------------------------

const QRegularExpression
    kReloadedLabel(QStringLiteral("^Fichier small\\.hex \\(rechargé à \\d\\d:\\d\\d:\\d\\d\\)$"));

class ReloadTest : public DesktopTest {
protected:
    bool reloaded() const { return kReloadedLabel.match(window.headingLabel->text()).hasMatch(); }
    bool waitForReload() {
        return waitUntil([this] { return reloaded(); });
    }
};

TEST_F(ReloadTest, AFileAssembledAgainIsLoadedAgainAtOnce) {
    const QString path = writeFile("small.hex", kSmallHex);
    open(path);
    window.onDataView();
    writeFile("small.hex", kEditedHex);
    ASSERT_TRUE(waitForReload()) << window.headingLabel->text().toStdString();
    EXPECT_EQ(rowOf(window.tables().prog, 0), kEditedRow0);
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.fileName(), path);
    EXPECT_EQ(window.windowTitle(), "Valdrix mémoire EEPROM"); // the view stays
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ReloadTest, AFileReplacedByAnotherIsLoadedAgainEachTime) {
    const QString path = writeFile("small.hex", kSmallHex);
    open(path);
    // As an editor saves: a new file written beside, then put in its place.
    for (const QByteArray& contents : {kEditedHex, kSmallHex}) {
        window.headingLabel->clear();
        const QString beside = writeFile("small.hex.new", contents);
        ASSERT_EQ(std::rename(beside.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        ASSERT_TRUE(waitForReload());
        EXPECT_EQ(rowOf(window.tables().prog, 0),
                  contents == kEditedHex ? kEditedRow0 : kSmallRow0);
    }
    // Removed for a while (a build that failed), then written again: read
    // when it is back.
    window.headingLabel->clear();
    ASSERT_TRUE(QFile::remove(path));
    QTest::qWait(4 * session::FileChangeWatcher::kSettleMs);
    EXPECT_TRUE(window.headingLabel->text().isEmpty()); // nothing to read meanwhile
    writeFile("small.hex", kEditedHex);
    ASSERT_TRUE(waitForReload());
    EXPECT_EQ(rowOf(window.tables().prog, 0), kEditedRow0);
    EXPECT_TRUE(recorder.messages.empty());
}

// "rechargé" is said of a reload that worked only: one that failed says that
// the file was refused, and the error names it.
TEST_F(ReloadTest, AReloadThatFailsShowsTheErrorAndLeavesNothingProgrammable) {
    const QString path = writeFile("small.hex", kSmallHex);
    open(path);
    writeFile("small.hex", kBadHex);
    ASSERT_TRUE(waitUntil([this] { return !recorder.messages.empty(); }));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text, "Ligne 2 : '$zz' n'est pas une valeur entière "
                                         "correcte.\nLe fichier " +
                                             path + " est refusé.");
    EXPECT_FALSE(reloaded());
    EXPECT_EQ(window.headingLabel->text(),
              "Fichier small.hex\nFichier refusé : il n'est ni programmé ni enregistré");
    EXPECT_FALSE(window.isProgrammable());
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});

    // Fixed: programmable again.
    window.headingLabel->clear();
    writeFile("small.hex", kEditedHex);
    ASSERT_TRUE(waitForReload());
    EXPECT_TRUE(window.isProgrammable());
}

TEST_F(ReloadTest, NeverDuringACommandButWhenItEnds) {
    open(writeFile("small.hex", kSmallHex));
    bool reloadedDuringCommand = false;
    window.runCommand(
        [&] {
            writeFile("small.hex", kEditedHex);
            // Long enough for the change to be seen several times over.
            QTest::qWait(8 * session::FileChangeWatcher::kSettleMs);
            reloadedDuringCommand = reloaded();
        },
        true);
    EXPECT_FALSE(reloadedDuringCommand);
    EXPECT_EQ(rowOf(window.tables().prog, 0), kSmallRow0);
    ASSERT_TRUE(waitForReload());
    EXPECT_EQ(rowOf(window.tables().prog, 0), kEditedRow0);
}

TEST_F(ReloadTest, NotAfterLireTheTablesHoldTheChip) {
    open(writeFile("small.hex", kSmallHex));
    window.setPortName(folder.filePath("no-programmer")); // Lire fails to open it
    window.onRead();
    ASSERT_EQ(recorder.messages.size(), 1u);
    writeFile("small.hex", kEditedHex);
    QTest::qWait(8 * session::FileChangeWatcher::kSettleMs);
    EXPECT_FALSE(reloaded());
    EXPECT_EQ(rowOf(window.tables().prog, 0)[1], "3FFF"); // blank, as Lire left it
    EXPECT_EQ(recorder.messages.size(), 1u);
}

// --- Edits not saved -------------------------------------------------------

class EditsTest : public DesktopTest {
protected:
    // small.hex on show, its first ID location edited.
    QString openEdited() {
        editsAnswer = session::ChipSession::EditsAnswer::Discard; // those of the case before
        QString path = writeFile("small.hex", kSmallHex);
        open(path);
        window.chipSession().setIdWord(0, 0x1234);
        recorder.messages.clear();
        return path;
    }
    bool editsKept() {
        return window.chipSession().isModified() && window.tables().config.word(0x2000) == "1234" &&
               window.headingLabel->text() == "Fichier small.hex (modifié)";
    }
    bool reloaded() const { return kReloadedLabel.match(window.headingLabel->text()).hasMatch(); }
    bool holds(const QString& path, const QByteArray& contents) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == contents;
    }
};

// Enregistrer to the question, then a save that did not happen (its dialog
// cancelled, or a folder chosen, which is refused): the action that asked
// stops, and the edits stay on show. Saved, it goes on.
TEST_F(EditsTest, EveryQuestionSiteStopsUnlessTheSaveWasDone) {
    enum class Save { Done, Cancelled, Refused };
    const QString other = writeFile("other.hex", kEditedHex);
    window.setPortName(folder.filePath("no-programmer")); // Lire fails to open it
    const struct {
        const char* site;
        std::function<void()> act;
        std::function<bool()> wentOn;
    } sites[] = {
        {"close", [this] { window.close(); }, [this] { return !window.isVisible(); }},
        {"Ouvrir", [&] { open(other); }, [&] { return window.fileName() == other; }},
        {"drop", [&] { window.openFile(other); }, [&] { return window.fileName() == other; }},
        {"recent file", [&] { window.openRecentFile(other); },
         [&] { return window.fileName() == other; }},
        {"Lire", [this] { window.onRead(); }, [this] { return window.chipSession().isReadBack(); }},
    };
    for (const auto& site : sites) {
        for (const Save save : {Save::Done, Save::Cancelled, Save::Refused}) {
            SCOPED_TRACE(std::string(site.site) + " " + std::to_string(int(save)));
            window.show();
            openEdited();
            editsAnswer = session::ChipSession::EditsAnswer::Save;
            editsAsked = 0;
            const QString saved = folder.filePath("saved.hex");
            QFile::remove(saved);
            window.setSaveChooser([&](QWidget*, const QString&) -> std::optional<QString> {
                switch (save) {
                case Save::Done:
                    return saved;
                case Save::Cancelled:
                    return std::nullopt;
                case Save::Refused:
                    return folder.path();
                }
                return std::nullopt;
            });
            site.act();
            EXPECT_EQ(editsAsked, 1);
            EXPECT_EQ(site.wentOn(), save == Save::Done);
            EXPECT_EQ(QFile::exists(saved), save == Save::Done);
            if (save != Save::Done) {
                EXPECT_TRUE(editsKept()) << window.headingLabel->text().toStdString();
            }
            const bool errorShown =
                !recorder.messages.empty() && recorder.messages[0].kind == MessageKind::Error;
            EXPECT_EQ(errorShown, save == Save::Refused ||
                                      (save == Save::Done && site.site == std::string("Lire")));
            recorder.messages.clear();
        }
    }
}

// small.hex assembled again while its configuration had edits: the question
// says so, offers to reload it or keep the edits (and before Tout and
// Vérifier to cancel), never to save over the new build; kept, a save over
// it asks first.
TEST_F(EditsTest, AFileRebuiltUnderEditsIsReloadedOrKeptAsAnswered) {
    using Answer = session::ChipSession::ChangedFileAnswer;
    window.setPortName(folder.filePath("no-programmer")); // Tout and Vérifier fail to open it
    const struct {
        const char* site;
        std::function<void()> act; // once the file was written again
        bool canCancel;
    } sites[] = {
        {"watched", [] {}, false},
        {"Tout", [this] { window.onProgram(); }, true},
        {"Vérifier", [this] { window.onVerify(); }, true},
    };
    for (const auto& site : sites) {
        for (const Answer answer : {Answer::Reload, Answer::KeepEdits, Answer::Cancel}) {
            if (answer == Answer::Cancel && !site.canCancel)
                continue;
            SCOPED_TRACE(std::string(site.site) + " " + std::to_string(int(answer)));
            const QString path = openEdited();
            changedFileAsked.clear();
            changedFileAnswer = answer;
            editsAsked = 0;
            writeFile("small.hex", kEditedHex);
            site.act();
            ASSERT_TRUE(waitUntil([&] { return !changedFileAsked.empty(); }));
            QTest::qWait(4 * session::FileChangeWatcher::kSettleMs); // asked once only
            EXPECT_EQ(changedFileAsked,
                      (std::vector<std::pair<QString, bool>>{{path, site.canCancel}}));
            EXPECT_EQ(editsAsked, 0) << "Enregistrer is not offered";
            const bool reload = answer == Answer::Reload;
            EXPECT_EQ(rowOf(window.tables().prog, 0), reload ? kEditedRow0 : kSmallRow0);
            EXPECT_EQ(reloaded(), reload) << window.headingLabel->text().toStdString();
            // Tout and Vérifier went on (to a port that is not there) unless cancelled.
            const bool wentOn = !recorder.messages.empty();
            EXPECT_EQ(wentOn, site.canCancel && answer != Answer::Cancel);
            recorder.messages.clear();
            if (reload)
                continue;
            EXPECT_TRUE(editsKept());
            // Saved as offered, over the new build: asked first, and refused.
            overwriteAsked.clear();
            overwriteChanged = false;
            window.setSaveChooser(
                [](QWidget*, const QString& offered) { return std::optional(offered); });
            window.onSaveAs();
            EXPECT_EQ(overwriteAsked, std::vector<QString>{path});
            EXPECT_TRUE(holds(path, kEditedHex));
            EXPECT_TRUE(editsKept());
            EXPECT_TRUE(recorder.messages.empty());
        }
    }
}

} // namespace
} // namespace valdrix::test
