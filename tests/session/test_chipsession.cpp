// The chip session without a window: its flows against the in-process fake
// programmer (the simulator's chip and firmware, no line), what they report,
// and the state the front ends show (where the image came from, the
// heading, the name to offer, the running commands).

#include "common/error.h"
#include "common/language.h"
#include "ops/deviceid.h"
#include "ops/operations.h"
#include "ops/outcome.h"
#include "ops/statusview.h"
#include "session/chipsession.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/quietview.h"
#include "tests/support/settingssandbox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace valdrix::test {
namespace {

using session::ChipSession;
using session::Report;
using session::Stage;
using session::Verdict;
using Kind = ops::Message::Kind;

const QString kBlinkEepromNotWritten =
    QStringLiteral("\nLes 12 octets de l'EEPROM de données n'ont pas été écrits : le "
                   "programmateur n'a pas de commande pour l'EEPROM.");

std::vector<std::pair<Kind, QString>> told(const Report& report) {
    std::vector<std::pair<Kind, QString>> out;
    for (const ops::Message& outcome : report.messages)
        out.emplace_back(outcome.kind, outcome.text);
    return out;
}

class ChipSessionTest : public ::testing::Test {
protected:
    ChipSessionTest()
        : session(std::make_unique<sim::FakeProgrammer>()),
          sim(static_cast<sim::FakeProgrammer&>(session.activeProgrammer())) {}

    static QString fixture(const char* name) {
        return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
    }

    std::string letters() const {
        std::string out;
        for (const sim::Frame& frame : sim.commands())
            out += frame.command;
        return out;
    }

    SettingsSandbox settingsSandbox;
    ChipSession session;
    sim::FakeProgrammer& sim;
    QuietView view;
};

TEST_F(ChipSessionTest, OpenProgramReadBackAndVerifyAFile) {
    QSignalSpy headings(&session, &ChipSession::headingChanged);
    EXPECT_TRUE(told(session.open(fixture("blink.hex"))).empty());
    EXPECT_EQ(session.held(), ChipSession::Held::File);
    EXPECT_TRUE(session.isProgrammable());
    EXPECT_EQ(session.heading(), "Fichier blink.hex");
    EXPECT_EQ(headings.count(), 1);

    const Report programmed = session.program({true, false}, view);
    EXPECT_EQ(told(programmed), (std::vector<std::pair<Kind, QString>>{
                                    {Kind::Information, "Programmation et vérification réussies" +
                                                            kBlinkEepromNotWritten}}));
    EXPECT_EQ(programmed.verdict, Verdict::Done);
    EXPECT_EQ(sim.programMemory()[0] & 0x3FFF, session.image().prog.word(0));

    sim.clearRecord();
    const Report read = session.readBack(view);
    EXPECT_EQ(told(read),
              (std::vector<std::pair<Kind, QString>>{{Kind::Information, "Lecture complète"}}));
    EXPECT_EQ(read.verdict, Verdict::Done);
    EXPECT_EQ(letters(), "RCB");
    EXPECT_EQ(session.held(), ChipSession::Held::ReadBack);
    EXPECT_TRUE(session.isComplete());
    EXPECT_EQ(session.blocksRead(), 514);
    EXPECT_EQ(session.heading(), QString::fromUtf8(ops::kReadHeading));
    EXPECT_TRUE(session.isProgrammable()) << "a complete read-back of an open file";
    // Never the file the read came after: a new name beside it.
    EXPECT_EQ(QFileInfo(session.nameToOffer()).fileName(), "lecture.hex");

    const Report verified = session.verify(view);
    EXPECT_EQ(told(verified),
              (std::vector<std::pair<Kind, QString>>{{Kind::Information, "Vérification réussie"}}));
    EXPECT_EQ(verified.verdict, Verdict::Done);
}

TEST_F(ChipSessionTest, CommandsThatNeedAnImageSayThereIsNone) {
    const std::vector<std::pair<Kind, QString>> noFile{{Kind::Warning, "Pas de fichier ouvert"}};
    EXPECT_EQ(told(session.program({true, false}, view)), noFile);
    EXPECT_EQ(told(session.verify(view)), noFile);
    bool asked = false;
    EXPECT_EQ(told(session.save(
                  [&](const QString&) {
                      asked = true;
                      return std::optional<QString>();
                  },
                  {})),
              noFile);
    EXPECT_FALSE(asked);
    EXPECT_EQ(letters(), "") << "nothing was sent";
}

TEST_F(ChipSessionTest, RefusedFileIsNeitherProgrammedNorSaved) {
    QTemporaryDir folder;
    const QString bad = folder.filePath("bad.hex");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":02000000ZZ\n");
    file.close();

