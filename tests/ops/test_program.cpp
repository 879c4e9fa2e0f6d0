// Programmer > "Tout" and "Effacer" from the main window, against the
// simulated programmer.

#include "app/menus/actionneeds.h"
#include "tests/ops/simfixture.h"

using namespace valdrix::test;
using valdrix::app::MessageKind;
using valdrix::sim::Behaviour;

namespace {

using ProgramTest = ProgrammerTest;

} // namespace

TEST_F(ProgramTest, ToutWritesTheAssembledImageWordForWord) {
    open(fixture("blink.hex"));
    ASSERT_TRUE(window.isProgrammable());
    window.onProgram();

    EXPECT_EQ(recorder.messages,
              std::vector{information("Programmation réussie" + kBlinkEepromNotWritten)});
    EXPECT_EQ(letters(), expectedProgramming(512, true));
    const auto frames = sim.commands();
    for (int row = 0; row < 512; ++row)
        ASSERT_EQ(frames[std::size_t(2 + row)].address, 8 * row) << row;
    EXPECT_EQ(frames[515].address, 0x2000);
    EXPECT_EQ(frames[516].address, 0x2008);

    // The chip holds what was loaded, and what gpasm assembled: goto start at
    // the reset vector, the configuration words.
    EXPECT_EQ(sim.programMemory(), masked(words(window.tables().prog)));
    std::vector<std::uint16_t> config = words(window.tables().config);
    config[6] = sim.deviceId(); // the chip's own, not writable
    EXPECT_EQ(sim.configMemory(), masked(config));
    EXPECT_EQ(sim.programMemory()[0], 0x2813);
    EXPECT_EQ(sim.configMemory()[7], 0x3F30);
    EXPECT_EQ(sim.configMemory()[8], 0x3FFC);
    EXPECT_EQ(sim.programMemory()[0xFFC], 0x3456);

    // The status widgets are gone again.
    EXPECT_FALSE(window.statusLabel->isVisible());
    EXPECT_FALSE(window.progressBar->isVisible());
}

TEST_F(ProgramTest, ToutRefusesWithoutAGoodFileAndSendsNothing) {
    window.onProgram();
    const QString bad = writeFile("bad.hex", ":100000008A0100308A0008000000000000000000A3\n"
                                             ":0400100000000000FF\n");
    open(bad);
    ASSERT_FALSE(window.isProgrammable());
    recorder.messages.erase(recorder.messages.begin() + 1); // the load's error
    window.onProgram();
    EXPECT_EQ(recorder.messages,
              std::vector({warning("Pas de fichier ouvert"), warning("Pas de fichier ouvert")}));
    EXPECT_EQ(sim.received(), "");
}

// A file with EEPROM data only (or nothing at all for the chip) opens, but
// "Tout" would erase the chip and write it blank: it says why and sends
// nothing. A read-back of the chip is then something to program.
TEST_F(ProgramTest, ToutRefusesAFileWithNothingForTheChip) {
    open(writeFile("eeprom.hex", ":020000040000FA\n:02420000560066\n:00000001FF\n"));
    ASSERT_TRUE(window.isProgrammable());
    EXPECT_EQ(window.tables().data.cell(1, 0), "0056");
    recorder.messages.clear();
    window.onProgram();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              "Le fichier eeprom.hex ne contient aucune donnée à programmer.");
    EXPECT_EQ(sim.received(), "");
    EXPECT_TRUE(window.programAction->isEnabled());

    window.onRead();
    sim.clearRecord();
    window.onProgram();
    EXPECT_EQ(letters(), expectedProgramming(512, true));
}

TEST_F(ProgramTest, MenuIsDisabledDuringACommandAndEnabledAfterAnError) {
    open(fixture("blink.hex"));
    // The programmer is unplugged in the middle of the programming: the next
    // command of the sequence cannot reopen the port, an error ends "Tout".
    sim.setBehaviour(Behaviour{.cutAfter = 200});
    std::vector<bool> enabledDuring, declaredEnabledDuring;
    QTimer::singleShot(0, &window, [&] {
        for (QAction* action :
             {window.openAction, window.programAction, window.eraseAction, window.readAction,
              window.configViewAction, window.dataViewAction, window.programViewAction})
            enabledDuring.push_back(action->isEnabled());
        enabledDuring.push_back(!window.quitAction->isEnabled());
        enabledDuring.push_back(!window.aboutAction->isEnabled());
        // and every action that says it needs an idle programmer
        for (QAction* action :
             valdrix::app::actionsNeeding(window, valdrix::app::Need::IdleProgrammer))
            declaredEnabledDuring.push_back(action->isEnabled());
    });
    window.onProgram();
    EXPECT_EQ(enabledDuring, std::vector<bool>(9, false));
    ASSERT_FALSE(declaredEnabledDuring.empty());
    EXPECT_EQ(declaredEnabledDuring, std::vector<bool>(declaredEnabledDuring.size(), false));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    // Cut while a frame is written (the write fails), or during a wait (the
    // next step finds the line gone).
    EXPECT_TRUE(recorder.messages[0].text.contains("(win error code: ") ||
                recorder.messages[0].text.contains("coupée pendant la commande"))
        << recorder.messages[0].text.toStdString();
    for (QAction* action :
         {window.openAction, window.programAction, window.eraseAction, window.readAction,
          window.configViewAction, window.dataViewAction, window.programViewAction})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}
