// Programmer > "Vérifier", "Vérifier après programmation" and the device-ID
// warnings from the main window, against the simulated programmer; with the
// configuration window and Enregistrer sous on a read-back.

#include "tests/ops/simfixture.h"

#include "app/views/configwindow.h"
#include "common/settings.h"
#include "image/hexloader.h"
#include "tests/image/imagediff.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <functional>

using namespace valdrix::test;
using valdrix::app::MessageKind;
using valdrix::image::test::changedCells;
using valdrix::sim::Behaviour;

namespace {

const QString kProtectedNote =
    QStringLiteral("\nMémoire programme protégée : seule la configuration a été vérifiée");

class VerifyTest : public ProgrammerTest {
protected:
    ~VerifyTest() override { valdrix::settings::setVerifyAfterProgramming(false); }

    // A file programmed into the chip, the record and the messages cleared.
    void programmed(const char* name) {
        open(fixture(name));
        recorder.messages.clear();
        window.onProgram();
        const QString eeprom = QByteArray(name) == "blink.hex" ? kBlinkEepromNotWritten : "";
        ASSERT_EQ(recorder.messages, std::vector{information("Programmation réussie" + eeprom)});
        recorder.messages.clear();
        sim.clearRecord();
    }

    std::vector<Message> verify() {
        recorder.messages.clear();
        sim.clearRecord();
        window.onVerify();
        return recorder.messages;
    }
};

} // namespace

TEST_F(VerifyTest, ToutThenVerifierReadsTheChipBackAndChangesNothing) {
    programmed("blink.hex");
    const auto before = changedCells(window.tables());
    bool statusDuring = false;
    std::vector<bool> enabledDuring;
    QTimer::singleShot(0, &window, [&] {
        statusDuring = window.statusLabel->isVisible() &&
                       window.statusLabel->text() == "VÉRIFICATION EN COURS" &&
                       window.progressBar->isVisible();
        for (QAction* action :
             {window.openAction, window.saveAsAction, window.programAction, window.eraseAction,
              window.readAction, window.verifyAction, window.verifyAfterProgrammingAction})
            enabledDuring.push_back(action->isEnabled());
    });
    EXPECT_EQ(verify(), std::vector{information("Vérification réussie")});
    EXPECT_EQ(letters(), "RCB");
    EXPECT_TRUE(statusDuring);
    EXPECT_EQ(enabledDuring, std::vector<bool>(7, false));
    EXPECT_FALSE(window.statusLabel->isVisible());
    EXPECT_FALSE(window.progressBar->isVisible());
    EXPECT_EQ(window.progressBar->value(), 511);
    EXPECT_EQ(window.headingLabel->text(), "Fichier blink.hex"); // the heading stays the file's
    EXPECT_EQ(changedCells(window.tables()), before);
    EXPECT_TRUE(window.isProgrammable());
    EXPECT_TRUE(window.verifyAction->isEnabled());
}

// The headline claims no verification of what was not compared.
// Lire of a protected chip: the program memory shown is the chip's 0000s,
// not its program, and the box says so.
TEST_F(VerifyTest, VerifierAfterProgrammingGivesOneMessageAndIsRemembered) {
    open(fixture("blink.hex"));
    EXPECT_FALSE(window.verifyAfterProgrammingAction->isChecked()) << "off by default";
    window.verifyAfterProgrammingAction->trigger();
    EXPECT_TRUE(window.verifyAfterProgrammingAction->isChecked());
    EXPECT_TRUE(valdrix::settings::verifyAfterProgramming());
    EXPECT_TRUE(valdrix::app::MainWindow().verifyAfterProgrammingAction->isChecked())
        << "the next run";

    window.onProgram();
    EXPECT_EQ(recorder.messages, std::vector{information("Programmation et vérification réussies" +
                                                         kBlinkEepromNotWritten)});
    EXPECT_EQ(letters(), expectedProgramming(512, true) + "RCB");

    // A word that does not hold what was written.
    sim.setStuckWord(0x0010, 0x0000);
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(
        recorder.messages,
        std::vector{warning("Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0EF0")});

    // A failed programming is told as before, without a verification.
    sim.setBehaviour(Behaviour{.refuse = "F"});
    sim.clearRecord();
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(recorder.messages,
              std::vector{information("Erreur de programmation à l'adresse 0000")});
    EXPECT_EQ(letters(), expectedProgramming(512, true));

    window.verifyAfterProgrammingAction->trigger();
    EXPECT_FALSE(valdrix::settings::verifyAfterProgramming());
}