    try {
        session.open(bad);
        ADD_FAILURE() << "the file was taken";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.text().endsWith(
            QStringLiteral("\nLe fichier %1 est refusé.").arg(QDir::toNativeSeparators(bad))))
            << error.text().toStdString();
    }
    EXPECT_EQ(session.held(), ChipSession::Held::RefusedFile);
    EXPECT_FALSE(session.isProgrammable());
    EXPECT_TRUE(session.heading().endsWith("Fichier refusé : il n'est ni programmé ni enregistré"));
    // An edit of what the tables show: "(modifié)" on the file's line, the
    // refusal still below it, and still nothing programmed.
    session.setConfigChoice({&chip::configFields()[0], &chip::configFields()[0].settings[2]});
    EXPECT_EQ(session.heading(), "Fichier bad.hex (modifié)\n"
                                 "Fichier refusé : il n'est ni programmé ni enregistré");
    EXPECT_EQ(told(session.program({true, false}, view)).front().second, "Pas de fichier ouvert");
    const Report save = session.save([](const QString&) { return std::optional<QString>(); }, {});
    ASSERT_EQ(save.messages.size(), 1u);
    EXPECT_TRUE(save.messages[0].text.startsWith("Le fichier bad.hex a été refusé"));
}

TEST_F(ChipSessionTest, DeviceIdAndFailuresGiveTheirVerdicts) {
    session.open(fixture("blink.hex"));
    sim.setDeviceId(0x3FFF); // an empty socket
    const Report verified = session.verify(view);
    ASSERT_EQ(verified.messages.size(), 2u);
    EXPECT_EQ(verified.messages[1].kind, Kind::Warning);
    EXPECT_TRUE(verified.messages[1].text.contains("3FFF"))
        << verified.messages[1].text.toStdString();
    EXPECT_EQ(verified.verdict, Verdict::Failed) << "the blank chip differs from the file";

    sim::Behaviour refuseErase;
    refuseErase.refuse = "E";
    sim.setBehaviour(refuseErase);
    const Report erased = session.erase();
    EXPECT_EQ(told(erased), (std::vector<std::pair<Kind, QString>>{
                                {Kind::Warning, "Impossible d'effacer le chip"}}));
    EXPECT_EQ(erased.verdict, Verdict::Failed);
    EXPECT_EQ(erased.failedIn, Stage::Erase);
}

TEST_F(ChipSessionTest, ReadBackCutShortIsNeitherProgrammableNorSavable) {
    session.open(fixture("blink.hex"));
    sim::Behaviour shortRead;
    shortRead.shortBlock = 100; // the read stops in the middle of block 100
    sim.setBehaviour(shortRead);
    const Report read = session.readBack(view);
    EXPECT_EQ(told(read), (std::vector<std::pair<Kind, QString>>{
                              {Kind::Warning, "Pas de réponse du programmateur"}}));
    EXPECT_EQ(read.verdict, Verdict::Failed);
    EXPECT_EQ(read.failedIn, Stage::ReadBack);
    EXPECT_EQ(session.held(), ChipSession::Held::IncompleteReadBack);
    EXPECT_FALSE(session.isComplete());
    EXPECT_GT(session.blocksRead(), 0);
    EXPECT_LT(session.blocksRead(), 514);
    EXPECT_FALSE(session.isProgrammable());
    EXPECT_TRUE(session.heading().startsWith("LECTURE INCOMPLÈTE"))
        << session.heading().toStdString();
    ASSERT_TRUE(session.whyNotSavable());
    EXPECT_TRUE(session.whyNotSavable()->startsWith("La lecture est incomplète"));
}

