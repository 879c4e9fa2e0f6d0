// The session's flows against the in-process fake programmer: what each
// command tells once the programmer has answered (refusals, no answer,
// differences, missing blocks), in milliseconds. The same flows on the
// serial line are in test_chipsession.cpp; the window's own part in
// tests/ops/.

#include "common/error.h"
#include "image/chipimage.h"
#include "ops/outcome.h"
#include "ops/statusview.h"
#include "session/chipsession.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/commandletters.h"
#include "tests/support/settingssandbox.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace valdrix::test {
namespace {

using session::ChipSession;
using session::Report;
using sim::Behaviour;
using Kind = ops::Message::Kind;
using Told = std::vector<std::pair<Kind, QString>>;

Told told(const Report& report) {
    Told out;
    for (const ops::Message& outcome : report.messages)
        out.emplace_back(outcome.kind, outcome.text);
    return out;
}

Told information(const QString& text) {
    return {{Kind::Information, text}};
}

Told warning(const QString& text) {
    return {{Kind::Warning, text}};
}

// A data record of words, each low byte first, at word address `address`.
QByteArray wordRecord(std::uint16_t address, const std::vector<std::uint16_t>& words) {
    QByteArray bytes;
    bytes.append(char(2 * words.size())).append(char(address >> 7)).append(char(address << 1));
    bytes.append('\0');
    for (const std::uint16_t word : words)
        bytes.append(char(word & 0xFF)).append(char(word >> 8));
    int sum = 0;
    for (const char byte : bytes)
        sum += std::uint8_t(byte);
    bytes.append(char(-sum));
    return ":" + bytes.toHex().toUpper() + "\n";
}

const QString kProtectedNote =
    QStringLiteral("\nMémoire programme protégée : seule la configuration a été vérifiée");

const QString kBlinkEepromNotWritten =
    QStringLiteral("\nLes 12 octets de l'EEPROM de données n'ont pas été écrits : le "
                   "programmateur n'a pas de commande pour l'EEPROM.");

// A status view that keeps whether the status and the progress bar show.
class StatusShown : public ops::StatusView {
public:
    void setHeadingText(const QString&) override {}
    void setStatusText(const QString&) override {}
    void setStatusVisible(bool visible) override { statusVisible = visible; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgressMaximum(int maximum) override { maximum_ = maximum; }
    void setProgressPosition(int position) override { position_ = position; }
    int progressPosition() const override { return position_; }
    int progressMaximum() const override { return maximum_; }

    bool statusVisible = false;
    bool progressVisible = false;

private:
    int maximum_ = 100;
    int position_ = 0;
};

class SessionOnFake : public ::testing::Test {
protected:
    SessionOnFake() {
        auto programmer = std::make_unique<sim::FakeProgrammer>();
        fake = programmer.get();
        session = std::make_unique<ChipSession>(std::move(programmer));
    }

    QString writeFile(const QString& name, const QByteArray& contents) {
        return writeFileIn(folder, name, contents);
    }

    static QString fixture(const char* name) {
        return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
    }

    std::string letters() const { return commandLetters(fake->commands()); }

    Report program() { return session->program({false, false}, view); }
    Report verify() {
        fake->clearRecord();
        return session->verify(view);
    }

