// Programmer > "Lire" from the main window, against the simulated
// programmer: every word of the chip must come back, however the programmer
// paces its blocks.

#include "tests/ops/simfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <set>

using namespace valdrix::test;
using valdrix::sim::Behaviour;

namespace {

class ReadBackTest : public ProgrammerTest {
protected:
    // A chip whose every word differs from its neighbours, in both bytes.
    void fillChip() {
        for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a)
            sim.setProgramWord(a, std::uint16_t((a * 0x0123 + 0x0A5) & 0x3FFF));
        for (int i = 0; i < valdrix::chip::kConfigArea.words(); ++i)
            if (i != 6) // the device ID stays the simulated 16F88's
                sim.setConfigWord(i, std::uint16_t(0x3F00 + i * 0x11));
    }

    void expectTablesHoldTheChip() {
        EXPECT_EQ(words(window.tables().prog), sim.programMemory());
        EXPECT_EQ(words(window.tables().config), sim.configMemory());
        const auto& prog = window.tables().prog;
        EXPECT_EQ(prog.cell(1, 1), "09BD"); // word 8: 8 * 0x123 + 0xA5, four upper-case digits
        EXPECT_EQ(prog.cell(0, 511), "0FF8");
        EXPECT_EQ(window.tables().config.cell(0, 1), "2008");
        for (int row = 0; row < 32; ++row)
            for (int column = 1; column <= 8; ++column)
                ASSERT_EQ(window.tables().data.cell(column, row), "3FFF");
    }
};

} // namespace

TEST_F(ReadBackTest, EveryPacingReadsBackExactly) {
    struct Case {
        const char* what;
        Behaviour behaviour;
    };
    Behaviour paced;
    paced.paced = true;
    Behaviour backToBack;
    backToBack.backToBack = true;
    Behaviour late;
    late.delay = std::chrono::milliseconds(300);
    const Case cases[] = {
        {"full speed with gaps", Behaviour{}},
        {"19200 baud", paced},
        {"back to back", backToBack},
        {"answers 300 ms late", late},
    };
    fillChip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setBehaviour(c.behaviour);
        sim.clearRecord();
        recorder.messages.clear();
        window.onRead();
        EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
        EXPECT_EQ(letters(), "RCB");
        expectTablesHoldTheChip();
        EXPECT_EQ(window.headingLabel->text(), "RESULTAT DE LA LECTURE");
        EXPECT_EQ(window.windowTitle(), "Valdrix mémoire programme");
        EXPECT_FALSE(window.statusLabel->isVisible());
        EXPECT_FALSE(window.progressBar->isVisible());
        EXPECT_TRUE(window.programMemoryTable->isVisible());
    }
}

TEST_F(ReadBackTest, RowsAndProgressShowWhileTheBlocksComeNotOnceABlock) {
    // The programmer pauses 2 ms before each block: the read lasts a second.
    fillChip();
    Behaviour slow;
    slow.blockGap = std::chrono::milliseconds(2);
    sim.setBehaviour(slow);
    QSignalSpy announced(&window.tables().prog, &QAbstractItemModel::dataChanged);
    std::set<int> positionsSeen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { positionsSeen.insert(window.progressBar->value()); });
    watch.start(10);
    window.onRead();
    watch.stop();
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    expectTablesHoldTheChip();
    // Rows are announced to the view in batches as they come, the progress
    // bar moves on meanwhile.
    EXPECT_GT(announced.count(), 2);
    EXPECT_LT(announced.count(), 200);
    EXPECT_GT(positionsSeen.size(), 2u);
}

TEST_F(ReadBackTest, StaleBytesBeforeTheReadAreNotTakenForTheChip) {
    fillChip();
    window.onErase(); // acknowledged twice: the second "E" lingers
    Behaviour twice;
    twice.doubleAck = true;
    sim.setBehaviour(twice);
    window.onErase();
    QTest::qWait(100);
    sim.setBehaviour(Behaviour{});
    fillChip();
    recorder.messages.clear();
    window.onRead();
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    expectTablesHoldTheChip();
}

// A wrong byte in place of the "B" acknowledgement, the configuration blocks
// after it: the blocks are not taken, neither by Lire nor by Vérifier, since
// one byte off every configuration word would be wrong (device ID, CONFIG1).
// The read is incomplete; the next one, with a right "B", is whole.
TEST_F(ReadBackTest, AWrongByteInPlaceOfBNeverShiftsTheConfiguration) {
    fillChip();
    // Words whose every byte is at most 3F (a PIC16F87's device ID and a
    // CONFIG1 without code protection among them): one byte off, they would
    // still pass for words of the chip.
    for (int i = 0; i < valdrix::chip::kConfigArea.words(); ++i)
        sim.setConfigWord(i, std::uint16_t(0x0101 * i));
    sim.setDeviceId(0x0723);
    sim.setConfigWord(7, 0x3F30);
    Behaviour wrongB;
    wrongB.readConfigAnswer = 'b';
    Behaviour wrongBBackToBack = wrongB;
    wrongBBackToBack.backToBack = true;
    for (const Behaviour& behaviour : {wrongB, wrongBBackToBack}) {
        SCOPED_TRACE(behaviour.backToBack ? "blocks back to back" : "blocks with gaps");
        sim.setBehaviour(behaviour);
        recorder.messages.clear();
        window.onRead();
        EXPECT_EQ(recorder.messages, std::vector{warning("Pas de réponse du programmateur")});
        EXPECT_EQ(words(window.tables().prog), sim.programMemory());
        EXPECT_EQ(words(window.tables().config), std::vector<std::uint16_t>(16, 0x3FFF));
    }

    open(fixture("blink.hex"));
    sim.setBehaviour({});
    window.onProgram();
    sim.setBehaviour(wrongB);
    recorder.messages.clear();
    window.onVerify();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de réponse du programmateur")});

    sim.setBehaviour({});
    recorder.messages.clear();
    window.onRead();
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages[0], information("Lecture complète"));
    EXPECT_EQ(words(window.tables().config), sim.configMemory());
}