ops::ConfigChoice choice(const char* field, const char* setting) {
    const chip::ConfigField* named = chip::fieldNamed(field);
    return {named, chip::settingNamed(*named, setting)};
}

// Tout of a file that gives the chip nothing is refused, until a
// configuration word is set here: that word is then data to program, before
// the edit is saved and after.
TEST_F(ChipSessionTest, ConfigurationSetHereIsSomethingToProgram) {
    QTemporaryDir folder;
    const QString empty = folder.filePath("empty.hex");
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":00000001FF\n");
    file.close();
    const auto refused = [&] {
        try {
            session.program({true, false}, view);
        } catch (const FileError& error) {
            return error.text() == "Le fichier empty.hex ne contient aucune donnée à programmer";
        }
        return false;
    };
    session.open(empty);
    EXPECT_TRUE(refused());
    session.setConfigChoice(choice("FOSC", "EXTRCCLK")); // the erased word's own setting
    EXPECT_TRUE(refused()) << "nothing was changed";
    EXPECT_EQ(letters(), "");

    session.setConfigChoice(choice("FOSC", "HS"));
    EXPECT_EQ(session.program({true, false}, view).verdict, Verdict::Done);
    EXPECT_EQ(sim.configMemory()[7], 0x3FEE);
    const QString saved = folder.filePath("saved.hex");
    session.save([&](const QString&) { return std::optional<QString>(saved); }, {});
    ASSERT_FALSE(session.isModified());
    sim.clearRecord();
    EXPECT_EQ(session.program({true, false}, view).verdict, Verdict::Done);
    EXPECT_EQ(letters().substr(0, 2), "ES");

    session.open(empty);
    EXPECT_TRUE(refused()) << "a new load forgets the edits";
    session.setIdWord(2, 0x0123);
    EXPECT_EQ(session.program({true, false}, view).verdict, Verdict::Done);
    EXPECT_EQ(sim.configMemory()[2], 0x0123);
}

// A read that gave one block says it in the singular, in both languages.
TEST_F(ChipSessionTest, ReadBackOfOneBlockSaysSoInTheSingular) {
    sim::Behaviour oneBlock;
    oneBlock.shortBlock = 1; // the first block of program memory, no configuration
    oneBlock.refuse = "B";
    sim.setBehaviour(oneBlock);
    session.readBack(view);
    ASSERT_EQ(session.blocksRead(), 1);
    EXPECT_EQ(session.heading(), "LECTURE INCOMPLÈTE : 1 bloc sur 514");
    ASSERT_TRUE(session.whyNotSavable());
    EXPECT_TRUE(session.whyNotSavable()->startsWith("La lecture est incomplète (1 bloc sur 514)"));
    struct Case {
        int blocks;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {0, "0 bloc sur 514", "0 blocks of 514"},
        {1, "1 bloc sur 514", "1 block of 514"},
        {2, "2 blocs sur 514", "2 blocks of 514"},
        {513, "513 blocs sur 514", "513 blocks of 514"},
    };
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        EXPECT_EQ(ops::incompleteReadHeading(c.blocks),
                  QStringLiteral("LECTURE INCOMPLÈTE : ") + QString::fromUtf8(c.french));
        const language::Translation english(QStringLiteral("en"));
        EXPECT_EQ(ops::blocksOutOfReadBack(c.blocks), QString::fromUtf8(c.english));
    }
    QLocale::setDefault(before);
}