    SettingsSandbox settingsSandbox;
    QTemporaryDir folder;
    sim::FakeProgrammer* fake = nullptr;
    std::unique_ptr<ChipSession> session;
    StatusShown view;
};

TEST_F(SessionOnFake, EveryRefusalIsReportedWithTheFirstAddressNotWritten) {
    struct Case {
        const char* what;
        Behaviour behaviour;
        std::string wire;
        const char* address;
    };
    const Behaviour nakRow10{.nakFrame = 10};
    const Behaviour nakConfig1{.nakConfigFrame = 1};
    const Behaviour refuseC{.refuse = "C"};
    const Behaviour refuseF{.refuse = "F"};
    const Behaviour nakRow10RefuseC{.refuse = "C", .nakFrame = 10};
    const Behaviour nakRow10AndConfig0{.nakFrame = 10, .nakConfigFrame = 0};
    const Behaviour failedFinish{.finishAnswer = 'X'};
    const Case cases[] = {
        {"row 10 refused", nakRow10, expectedProgramming(11, true), "0050"},
        {"configuration row 1 refused", nakConfig1, expectedProgramming(512, true), "2008"},
        {"C refused", refuseC, expectedProgramming(512, false), "2000"},
        {"row 10 and C refused", nakRow10RefuseC, expectedProgramming(11, false), "0050"},
        {"row 10 and configuration row 0 refused", nakRow10AndConfig0,
         expectedProgramming(11, true, 1), "0050"},
        {"F refused", refuseF, expectedProgramming(512, true), "0000"},
        {"F answered wrong", failedFinish, expectedProgramming(512, true), "0000"},
    };
    session->open(fixture("blink.hex"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->setBehaviour(c.behaviour);
        fake->clearRecord();
        const Report report = program();
        EXPECT_EQ(letters(), c.wire);
        EXPECT_EQ(told(report),
                  information(QStringLiteral("Erreur de programmation à l'adresse ") + c.address));
    }
}

TEST_F(SessionOnFake, NoAnswerToEraseOrStart) {
    struct Case {
        const char* refuse;
        std::string wire;
    };
    const Case cases[] = {{"E", "E"}, {"S", "ES"}};
    session->open(fixture("blink.hex"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse);
        fake->setBehaviour(Behaviour{.refuse = c.refuse});
        fake->clearRecord();
        const Report report = program();
        EXPECT_EQ(letters(), c.wire);
        EXPECT_EQ(told(report), information("Pas de réponse du programmateur"));
        EXPECT_FALSE(view.statusVisible);
        EXPECT_FALSE(view.progressVisible);
    }
}

TEST_F(SessionOnFake, EffacerAcknowledgedAndNot) {
    fake->chip().setProgramWord(0, 0x1234);
    const Report erased = session->erase();
    EXPECT_EQ(fake->chip().program()[0], 0x3FFF);
    fake->setBehaviour(Behaviour{.refuse = "E"});
    const Report refused = session->erase();
    EXPECT_EQ(told(erased), information("Chip effacé"));
    EXPECT_EQ(told(refused), warning("Impossible d'effacer le chip"));
    EXPECT_EQ(letters(), "EE");
}

TEST_F(SessionOnFake, ChangedWordsAreReportedWithTheFirstAddressAndBothValues) {
    struct Case {
        const char* what;
        std::function<void(sim::ChipMemory&)> change;
        QString message; // empty: the verification succeeds
    };
    const Case cases[] = {
        {"one program word", [](auto& s) { s.setProgramWord(0x0123, 0x1234); },
         "Erreur de vérification à l'adresse 0123 : lu 1234, attendu 3FFF"},
        {"three words, the first reported",
         [](auto& s) {
             s.setProgramWord(0x0FFF, 0x0000);
             s.setProgramWord(0x0004, 0x0000);
             s.setConfigWord(8, 0x3FFF);
         },
         "Erreur de vérification à l'adresse 0004 : lu 0000, attendu 00F0 (3 mots différents)"},
        {"an ID location", [](auto& s) { s.setConfigWord(3, 0x000C); },
         "Erreur de vérification à l'adresse 2003 : lu 000C, attendu 000B"},
        {"CONFIG1", [](auto& s) { s.setConfigWord(7, 0x3F34); },
         "Erreur de vérification à l'adresse 2007 : lu 3F34, attendu 3F30"},
        {"CONFIG2 bit 0", [](auto& s) { s.setConfigWord(8, 0x3FFD); },
         "Erreur de vérification à l'adresse 2008 : lu 3FFD, attendu 3FFC"},
        {"CONFIG2 bit 1", [](auto& s) { s.setConfigWord(8, 0x3FFE); },
         "Erreur de vérification à l'adresse 2008 : lu 3FFE, attendu 3FFC"},
        {"CONFIG2 unimplemented bits", [](auto& s) { s.setConfigWord(8, 0x0000); }, ""},
        {"reserved words, device ID, 2009-200F",
         [](auto& s) {
             for (int index : {4, 5, 9, 15})
                 s.setConfigWord(index, 0x0000);
             s.setDeviceId(0x0765);
         },
         ""},
    };
    session->open(fixture("blink.hex"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program();
        c.change(fake->chip());
        if (c.message.isEmpty())
            EXPECT_EQ(told(verify()), information("Vérification réussie"));
        else
            EXPECT_EQ(told(verify()), warning(c.message));
    }
}

TEST_F(SessionOnFake, MissingBlocksAreReportedNotTakenForSuccess) {
    struct Case {
        const char* what;
        Behaviour behaviour;
        int rowsRead;
    };
    Behaviour shortBlock;
    shortBlock.shortBlock = 100;
    Behaviour noBlocks;
    noBlocks.noBlocks = true;
    Behaviour silent;
    silent.silent = true;
    Behaviour refuseB;
    refuseB.refuse = "B";
    const Case cases[] = {
        {"short program block", shortBlock, 100},
        {"no program blocks", noBlocks, 0},
        {"no programmer", silent, 0},
        {"no configuration blocks", refuseB, 512},
    };
    // A chip whose every word differs from its neighbours, in both bytes.
    for (int a = 0; a < 4096; ++a)
        fake->chip().setProgramWord(a, std::uint16_t((a * 0x0123 + 0x0A5) & 0x3FFF));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->setBehaviour(c.behaviour);
        const Report report = session->readBack(view);
        EXPECT_EQ(told(report), warning("Pas de réponse du programmateur"));
        // What came is shown; the rest stays blank.
        const auto& prog = session->image().prog;
        if (c.rowsRead > 0) {
            const auto lastWord = fake->chip().program()[std::size_t(8 * (c.rowsRead - 1))];
            EXPECT_EQ(prog.rowWord(c.rowsRead - 1, 0), lastWord);
        }
        if (c.rowsRead < 512) {
            EXPECT_EQ(prog.rowWord(c.rowsRead, 0), 0x3FFF);
        }
        EXPECT_FALSE(view.progressVisible);
    }
}

// What the chip keeps of a word and what it shows of code protection, as the
// data sheet has them: a file that pads program words to 16 bits (FFFF)
// verifies; CONFIG2's bits 13-2 are not compared; CP is CONFIG1 bit 13 and
// no other (1FFF protects, 2000 does not). The fake's chip states these
// facts itself (sim/programmerstate.cpp), so that a fault in chip/ shows
// here.
TEST_F(SessionOnFake, WordsAreComparedOnTheBitsTheChipKeeps) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> program; // from 0000
        std::uint16_t config1;
        std::uint16_t config2;
        bool wornWord; // 0100 reads 1111: seen unless the chip is protected
        QString message;
    };
    const Case cases[] = {
        {"program words padded with FFFF",
         {0x2805, 0xFFFF, 0xFFFF, 0xFFFF, 0x0009},
         0xFFFF,
         0xFFFF,
         false,
         "Vérification réussie"},
        {"CONFIG2 bits 13-2 written as 0", {0x2805}, 0x3F30, 0x0000, false, "Vérification réussie"},
        {"CP alone clear",
         {0x2805},
         0x1FFF,
         0x3FFF,
         true,
         "Configuration vérifiée, mémoire programme non vérifiable" + kProtectedNote},
        {"CP alone set",
         {0x2805},
         0x2000,
         0x3FFF,
         true,
         "Erreur de vérification à l'adresse 0100 : lu 1111, attendu 3FFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = wordRecord(0x0000, c.program) +
                                wordRecord(0x2000, {0xFFFF, 0x0001, 0x0002, 0x0003}) +
                                wordRecord(0x2007, {c.config1, c.config2}) + ":00000001FF\n";
        session->open(writeFile("words.hex", text));
        ASSERT_EQ(told(program()), information("Programmation réussie"));
        EXPECT_EQ(fake->programMemory()[1], 0x3FFF);
        EXPECT_EQ(fake->configMemory()[8], (c.config2 & 0x0003) | 0x3FFC);
        if (c.wornWord)
            fake->setProgramWord(0x0100, 0x1111);
        const QString message = c.message;
        if (!message.startsWith(QStringLiteral("Vérification réussie")))
            EXPECT_EQ(told(verify()), warning(message));
        else
            EXPECT_EQ(told(verify()), information(message));
    }
}

TEST_F(SessionOnFake, VerificationNeedsAFileAndAProgrammerThatAnswers) {
    EXPECT_EQ(told(verify()), warning("Pas de fichier ouvert"));
    EXPECT_EQ(letters(), "");

    session->open(fixture("blink.hex"));
    ASSERT_EQ(told(program()), information("Programmation réussie" + kBlinkEepromNotWritten));
    struct Case {
        const char* what;
        Behaviour behaviour;
    };
    for (const Case& c :
         {Case{"no blocks", {.noBlocks = true}}, Case{"short block", {.shortBlock = 300}},
          Case{"no configuration blocks", {.refuse = "B"}}}) {
        SCOPED_TRACE(c.what);
        fake->setBehaviour(c.behaviour);
        EXPECT_EQ(told(verify()), warning("Pas de réponse du programmateur"));
        EXPECT_FALSE(view.progressVisible);
        EXPECT_TRUE(session->isProgrammable()) << "a verification changes nothing";
    }
}

TEST_F(SessionOnFake, CodeProtectedChipHasItsConfigurationVerifiedOnly) {
    session->open(fixture("settings.hex")); // CONFIG1 04CE: CP on
    ASSERT_EQ(told(program()), information("Programmation réussie"));
    fake->setProgramWord(0x0100, 0x1111); // not seen: the chip reads 0000
    EXPECT_EQ(told(verify()),
              warning("Configuration vérifiée, mémoire programme non vérifiable" + kProtectedNote));
    fake->setConfigWord(2, 0x0001);
    EXPECT_EQ(told(verify()),
              warning("Erreur de vérification à l'adresse 2002 : lu 0001, attendu 0002" +
                      kProtectedNote));
}

TEST_F(SessionOnFake, ReadOfAProtectedChipSaysTheImageIsNoBackup) {
    fake->setProgramWord(0x0000, 0x2805);
    fake->setConfigWord(7, 0x1E70); // CP and CPD on
    EXPECT_EQ(told(session->readBack(view)),
              warning("Lecture complète\nMémoire programme protégée : elle se lit "
                      "0000, l'image lue n'est pas une sauvegarde utilisable du "
                      "programme."));
    EXPECT_EQ(session->image().prog.word(0), 0x0000);
}

TEST_F(SessionOnFake, DeviceIdIsToldAfterACompleteReadOrVerification) {
    struct Case {
        std::uint16_t deviceId;
        QString warning; // empty: none
        // No chip, or one this does not program: the warning comes first,
        // the reason of the failure.
        bool warningFirst = false;
    };
    const Case cases[] = {
        {0x0765, ""},
        {0x0723, "Le circuit est un PIC16F87 (identifiant 0723), pas un PIC16F88 : il n'a pas "
                 "d'entrées analogiques."},
        {0x0000,
         "Aucun circuit n'a répondu (identifiant 0000). Vérifiez qu'un PIC16F88 est dans le "
         "support et dans le bon sens, le câblage, l'alimentation, et que la tension de "
         "programmation arrive sur MCLR/VPP.",
         true},
        {0x3FFF,
         "Aucun circuit n'a répondu (identifiant 3FFF). Vérifiez qu'un PIC16F88 est dans le "
         "support et dans le bon sens, le câblage, l'alimentation, et que la tension de "
         "programmation arrive sur MCLR/VPP.",
         true},
        {0x1234, "Identifiant 1234 : circuit inconnu, ce n'est pas un PIC16F88.", true},
    };
    session->open(fixture("blink.hex"));
    ASSERT_EQ(told(program()), information("Programmation réussie" + kBlinkEepromNotWritten));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceId);
        fake->setDeviceId(c.deviceId);
        Told afterVerify = information("Vérification réussie");
        Told afterRead = information("Lecture complète");
        if (!c.warning.isEmpty()) {
            const auto at = [&](Told& messages) {
                return c.warningFirst ? messages.begin() : messages.end();
            };
            afterVerify.insert(at(afterVerify), {Kind::Warning, c.warning});
            afterRead.insert(at(afterRead), {Kind::Warning, c.warning});
        }
        EXPECT_EQ(told(verify()), afterVerify);
        EXPECT_EQ(told(session->readBack(view)), afterRead);
    }
    // An incomplete read tells nothing of the chip.
    fake->setBehaviour(Behaviour{.refuse = "B"});
    EXPECT_EQ(told(session->readBack(view)), warning("Pas de réponse du programmateur"));
}

} // namespace
} // namespace valdrix::test

namespace valdrix::test {
namespace {

// With our own firmware: "Tout" ends without the line of EEPROM bytes not
// written, and a read-back says that it read the EEPROM.
TEST_F(SessionOnFake, WithTheExtensionTheEepromIsWrittenAndRead) {
    Behaviour ownFirmware;
    ownFirmware.extension = true;
    fake->setBehaviour(ownFirmware);
    ASSERT_TRUE(told(session->open(fixture("blink.hex"))).size() <= 1);
    EXPECT_EQ(told(session->program({true, false}, view)),
              information("Programmation et vérification réussies"));
    EXPECT_FALSE(session->eepromRead());
    session->readBack(view);
    EXPECT_TRUE(session->eepromRead());
    EXPECT_EQ(session->image().data.word(0x2100), 'V');

    fake->setBehaviour({}); // the original programmer: nothing read
    fake->close();
    session->readBack(view);
    EXPECT_FALSE(session->eepromRead());
}

} // namespace
} // namespace valdrix::test
