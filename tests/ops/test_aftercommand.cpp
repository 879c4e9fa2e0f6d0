// What the main window shows and allows once a programmer command has ended,
// against the simulated programmer: a read that did not finish is said to be
// incomplete and is never saved, a command's status goes however it ended,
// "Tout" and "Vérifier" take the file as it is on disk, and a read-back is
// never offered to be saved over a file that holds a program.

#include "tests/ops/simfixture.h"

#include "common/settings.h"

#include <QFileInfo>

using namespace valdrix::test;
using valdrix::app::MessageKind;
using valdrix::sim::Behaviour;

namespace {

const QString kEepromNotRead =
    QStringLiteral("EEPROM non lue : le programmateur n'a pas de commande pour la lire");

// Row 0 of program memory, then the end record; and the same source
// assembled again after an edit: two other words, a file of another size.
const QByteArray kSmallHex = ":100000008A0100308A0008000000000000000000A3\r\n"
                             ":00000001FF\r\n";
const QByteArray kEditedHex = ":040000003412BC0AF0\r\n:00000001FF\r\n";
// The edit again, with the same size as the first: only its times differ.
const QByteArray kSameSizeHex = ":100000003412BC0A080000000000000000000000DC\r\n"
                                ":00000001FF\r\n";

class AfterCommandTest : public ProgrammerTest {
protected:
    ~AfterCommandTest() override { valdrix::settings::setVerifyAfterProgramming(false); }

    // Fichier > Enregistrer sous, answering the dialog with `path`; the
    // names offered are kept.
    void saveAs(const QString& path) {
        window.setSaveChooser([this, path](QWidget*, const QString& previous) {
            offered << previous;
            return std::optional(path);
        });
        window.onSaveAs();
    }

    bool statusShown() const {
        return window.statusLabel->isVisible() || window.progressBar->isVisible();
    }

    // The first line of program memory in the simulator's dump.
    std::string firstDumpRow() const {
        const std::string dump = sim.memoryDump();
        const std::size_t start = dump.find("0000:");
        return dump.substr(start, dump.find('\n', start) - start);
    }

    QStringList offered;
};

} // namespace

// However a Lire ends early, the label says how far it went (never the
// result label over part of a chip), its status goes, and the part read
// cannot be saved as if it were a whole chip; a complete read then can.
TEST_F(AfterCommandTest, AnIncompleteReadIsSaidSoAndIsNeverSaved) {
    Behaviour shortBlock;
    shortBlock.shortBlock = 100;
    Behaviour noBlocks;
    noBlocks.noBlocks = true;
    Behaviour refuseB;
    refuseB.refuse = "B";
    struct Case {
        const char* what;
        Behaviour behaviour;
        bool noPort;
        const char* blocks; // of 514
    };
    const Case cases[] = {
        // The configuration blocks are read all the same.
        {"programmer stops after 100 blocks", shortBlock, false, "102 blocs"},
        {"no program blocks", noBlocks, false, "2 blocs"},
        {"no configuration blocks", refuseB, false, "512 blocs"},
        {"port that cannot be opened", Behaviour{}, true, "0 bloc"}, // as French counts
    };
    const QString saved = folder.filePath("partie.hex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setBehaviour(c.behaviour);
        if (c.noPort) {
            window.serialLink().close();
            window.setPortName(folder.filePath("no-programmer"));
        }
        recorder.messages.clear();
        window.onRead();
        ASSERT_EQ(recorder.messages.size(), 1u);
        const QString heading = QStringLiteral("LECTURE INCOMPLÈTE : %1 sur 514").arg(c.blocks);
        EXPECT_EQ(window.headingLabel->text(), heading);
        EXPECT_FALSE(statusShown());

        recorder.messages.clear();
        offered.clear();
        saveAs(saved);
        EXPECT_EQ(recorder.messages,
                  std::vector{warning(QStringLiteral("La lecture est incomplète (%1 sur 514) "
                                                     ": les tableaux ne montrent qu'une partie du "
                                                     "circuit, qui n'est pas enregistrée.")
                                          .arg(c.blocks))});
        EXPECT_TRUE(offered.isEmpty());
        EXPECT_FALSE(QFile::exists(saved));

        // The EEPROM view says what it holds: nothing read.
        window.onDataView();
        EXPECT_EQ(window.headingLabel->text(), heading + "\n" + kEepromNotRead);
        window.onProgramView();
        EXPECT_EQ(window.headingLabel->text(), heading);
        if (c.noPort)
            window.setPortName(QString::fromStdString(sim.devicePath()));
    }

    sim.setBehaviour(Behaviour{});
    recorder.messages.clear();
    window.onRead();
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    EXPECT_EQ(window.headingLabel->text(), "RESULTAT DE LA LECTURE");
    window.onDataView();
    EXPECT_EQ(window.headingLabel->text(), "RESULTAT DE LA LECTURE\n" + kEepromNotRead);
    EXPECT_EQ(window.headingLabel->size(), window.headingLabel->sizeHint());
    saveAs(saved);
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    EXPECT_TRUE(QFile::exists(saved));

    // A file's EEPROM view has no such line.
    open(fixture("blink.hex"));
    window.onDataView();
    EXPECT_EQ(window.headingLabel->text(), "Fichier blink.hex");
}