TEST_F(ChipSessionTest, RunCountsCommandsAndDefersTheCloseToTheOutermost) {
    QSignalSpy busy(&session, &ChipSession::busyChanged);
    QSignalSpy closeDue(&session, &ChipSession::closeDue);
    std::vector<QString> errors;
    const auto report = [&](const QString& text) { errors.push_back(text); };
    bool busyInside = false, runningInside = false;
    session.run(
        [&] {
            session.run(
                [&] {
                    busyInside = session.isProgrammerBusy();
                    runningInside = session.isCommandRunning();
                    session.deferClose();
                    throw PortError("Unable to open com port");
                },
                true, report);
            EXPECT_EQ(closeDue.count(), 0) << "not while the outer command runs";
        },
        true, report);
    EXPECT_TRUE(busyInside);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(session.isProgrammerBusy());
    EXPECT_FALSE(session.isCommandRunning());
    EXPECT_EQ(errors, std::vector<QString>{"Unable to open com port"});
    ASSERT_EQ(busy.count(), 2) << "the first start and the last end only";
    EXPECT_TRUE(busy[0][0].toBool());
    EXPECT_FALSE(busy[1][0].toBool());
    EXPECT_EQ(closeDue.count(), 1);
}

TEST_F(ChipSessionTest, FileChangedDuringACommandIsReloadedWhenItEnds) {
    QTemporaryDir folder;
    const QString path = folder.filePath("blink.hex");
    ASSERT_TRUE(QFile::copy(fixture("blink.hex"), path));
    session.open(path);
    QSignalSpy reloadDue(&session, &ChipSession::reloadDue);
    session.run(
        [&] {
            // Assembled again: the same program, written anew.
            QFile source(fixture("blink.hex"));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(source.readAll());
            file.close();
            // The change settles while the command still runs.
            EXPECT_FALSE(reloadDue.wait(4 * 250)) << "not during the command";
        },
        false, [](const QString&) {});
    EXPECT_TRUE(reloadDue.count() > 0 || reloadDue.wait(10000));
    const Report reloaded = session.reloadChangedFile();
    EXPECT_TRUE(session.heading().startsWith("Fichier blink.hex (rechargé à "))
        << session.heading().toStdString();
    EXPECT_TRUE(told(reloaded).empty());
}

// A file that cannot be opened at all (missing, in a missing folder, a
// folder) leaves the image on show, its edits and its watch as they were;
// only a file that opened and was refused at a line replaces it.
TEST_F(ChipSessionTest, AFileThatCannotBeOpenedLeavesTheImageOnShow) {
    QTemporaryDir folder;
    const QString path = folder.filePath("blink.hex");
    ASSERT_TRUE(QFile::copy(fixture("blink.hex"), path));
    session.open(path);
    session.setIdWord(0, 0x1234);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.hex"));
    const QString heading = session.heading();
    const std::uint16_t word0 = session.image().prog.word(0);
    const std::pair<QString, QString> cases[] = {
        {folder.filePath("absent.hex"), "Fichier introuvable."},
        {folder.filePath("none/absent.hex"), "Nom de fichier incorrect."},
        {folder.filePath("folder.hex"), ""},
    };
    QSignalSpy replacing(&session, &ChipSession::imageReplacing);
    QSignalSpy chosen(&session, &ChipSession::fileChosen);
    for (const auto& [missing, error] : cases) {
        SCOPED_TRACE(missing.toStdString());
        try {
            session.open(missing);
            ADD_FAILURE() << "the file was taken";
        } catch (const FileError& thrown) {
            EXPECT_TRUE(thrown.text().startsWith(error)) << thrown.text().toStdString();
            EXPECT_TRUE(
                thrown.text().endsWith("\nLe fichier " + QDir::toNativeSeparators(missing) +
                                       " n'a pas pu être ouvert : l'image affichée ne change pas."))
                << thrown.text().toStdString();
        }
        EXPECT_EQ(session.held(), ChipSession::Held::File);
        EXPECT_TRUE(session.isProgrammable());
        EXPECT_TRUE(session.isModified());
        EXPECT_EQ(session.fileName(), path);
        EXPECT_EQ(session.heading(), heading);
        EXPECT_EQ(session.image().prog.word(0), word0);
        EXPECT_EQ(session.image().config.word(0x2000), 0x1234);
    }
    EXPECT_EQ(replacing.count(), 0);
    EXPECT_EQ(chosen.count(), 0);
    // The file on show is still the one watched.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(fixture("settings.hex"), path));
    EXPECT_TRUE(session.fileChangedOnDisk());
}