TEST_F(ReadBackTest, UnpluggedDuringTheReadEndsItWithoutHanging) {
    fillChip();
    Behaviour paced;
    paced.paced = true;
    sim.setBehaviour(paced);
    QTimer::singleShot(500, [&] { sim.hangUp(); });
    QElapsedTimer clock;
    clock.start();
    window.onRead();
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Never a success: the port error of "C", or its missing answer when the
    // hang-up is noticed only during that wait.
    EXPECT_NE(recorder.messages[0].kind, valdrix::app::MessageKind::Information);
    EXPECT_TRUE(window.readAction->isEnabled());
}

TEST_F(ReadBackTest, ViewsAfterAReadBackAndToutNeedsAFileOpenedBefore) {
    fillChip();
    window.onConfigView();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    recorder.messages.clear();

    window.onRead();
    window.onConfigView();
    EXPECT_TRUE(window.configTable->isVisible());
    EXPECT_EQ(window.windowTitle(), "Valdrix configuration mémoire");
    EXPECT_EQ(window.tables().config.cell(1, 0), "3F00");
    window.onDataView();
    EXPECT_TRUE(window.dataTable->isVisible());
    EXPECT_FALSE(window.configTable->isVisible());
    // Reading again from the configuration view returns to program memory.
    window.onRead();
    EXPECT_TRUE(window.programMemoryTable->isVisible());
    EXPECT_FALSE(window.dataTable->isVisible());

    window.onProgram();
    EXPECT_EQ(recorder.messages,
              std::vector({information("Lecture complète"), information("Lecture complète"),
                           warning("Pas de fichier ouvert")}));

    // With a file opened earlier in the run, "Tout" writes what was read.
    open(fixture("blink.hex"));
    window.onRead();
    const auto readWords = words(window.tables().prog);
    window.onErase();
    window.onProgram();
    EXPECT_EQ(sim.programMemory(), readWords);
    EXPECT_EQ(recorder.messages.back(), information("Programmation réussie"));
}

// A read-back that did not bring every block leaves a half-blank image in the
// tables: "Tout" must refuse it, however the read ended, until a file is
// opened again. The views still show what was read.
TEST_F(ReadBackTest, IncompleteReadBackIsNeverProgrammable) {
    Behaviour shortBlock;
    shortBlock.shortBlock = 100;
    Behaviour refuseB;
    refuseB.refuse = "B";
    Behaviour cutDuringRead;
    cutDuringRead.cutAfter = 1; // the line goes with the "R"
    struct Case {
        const char* what;
        Behaviour behaviour;
        bool unplugged;
    };
    const Case cases[] = {
        {"programmer stops after 100 blocks", shortBlock, false},
        {"configuration blocks missing", refuseB, false},
        {"programmer unplugged before the read", Behaviour{}, true},
        {"line cut during the read", cutDuringRead, false}, // last: the line is gone
    };
    fillChip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(fixture("blink.hex"));
        ASSERT_TRUE(window.isProgrammable());
        window.onErase();
        sim.setBehaviour(c.behaviour);
        if (c.unplugged) {
            window.serialLink().close();
            window.setPortName(QStringLiteral("/nonexistent/programmer"));
        }
        recorder.messages.clear();
        window.onRead();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_NE(recorder.messages[0].kind, valdrix::app::MessageKind::Information);
        EXPECT_FALSE(window.isProgrammable());

        // Whatever the programmer does now, nothing reaches the chip.
        if (!sim.hungUp())
            sim.setBehaviour(Behaviour{});
        sim.clearRecord();
        window.onProgram();
        EXPECT_EQ(recorder.messages.back(), warning("Pas de fichier ouvert"));
        EXPECT_EQ(letters(), "");
        window.onConfigView(); // the read image can still be looked at
        EXPECT_TRUE(window.configTable->isVisible());
        if (c.unplugged)
            window.setPortName(QString::fromStdString(sim.devicePath()));
    }
}

TEST_F(ReadBackTest, CompleteReadBackKeepsAnOpenedFileProgrammable) {
    fillChip();
    open(fixture("blink.hex"));
    window.onRead();
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
}