// "Vérifier avant protection": an image with code protection is programmed
// without it and verified whole, then programmed with it; without the
// option, Tout says that program memory could not be verified.
TEST_F(VerifyTest, VerifierAvantProtectionVerifiesWhatTheProtectionWouldHide) {
    window.verifyAfterProgrammingAction->trigger();
    open(fixture("settings.hex")); // CONFIG1 04CE: CP and CPD on
    sim.setStuckWord(0x0100, 0x0000);
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(recorder.messages,
              std::vector{warning("Programmation réussie, mémoire programme non vérifiable" +
                                  kProtectedNote +
                                  "\nCochez Programmer > Vérifier avant protection pour la "
                                  "vérifier avant de la protéger.")});

    EXPECT_FALSE(window.verifyBeforeProtectAction->isChecked()) << "off by default";
    window.verifyBeforeProtectAction->trigger();
    EXPECT_TRUE(valdrix::settings::verifyBeforeProtect());
    EXPECT_TRUE(valdrix::app::MainWindow().verifyBeforeProtectAction->isChecked())
        << "the next run";
    std::vector<bool> enabledDuring;
    QTimer::singleShot(0, &window, [&] {
        enabledDuring.push_back(window.verifyBeforeProtectAction->isEnabled());
    });
    sim.clearRecord();
    recorder.messages.clear();
    window.onProgram();
    EXPECT_EQ(enabledDuring, std::vector{false});
    const std::string firstPass = expectedProgramming(512, true) + "RCB";
    EXPECT_EQ(letters(), firstPass);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(recorder.messages[0].text.endsWith(
        "\nLe chip n'a pas été protégé : il reste programmé sans protection."))
        << recorder.messages[0].text.toStdString();
    EXPECT_EQ(sim.configMemory()[7], 0x25CE) << "both protections off";

    // A good chip: verified, then protected. The option works without
    // "Vérifier après programmation" too.
    window.verifyAfterProgrammingAction->trigger();
    valdrix::sim::Simulator good;
    good.start();
    window.choosePort(QString::fromStdString(good.devicePath()));
    recorder.messages.clear();
    window.onProgram();
    std::string wire;
    for (const valdrix::sim::Frame& frame : good.commands())
        wire += frame.command;
    // The configuration read back after the protection: it took.
    EXPECT_EQ(wire, firstPass + expectedProgramming(512, true) + "CB");
    EXPECT_EQ(recorder.messages,
              std::vector{information("Programmation et vérification réussies\nVérifié sans "
                                      "protection, puis effacé et programmé de nouveau avec la "
                                      "protection.")});
    EXPECT_EQ(good.configMemory()[7], 0x04CE);
    window.verifyBeforeProtectAction->trigger();
    EXPECT_FALSE(valdrix::settings::verifyBeforeProtect());
}

// What the verification and the read tell of each device ID is the
// session's (tests/session/test_sessiononfake.cpp); the configuration window
// names the chip read.
TEST_F(VerifyTest, DeviceIdIsShownAfterARead) {
    struct Case {
        std::uint16_t deviceId;
        QString line; // of the configuration window
    };
    const Case cases[] = {
        {0x0765, "0765 : PIC16F88, révision 5"},
        {0x0723, "0723 : PIC16F87, révision 3, pas un PIC16F88"},
        {0x0000, "0000 : aucun circuit n'a répondu"},
        {0x3FFF, "3FFF : aucun circuit n'a répondu"},
        {0x1234, "1234 : circuit inconnu"},
    };
    programmed("blink.hex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceId);
        sim.setDeviceId(c.deviceId);
        window.onRead();
        window.onConfigEditor();
        valdrix::app::ConfigWindow* decoded = window.configWindow();
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(decoded->isReadBack());
        const auto labels = decoded->findChildren<QLabel*>();
        const bool shown = std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->isVisibleTo(decoded) && label->text() == c.line;
        });
        EXPECT_TRUE(shown) << c.line.toStdString();
        decoded->close();
    }
}

// A read-back saved and opened again gives the same tables, and srec_cat
// reads the saved file as the chip's bytes.
TEST_F(VerifyTest, ReadBackSavedAndReopenedGivesTheSameTables) {
    for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a)
        sim.setProgramWord(a, std::uint16_t((a * 0x0123 + 0x0A5) & 0x3FFF));
    sim.setConfigWord(7, 0x3F30);
    open(fixture("blink.hex"));
    recorder.messages.clear();
    window.onRead();
    ASSERT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    const auto read = changedCells(window.tables());

    const QString path = folder.filePath("lecture.hex");
    QString offered;
    window.setSaveChooser([&](QWidget*, const QString& previous) {
        offered = previous;
        return std::optional(path);
    });
    window.onSaveAs();
    // Not the file opened before the read: a new name beside it.
    EXPECT_EQ(offered, QFileInfo(fixture("blink.hex")).dir().filePath("lecture.hex"));
    open(path);
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    EXPECT_EQ(changedCells(window.tables()), read);

    QProcess srecCat;
    srecCat.start(VALDRIX_SREC_CAT, {path, "-Intel", "-crop", "0", "0x2000", "-o", "-", "-Binary"});
    ASSERT_TRUE(srecCat.waitForFinished(30000));
    ASSERT_EQ(srecCat.exitCode(), 0) << srecCat.readAllStandardError().toStdString();
    const QByteArray bytes = srecCat.readAllStandardOutput();
    ASSERT_EQ(bytes.size(), 0x2000);
    const auto chip = sim.programMemory();
    for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a) {
        const int word = std::uint8_t(bytes[2 * a]) | std::uint8_t(bytes[2 * a + 1]) << 8;
        ASSERT_EQ(word, chip[std::size_t(a)]) << a;
    }
}