// The file on show assembled again while its configuration had edits: each
// answer to the question, and the save over that new build.
TEST_F(ChipSessionTest, AFileRebuiltUnderEditsIsReloadedOrKeptAsAnswered) {
    using Answer = ChipSession::ChangedFileAnswer;
    QTemporaryDir folder;
    const QString path = folder.filePath("blink.hex");
    const auto newBuild = [&] {
        QFile::remove(path);
        return QFile::copy(fixture("settings.hex"), path);
    };
    const auto fileHolds = [&](const char* fixtureName) {
        QFile file(path), expected(fixture(fixtureName));
        return file.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly) &&
               file.readAll() == expected.readAll();
    };
    const struct {
        Answer answer;
        bool goOn;
        bool reloaded;
    } cases[] = {
        {Answer::Reload, true, true},
        {Answer::KeepEdits, true, false},
        {Answer::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fixture("blink.hex"), path));
        session.open(path);
        const std::uint16_t blinkWord0 = session.image().prog.word(0);
        session.setIdWord(0, 0x1234);
        ASSERT_TRUE(newBuild());
        ASSERT_TRUE(session.fileChangedOnDisk());

        int asked = 0;
        const ChipSession::Settled taken = session.takeChangeOnDisk([&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(taken.goOn, c.goOn);
        EXPECT_EQ(session.isModified(), !c.reloaded);
        EXPECT_EQ(session.fileChangedOnDisk(), !c.reloaded);
        EXPECT_EQ(session.image().config.word(0x2000) == 0x1234, !c.reloaded);
        EXPECT_EQ(session.image().prog.word(0) == blinkWord0, !c.reloaded);
        EXPECT_EQ(session.heading().contains("(rechargé à "), c.reloaded)
            << session.heading().toStdString();
        if (c.reloaded)
            continue;
        // Told once: the watcher does not ask again about the same change.
        QSignalSpy reloadDue(&session, &ChipSession::reloadDue);
        QFile(folder.filePath("other.lst")).open(QIODevice::WriteOnly); // beside it
        EXPECT_FALSE(reloadDue.wait(4 * 250));

        // The save over the new build asks first; refused, nothing is written.
        std::vector<QString> overwriteAsked;
        bool overwrite = false;
        const auto offeredName = [](const QString& offered) { return std::optional(offered); };
        const auto askOverwrite = [&](const QString& file) {
            overwriteAsked.push_back(file);
            return overwrite;
        };
        EXPECT_TRUE(session.save(offeredName, askOverwrite).messages.empty());
        EXPECT_EQ(overwriteAsked, std::vector<QString>{path});
        EXPECT_TRUE(fileHolds("settings.hex"));
        EXPECT_TRUE(session.isModified());
        // Edits settled by a save that met the same refusal do not go on.
        const ChipSession::Settled settled = session.settleEdits(
            [] { return ChipSession::EditsAnswer::Save; }, offeredName, askOverwrite);
        EXPECT_FALSE(settled.goOn);
        EXPECT_TRUE(fileHolds("settings.hex"));
        // Agreed, the image with its edits is written over it.
        overwrite = true;
        session.save(offeredName, askOverwrite);
        EXPECT_FALSE(fileHolds("settings.hex"));
        EXPECT_FALSE(session.isModified());
        EXPECT_FALSE(session.fileChangedOnDisk());
        EXPECT_EQ(session.heading(), "Fichier blink.hex");
    }

    // Without edits the new build is read at once, nothing asked.
    ASSERT_TRUE(newBuild());
    const ChipSession::Settled taken = session.takeChangeOnDisk([] {
        ADD_FAILURE() << "asked";
        return Answer::KeepEdits;
    });
    EXPECT_TRUE(taken.goOn);
    EXPECT_FALSE(session.fileChangedOnDisk());
}