// A port that cannot be opened ends each command before it could hide its
// status: it goes all the same, and does not stay through the next commands.
TEST_F(AfterCommandTest, EveryCommandHidesItsStatusHoweverItEnds) {
    open(fixture("blink.hex"));
    window.setPortName(folder.filePath("no-programmer"));
    const std::pair<const char*, void (valdrix::app::MainWindow::*)()> commands[] = {
        {"Lire", &valdrix::app::MainWindow::onRead},
        {"Vérifier", &valdrix::app::MainWindow::onVerify},
        {"Tout", &valdrix::app::MainWindow::onProgram},
        {"Effacer", &valdrix::app::MainWindow::onErase},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        open(fixture("blink.hex"));
        recorder.messages.clear();
        (window.*command)();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_FALSE(statusShown());
    }
    // And once the programmer answers, each shows its status while it runs.
    window.setPortName(QString::fromStdString(sim.devicePath()));
    bool shownDuringRead = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { shownDuringRead |= statusShown(); });
    Behaviour slow;
    slow.blockGap = std::chrono::milliseconds(1);
    sim.setBehaviour(slow);
    watch.start(5);
    window.onRead();
    watch.stop();
    EXPECT_TRUE(shownDuringRead);
    EXPECT_FALSE(statusShown());
}

// The file was assembled again a moment ago, before the change has settled
// and been read: Tout, its verification and Vérifier use the new contents.
TEST_F(AfterCommandTest, ToutAndVerifierTakeTheFileAsItIsOnDisk) {
    const QString path = writeFile("small.hex", kSmallHex);
    open(path);
    writeFile("small.hex", kEditedHex);
    recorder.messages.clear();
    window.onProgram(); // at once: no event has told of the change
    EXPECT_EQ(recorder.messages, std::vector{information("Programmation réussie")});
    EXPECT_EQ(firstDumpRow(), "0000: 1234 0ABC 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF");
    EXPECT_TRUE(window.headingLabel->text().startsWith("Fichier small.hex (rechargé à "))
        << window.headingLabel->text().toStdString();

    // The same size, other words: the times tell.
    QTest::qWait(20);
    writeFile("small.hex", kSameSizeHex);
    window.verifyAfterProgrammingAction->trigger();
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(recorder.messages,
              std::vector{information("Programmation et vérification réussies")});
    EXPECT_EQ(firstDumpRow(), "0000: 1234 0ABC 0008 0000 0000 0000 0000 0000");

    // Back to the first file: Vérifier compares the chip with it, not with
    // the tables of a moment ago.
    writeFile("small.hex", kSmallHex);
    recorder.messages.clear();
    window.onVerify();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(
        "Erreur de vérification à l'adresse 0000 : lu 1234, attendu 018A"))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(window.tables().prog.cell(1, 0), "018A");

    // Broken meanwhile: nothing is sent, and the error names the file.
    writeFile("small.hex", ":zz\r\n");
    sim.clearRecord();
    recorder.messages.clear();
    window.onProgram();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages[0].text.endsWith("\nLe fichier " + path + " est refusé."));
    EXPECT_EQ(letters(), "");
}

// Save as copy.hex, open copy.hex, Lire: the read image must not be offered
// to be saved over copy.hex (a read of a blank or protected chip would
// spoil it), nor over a file called lecture.hex that was opened.
TEST_F(AfterCommandTest, AReadBackIsNeverOfferedOverTheFileOpened) {
    const QString copy = folder.filePath("copy.hex");
    open(fixture("blink.hex"));
    saveAs(copy);
    open(copy);
    window.onRead();
    saveAs(folder.filePath("read.hex"));
    EXPECT_EQ(offered, QStringList({fixture("blink.hex"), folder.filePath("lecture.hex")}));

    // The read-back saved last is offered for the next read...
    offered.clear();
    window.onRead();
    saveAs(folder.filePath("read.hex"));
    EXPECT_EQ(offered, QStringList{folder.filePath("read.hex")});

    // ...unless it is the file opened since.
    offered.clear();
    open(folder.filePath("read.hex"));
    window.onRead();
    saveAs(folder.filePath("lecture.hex"));
    EXPECT_EQ(offered, QStringList{folder.filePath("lecture.hex")});
    offered.clear();
    open(folder.filePath("lecture.hex"));
    window.onRead();
    saveAs(folder.filePath("other.hex"));
    EXPECT_EQ(offered, QStringList{folder.filePath("lecture-2.hex")});
    EXPECT_EQ(recorder.messages.size(), 4u); // "Lecture complète" each time
}