// Edits settled with Enregistrer: the action that asked goes on only once
// the save is done.
TEST_F(ChipSessionTest, EditsSettledGoOnOnlyWhenTheSaveIsDone) {
    QTemporaryDir folder;
    const struct {
        const char* what;
        std::optional<QString> chosen;
        bool goOn;
        bool throws;
    } cases[] = {
        {"saved", folder.filePath("saved.hex"), true, false},
        {"dialog cancelled", std::nullopt, false, false},
        {"save refused", folder.path(), false, true}, // a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.open(fixture("blink.hex"));
        session.setIdWord(0, 0x1234);
        bool goOn = true;
        bool threw = false;
        try {
            goOn = session
                       .settleEdits([] { return ChipSession::EditsAnswer::Save; },
                                    [&](const QString&) { return c.chosen; }, {})
                       .goOn;
        } catch (const FileError&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        if (!c.throws) {
            EXPECT_EQ(goOn, c.goOn);
        }
        EXPECT_EQ(session.isModified(), !c.goOn);
        EXPECT_EQ(session.image().config.word(0x2000), 0x1234);
    }
}

// The blank check against chips as they come: each case's words planted on
// an erased chip, and taken off again after it. The file on show stays.
TEST_F(ChipSessionTest, BlankCheckComparesWithAnErasedChip) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint16_t>> words; // word address, value
        std::uint16_t deviceId = sim::kDefaultDeviceId;
        sim::Behaviour behaviour{};
        std::vector<std::pair<Kind, QString>> told;
        Verdict verdict;
    };
    const QString protectedText = QStringLiteral(
        "Le circuit est protégé (protection du code) : sa mémoire programme se lit 0000 et ne "
        "peut pas être contrôlée. Effacez-le d'abord, puis recommencez.");
    std::vector<std::pair<int, std::uint16_t>> zeroProgram;
    zeroProgram.reserve(std::size_t(chip::kProgramArea.words()));
    for (int a = 0; a < chip::kProgramArea.words(); ++a)
        zeroProgram.emplace_back(a, 0x0000);
    const Case cases[] = {
        {"erased",
         {},
         sim::kDefaultDeviceId,
         {},
         {{Kind::Information, "Le circuit est vierge"}},
         Verdict::Done},
        // CONFIG2 is compared on its two bits only; the device ID not at all.
        {"CONFIG2's unimplemented bits, a PIC16F87",
         {{0x2008, 0x0003}},
         0x0723,
         {},
         {{Kind::Information, "Le circuit est vierge"},
          {Kind::Warning, *ops::deviceWarning(0x0723)}},
         Verdict::Done},
        // A chip this does not program: its warning is the reason of the failure.
        {"an unknown chip",
         {},
         0x1066,
         {},
         {{Kind::Warning, *ops::deviceWarning(0x1066)},
          {Kind::Information, "Le circuit est vierge"}},
         Verdict::WrongChip},
        {"one program word",
         {{0x0123, 0x2805}},
         sim::kDefaultDeviceId,
         {},
         {{Kind::Warning, "Le circuit n'est pas vierge : mot 0123 = 2805 (1 mot utilisé)"}},
         Verdict::Failed},
        {"the last word, an ID location, CONFIG1 and CONFIG2",
         {{0x0FFF, 0x0000}, {0x2003, 0x3FFE}, {0x2007, 0x3FFB}, {0x2008, 0x3FFE}},
         sim::kDefaultDeviceId,
         {},
         {{Kind::Warning, "Le circuit n'est pas vierge : mot 0FFF = 0000 (4 mots utilisés)"}},
         Verdict::Failed},
        // Program memory all 0000 but CP off: a used chip, not a protected one.
        {"program memory all 0000, CP off",
         zeroProgram,
         sim::kDefaultDeviceId,
         {},
         {{Kind::Warning, "Le circuit n'est pas vierge : mot 0000 = 0000 (4096 mots utilisés)"}},
         Verdict::Failed},
        {"code protection",
         {{0x0000, 0x2805}, {0x2007, 0x1E70}},
         sim::kDefaultDeviceId,
         {},
         {{Kind::Warning, protectedText}},
         Verdict::Failed},
        // A data line pulled low where no chip answers: neither protected
        // nor used, and nothing to erase.
        {"zeros everywhere",
         {{0x2000, 0}, {0x2001, 0}, {0x2002, 0}, {0x2003, 0}, {0x2007, 0}, {0x2008, 0}},
         0x0000,
         {},
         {{Kind::Warning, *ops::deviceWarning(0x0000)}},
         Verdict::NoChip},
        // An empty socket reads as ones: the device ID says so, and only it.
        {"no chip",
         {},
         0x3FFF,
         {},
         {{Kind::Warning, *ops::deviceWarning(0x3FFF)}},
         Verdict::NoChip},
        {"no answer",
         {},
         sim::kDefaultDeviceId,
         {.noBlocks = true},
         {{Kind::Warning, "Pas de réponse du programmateur"}},
         Verdict::Failed},
    };
    session.open(fixture("blink.hex"));
    const std::uint16_t word10 = session.image().prog.word(0x10);
    const auto plant = [this](int address, std::uint16_t value) {
        if (address >= 0x2000)
            sim.setConfigWord(address - 0x2000, value);
        else
            sim.setProgramWord(address, value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [address, value] : c.words)
            plant(address, value);
        sim.setDeviceId(c.deviceId);
        sim.setBehaviour(c.behaviour);
        sim.clearRecord();
        const Report report = session.blankCheck(view);
        EXPECT_EQ(told(report), c.told);
        EXPECT_EQ(report.verdict, c.verdict);
        if (!c.behaviour.noBlocks) {
            EXPECT_EQ(letters(), "RCB");
        }
        for (const auto& [address, value] : c.words)
            plant(address, 0x3FFF);
    }
    EXPECT_EQ(session.held(), ChipSession::Held::File);
    EXPECT_EQ(session.heading(), "Fichier blink.hex");
    EXPECT_EQ(session.image().prog.word(0x10), word10);
}

// The differences of the last verification that compared words: kept, all
// of them, until a load, a read-back or a verification that finds none.
TEST_F(ChipSessionTest, DifferencesLastUntilALoadAReadBackOrAMatch) {
    using Differences = std::vector<ops::WordDifference>;
    QSignalSpy changes(&session, &ChipSession::differencesChanged);
    session.open(fixture("blink.hex"));
    session.program({false, false}, view);
    sim.setProgramWord(0x0010, 0x0000);
    sim.setConfigWord(2, 0x0003);
    session.verify(view);
    const Differences both{{0x0010, 0x0000, 0x0EF0}, {0x2002, 0x0003, 0x0002}};
    EXPECT_EQ(session.differences(), both);
    EXPECT_EQ(changes.count(), 1);

    session.open(fixture("blink.hex"));
    EXPECT_EQ(session.differences(), Differences{});
    EXPECT_EQ(changes.count(), 2);

    // Tout's own verification keeps them too; a read-back clears them.
    sim.setStuckWord(0x0010, 0x0000);
    session.program({true, false}, view);
    EXPECT_EQ(session.differences(), (Differences{{0x0010, 0x0000, 0x0EF0}}));
    session.readBack(view);
    EXPECT_EQ(session.differences(), Differences{});
}

// The line's settings reach the serial line as one: the open note goes with
// the first error of opening the port, once, whatever is set after it.
TEST(SessionOnTheSerialLine, TheOpenNoteGoesWithTheFirstOpeningErrorOnly) {
    SettingsSandbox settingsSandbox;
    ChipSession session;
    link::LinkSettings line;
    line.port = QStringLiteral("/nonexistent/valdrix-programmer");
    line.openNote = QStringLiteral("la note");
    session.setLinkSettings(line);
    const auto openError = [&session] {
        try {
            session.openPort();
        } catch (const PortError& error) {
            return error.text();
        }
        return QString();
    };
    EXPECT_TRUE(openError().endsWith(QStringLiteral("\nla note")));
    link::LinkSettings settled = session.linkSettings();
    settled.settleMs = 500;
    session.setLinkSettings(settled); // the settle time changed, not the note
    EXPECT_FALSE(openError().contains(QStringLiteral("la note")));
    EXPECT_FALSE(session.isPortOpen());
}

} // namespace
} // namespace valdrix::test
