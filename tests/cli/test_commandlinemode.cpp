// The command-line mode: the real program, without a display, against the
// programmer simulator on a pseudo-terminal; what it does to the chip, what
// it says on standard error and the exit status it leaves with.

#include "cli/commandline.h"
#include "image/hexloader.h"
#include "link/seriallink.h"
#include "ops/deviceid.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/filepermissions.h"
#include "tests/support/gpasm.h"
#include "tests/support/ptypeer.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrix::test {
namespace {

using sim::Behaviour;

QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
}

std::vector<std::uint16_t> tableWords(const image::ImageArea& table) {
    std::vector<std::uint16_t> out;
    for (int row = 0; row < table.layout().rows; ++row)
        for (int column = 1; column <= chip::kWordsPerRow; ++column)
            out.push_back(std::uint16_t(table.rowWord(row, column - 1) & chip::kWordMask));
    return out;
}

class CommandLineMode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        sim.start();
    }

    QString port() const { return QString::fromStdString(sim.devicePath()); }

    // Runs the program to its end, on the simulator's port unless told
    // another; its standard error is in `errors`. Its settings live in the
    // test's folder.
    int run(QStringList arguments, bool onSimulator = true) {
        if (onSimulator && !arguments.contains(QStringLiteral("--port")))
            arguments << QStringLiteral("--port") << port();
        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        QProcess program;
        program.setProcessEnvironment(env);
        if (asUser)
            program.setChildProcessModifier([] {
                if (!dropPermissionOverride())
                    ::_exit(127);
            });
        if (!stderrPath.isEmpty())
            program.setStandardErrorFile(stderrPath);
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(120000));
        errors = QString::fromUtf8(program.readAllStandardError());
        output = program.readAllStandardOutput();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        return program.exitCode();
    }

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QString writeFile(const char* name, const QByteArray& contents) const {
        return writeFileIn(folder, QLatin1String(name), contents);
    }

    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    sim::Simulator sim;
    QString errors;
    QByteArray output;  // standard output
    QString stderrPath; // where standard error goes, when not to `errors`
    // The program meets file permissions as a user does, even under root
    // (tests/support/filepermissions.h).
    bool asUser = false;
};

// The line printed after programming blink.hex: its 12 bytes of data
// EEPROM are not written.
const QString kBlinkEepromLine =
    QStringLiteral("Les 12 octets de l'EEPROM de données n'ont pas été écrits : le "
                   "programmateur n'a pas de commande pour l'EEPROM.\n");

QString quarters(const char* activity) {
    QString lines;
    for (int percent = 25; percent <= 100; percent += 25)
        lines += QStringLiteral("%1 %2 %\n").arg(QString::fromUtf8(activity)).arg(percent);
    return lines;
}

TEST_F(CommandLineMode, ProgramsThenVerifiesWithProgressLinesOnAPipe) {
    ASSERT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(errors, quarters("écriture") + quarters("vérification") +
                          QStringLiteral("Programmation et vérification réussies\n") +
                          kBlinkEepromLine);

    image::ChipImage expected;
    expected.blank();
    image::loadHexFile(fixture("blink.hex"), expected);
    EXPECT_EQ(sim.programMemory(), tableWords(expected.prog));
    EXPECT_EQ(sim.configMemory()[7], tableWords(expected.config)[7]); // CONFIG1
    // Erase, programming, then the read-back of the verification.
    const std::string wire = sim.received();
    EXPECT_EQ(wire.substr(0, 2), "ES");
    EXPECT_EQ(wire.substr(wire.size() - 3), "RCB");
}

TEST_F(CommandLineMode, ProgramsWithoutVerifying) {
    ASSERT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kSuccessExitCode);
    EXPECT_EQ(errors,
              quarters("écriture") + QStringLiteral("Programmation réussie\n") + kBlinkEepromLine);
    EXPECT_EQ(sim.received().back(), 'F');

    // A file without its end record may have been cut short: it is used, as
    // the window uses it, after the window's warning.
    QByteArray cut = readFile(fixture("blink.hex"));
    cut.replace(":00000001FF\n", "");
    const QString cutFile = writeFile("cut.hex", cut);
    ASSERT_EQ(run({QStringLiteral("--program"), cutFile, QStringLiteral("--no-verify")}),
              cli::kSuccessExitCode);
    EXPECT_EQ(errors, "Le fichier " + cutFile +
                          " n'a pas d'enregistrement de fin : il est peut-être incomplet\n" +
                          quarters("écriture") + "Programmation réussie\n" + kBlinkEepromLine);
}

// Files as editors and shells leave them: a byte-order mark (and CR LF) from
// a Windows editor programs as the file; two files joined with cat program
// the first after a warning naming the line where the second starts; a file
// refused for a field that is not a number names its line, the original
// text after it, and nothing is sent.
TEST_F(CommandLineMode, FilesAsEditorsAndShellsLeaveThem) {
    const QByteArray blink = readFile(fixture("blink.hex"));
    image::ChipImage expected;
    expected.blank();
    image::loadHexFile(fixture("blink.hex"), expected);

    QByteArray edited = "\xEF\xBB\xBF" + blink;
    edited.replace("\n", "\r\n");
    const QString bom = writeFile("notepad.hex", edited);
    ASSERT_EQ(run({QStringLiteral("--program"), bom, QStringLiteral("--no-verify")}),
              cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(errors, quarters("écriture") + "Programmation réussie\n" + kBlinkEepromLine);
    EXPECT_EQ(sim.programMemory(), tableWords(expected.prog));

    const QString joined = writeFile("joined.hex", blink + ":02000000AAAAAA\n" + blink);
    ASSERT_EQ(run({QStringLiteral("--program"), joined, QStringLiteral("--no-verify")}),
              cli::kSuccessExitCode);
    EXPECT_EQ(errors, "Le fichier " + joined +
                          " continue après son enregistrement de fin, à la ligne 15 : la suite "
                          "n'est pas chargée. Deux fichiers ont-ils été mis bout à bout ?\n" +
                          quarters("écriture") + "Programmation réussie\n" + kBlinkEepromLine);
    EXPECT_EQ(sim.programMemory(), tableWords(expected.prog));

    sim.clearRecord();
    const QString text = writeFile("notes.hex", blink.left(blink.indexOf('\n') + 1) + "hello\n");
    EXPECT_EQ(run({QStringLiteral("--program"), text}), cli::kFileExitCode);
    EXPECT_EQ(errors, text + " : Ligne 2 : '$el' n'est pas une valeur entière correcte\n");
    EXPECT_EQ(sim.received(), "");
}

TEST_F(CommandLineMode, VerifiesAndReportsTheFirstDifference) {
    ASSERT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kSuccessExitCode);
    sim.clearRecord();
    EXPECT_EQ(run({QStringLiteral("--verify"), fixture("blink.hex")}), cli::kSuccessExitCode);
    EXPECT_EQ(errors, quarters("vérification") + QStringLiteral("Vérification réussie\n"));
    EXPECT_EQ(sim.received(), "RCB"); // nothing written

    sim.setStuckWord(0x10, 0x0000); // the image has 0EF0 there
    EXPECT_EQ(run({QStringLiteral("--verify"), fixture("blink.hex")}), cli::kChipExitCode);
    EXPECT_TRUE(errors.endsWith(
        QStringLiteral("Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0EF0\n")))
        << errors.toStdString();
}

TEST_F(CommandLineMode, ReadsTheChipIntoAHexFile) {
    sim.setProgramWord(0x000, 0x2813);
    sim.setProgramWord(0xFFF, 0x0123);
    sim.setConfigWord(7, 0x3F30);
    const QString out = path("read.hex");
    ASSERT_EQ(run({QStringLiteral("--read"), out}), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(errors, quarters("lecture") + QStringLiteral("Lecture complète\n"));

    image::ChipImage saved;
    saved.blank();
    image::loadHexFile(out, saved);
    EXPECT_EQ(tableWords(saved.prog), sim.programMemory());
    EXPECT_EQ(tableWords(saved.config), sim.configMemory());

    // An existing file is replaced with --force only.
    sim.setProgramWord(0x000, 0x0000);
    EXPECT_EQ(run({QStringLiteral("--read"), out}), cli::kFileExitCode);
    EXPECT_EQ(run({QStringLiteral("--read"), out, QStringLiteral("--force")}),
              cli::kSuccessExitCode);
    saved.blank();
    image::loadHexFile(out, saved);
    EXPECT_EQ(saved.prog.rowWord(0, 0), 0x0000u);
}

// No chip in the socket: the read is complete, a warning follows, and what
// was read or verified is no chip's, so the run failed. A blank image
// "verifies" against an empty socket that reads 3FFF.
TEST_F(CommandLineMode, NoChipAnsweringIsAFailure) {
    const QString blank = writeFile("blank.hex", ":02000000FF3FC0\n:00000001FF\n");
    for (const std::uint16_t deviceId : {0x3FFF, 0x0000}) {
        SCOPED_TRACE(deviceId);
        sim.setDeviceId(deviceId);
        const QString warning = *ops::deviceWarning(deviceId) + QLatin1Char('\n');
        const QString out = path(deviceId == 0 ? "zeros.hex" : "ones.hex");
        // The warning first: the reason of the failure.
        EXPECT_EQ(run({QStringLiteral("--read"), out}), cli::kChipExitCode);
        EXPECT_EQ(errors, quarters("lecture") + warning + QStringLiteral("Lecture complète\n"));
        EXPECT_TRUE(QFileInfo::exists(out)) << "what came is saved, as asked";

        EXPECT_EQ(run({QStringLiteral("--verify"), blank}), cli::kChipExitCode);
        EXPECT_EQ(errors,
                  quarters("vérification") + warning + QStringLiteral("Vérification réussie\n"));
        EXPECT_EQ(run({QStringLiteral("--program"), blank}), cli::kChipExitCode);
        EXPECT_TRUE(errors.endsWith(warning + "Programmation et vérification réussies\n"))
            << errors.toStdString();
    }
}

// A chip whose program memory is protected reads it as 0000: the read is
// complete, but the file is no backup of the program, and the run says so.
TEST_F(CommandLineMode, ReadOfAProtectedChipIsToldUnusable) {
    sim.setProgramWord(0x000, 0x2805);
    sim.setConfigWord(7, 0x1E70); // samples/protected.hex: CP and CPD on
    const QString out = path("protected.hex");
    EXPECT_EQ(run({QStringLiteral("--read"), out}), cli::kUnverifiableExitCode);
    EXPECT_EQ(errors, quarters("lecture") +
                          "Lecture complète\nMémoire programme protégée : elle se lit 0000, "
                          "l'image lue n'est pas une sauvegarde utilisable du programme.\n");
    image::ChipImage saved;
    saved.blank();
    image::loadHexFile(out, saved);
    EXPECT_EQ(saved.prog.rowWord(0, 0), 0x0000u);
    EXPECT_EQ(saved.config.rowWord(0, 7), 0x1E70u);
}

// Without --port, the port chosen last in the window; --port overrides it.
TEST_F(CommandLineMode, PortFromTheSettingsUnlessGiven) {
    QDir().mkpath(path("config/Valdrix"));
    writeFile("config/Valdrix/valdrix.conf", "[General]\nport=" + port().toUtf8() + "\n");
    EXPECT_EQ(run({QStringLiteral("--erase")}, false), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(sim.received(), "E");
    EXPECT_EQ(run({QStringLiteral("--erase"), QStringLiteral("--port"),
                   QStringLiteral("/nonexistent/ttyUSB9")},
                  false),
              cli::kPortExitCode);
}

// The wait after opening kept in the settings (the window's "Attente après
// ouverture…"), unless --settle gives another, 0 included.
TEST_F(CommandLineMode, SettleFromTheSettingsUnlessGiven) {
    QDir().mkpath(path("config/Valdrix"));
    writeFile("config/Valdrix/valdrix.conf", "[General]\nsettleMs=300\n");
    const QString trace = path("trace.txt");
    const QStringList erase{QStringLiteral("--erase"), QStringLiteral("--trace"), trace,
                            QStringLiteral("--force")};
    ASSERT_EQ(run(erase), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_TRUE(readFile(trace).contains("# 300 ms d'attente après l'ouverture"));
    ASSERT_EQ(run(erase + QStringList{QStringLiteral("--settle"), QStringLiteral("0")}),
              cli::kSuccessExitCode);
    EXPECT_FALSE(readFile(trace).contains("ms d'attente"));
    ASSERT_EQ(run(erase + QStringList{QStringLiteral("--settle"), QStringLiteral("100")}),
              cli::kSuccessExitCode);
    EXPECT_TRUE(readFile(trace).contains("# 100 ms d'attente après l'ouverture"));
}

// On a terminal the progress is one bar, redrawn in place, ended by a line
// feed before the outcome.
TEST_F(CommandLineMode, DrawsABarOnATerminal) {
    PtyPeer terminal;
    stderrPath = QString::fromStdString(terminal.slavePath());
    std::string screen;
    {
        // Read while it writes, so that it never waits for room on the terminal.
        Background reader([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (screen.find("l'EEPROM.\n") == std::string::npos &&
                   std::chrono::steady_clock::now() < end)
                screen += terminal.receive(4096, 100);
        });
        ASSERT_EQ(
            run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
            cli::kSuccessExitCode);
    }
    const QString text = QString::fromUtf8(screen.data(), qsizetype(screen.size()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\récriture ["))) << screen;
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\récriture \\[#{30}\\] 100 % +\\d+ s\nProgrammation "
                                          "réussie\nLes 12 octets [^\n]+\n$"))))
        << screen;
    // Redrawn in place at least once before the last drawing (the bar is
    // drawn at most every 40 ms, so a fast programmer gives few drawings).
    EXPECT_GE(text.count(QLatin1Char('\r')), 2);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 3);
}

// Each way a run can fail, and the status it leaves with.
TEST_F(CommandLineMode, EachFailureHasItsExitStatus) {
    const QString blink = fixture("blink.hex");
    QByteArray badChecksum = readFile(blink);
    badChecksum.replace(":08000800F000030EF1000B11E2", ":08000800F000030EF1000B11E3");
    const QString bad = writeFile("bad.hex", badChecksum);
    const QString existing = writeFile("existing.hex", "kept\n");

    struct Case {
        const char* what;
        Behaviour behaviour;
        QStringList arguments;
        int exitCode;
        QString errors;                     // the whole of standard error, or
        QString mention;                    // a part of it
        std::optional<std::string> letters; // the commands the programmer received
    };
    const QString missingPort = QStringLiteral("/nonexistent/ttyUSB9");
    const Case cases[] = {
        // Not verified after a failed programming.
        {"refused frame",
         {.nakFrame = 10},
         {"--program", blink},
         cli::kChipExitCode,
         "Erreur de programmation à l'adresse 0050\n",
         {},
         "ES" + std::string(11, 'W') + "CWWF"},
        {"erase refused",
         {.refuse = "E"},
         {"--erase"},
         cli::kChipExitCode,
         "Impossible d'effacer le chip\n",
         {},
         "E"},
        {"programming never started",
         {.refuse = "S"},
         {"--program", blink, "--no-verify"},
         cli::kChipExitCode,
         "Pas de réponse du programmateur\n",
         {},
         "ES"},
        {"no read-back",
         {.noBlocks = true},
         {"--read", path("out.hex")},
         cli::kChipExitCode,
         {},
         "Pas de réponse du programmateur\n",
         std::nullopt},
        {"bad record",
         {},
         {"--program", bad},
         cli::kFileExitCode,
         bad + " : Ligne 3 : somme de contrôle incorrecte (lue E3, calculée E2)\n",
         {},
         ""},
        {"missing file",
         {},
         {"--verify", path("none.hex")},
         cli::kFileExitCode,
         path("none.hex") + " : Fichier introuvable\n",
         {},
         ""},
        {"output exists", {}, {"--read", existing}, cli::kFileExitCode, {}, "existe déjà", ""},
        {"missing port",
         {},
         {"--port", missingPort, "--erase"},
         cli::kPortExitCode,
         {},
         "Le port " + missingPort + " n'existe pas",
         ""},
        {"unopenable trace",
         {},
         {"--trace", path("no/such/folder/t.txt"), "--erase"},
         cli::kFileExitCode,
         {},
         "Impossible d'ouvrir le fichier de trace",
         ""},
        // The window stops there too, before it needs a display.
        {"unopenable trace, window",
         {},
         {"--trace", folder.path()},
         cli::kFileExitCode,
         "Impossible d'ouvrir le fichier de trace " + folder.path() + " : c'est un dossier\n",
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setBehaviour(c.behaviour);
        sim.clearRecord();
        EXPECT_EQ(run(c.arguments), c.exitCode) << errors.toStdString();
        if (!c.errors.isEmpty()) {
            EXPECT_EQ(errors, c.errors);
        }
        if (!c.mention.isEmpty()) {
            EXPECT_TRUE(errors.contains(c.mention)) << errors.toStdString();
        }
        if (c.letters) {
            std::string letters;
            for (const sim::Frame& frame : sim.commands())
                letters += frame.command;
            EXPECT_EQ(letters, *c.letters);
        }
    }
    EXPECT_EQ(readFile(existing), "kept\n");
}

// A file that gives program memory and the configuration area nothing would
// erase the chip and write it blank: refused before the port is touched. A
// single configuration word is something to program.
TEST_F(CommandLineMode, FileWithNothingForTheChipIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList options;
    };
    const Case refused[] = {
        {"end.hex", ":00000001FF\n", {}},
        {"address.hex", ":020000040000FA\n:00000001FF\n", {}},
        {"eeprom.hex", ":020000040000FA\n:02420000560066\n:00000001FF\n", {}},
        // Outside the chip only: nothing to program, --force or not.
        {"outside.hex", ":042000001122334432\n:00000001FF\n", {"--force"}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(c.name, c.text);
        EXPECT_EQ(run(QStringList{"--program", file} + c.options), cli::kFileExitCode);
        EXPECT_TRUE(
            errors.endsWith("Le fichier " + file + " ne contient aucune donnée à programmer\n"))
            << errors.toStdString();
        EXPECT_EQ(sim.received(), "");
    }
    const QString config = writeFile("config.hex", ":02400E00723FFF\n:00000001FF\n");
    EXPECT_EQ(run({"--program", config}), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(sim.configMemory()[7], 0x3F72);

    // --config and --id give an empty file configuration words to program.
    const QString empty = path("end.hex");
    EXPECT_EQ(run({"--program", empty, "--config", "FOSC=HS"}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(sim.configMemory()[7], 0x3FEE);
    EXPECT_EQ(run({"--program", empty, "--id", "1,2,3,4"}), cli::kSuccessExitCode)
        << errors.toStdString();
    const std::vector<std::uint16_t> words = sim.configMemory();
    EXPECT_EQ(std::vector<std::uint16_t>(words.begin(), words.begin() + 4),
              (std::vector<std::uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(words[7], 0x3FFF);
}

// Data outside the chip is never programmed, so the chip would not be what
// the file says though its verification succeeds: refused, with the
// window's warning as the reason, unless --force.
TEST_F(CommandLineMode, DataOutsideTheChipIsRefusedUnlessForced) {
    const QString big = writeFile("big.hex", ":02000000AAAAAA\n:042000001122334432\n");
    const QString warnings =
        "Le fichier " + big +
        " n'a pas d'enregistrement de fin : il est peut-être incomplet\n"
        "Le fichier " +
        big +
        " contient 4 octets de données hors de la mémoire du PIC 16F88 : ils ne seront pas "
        "programmés. Ce fichier est-il fait pour ce circuit ?\n";
    EXPECT_EQ(run({"--program", big}), cli::kFileExitCode);
    EXPECT_EQ(errors, warnings + "Ajoutez --force pour le programmer quand même.\n");
    EXPECT_EQ(sim.received(), "");

    EXPECT_EQ(run({"--program", big, "--force"}), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(errors, warnings + quarters("écriture") + quarters("vérification") +
                          "Programmation et vérification réussies\n");
    EXPECT_EQ(sim.programMemory()[0], 0x2AAA);

    // --verify compares what the chip can hold, after the warning.
    EXPECT_EQ(run({"--verify", big}), cli::kSuccessExitCode) << errors.toStdString();
}

QString sample(const char* name) {
    return QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(name);
}

// The commands a programming of the whole chip sends, and those of a read-back.
std::string programming() {
    return "ES" + std::string(512, 'W') + "CWWF";
}
const std::string kReadBack = "RCB";

std::string letters(const sim::Simulator& simulator) {
    std::string out;
    for (const sim::Frame& frame : simulator.commands())
        out += frame.command;
    return out;
}

// samples/protected.hex turns code protection on: after programming, the chip
// reads its program memory as 0000 and a stuck word there goes unseen. The run
// says that program memory was not verified (exit 4); with
// --verify-before-protect it is verified before the protection goes on.
TEST_F(CommandLineMode, ProtectedImageIsVerifiedBeforeProtectionOrNotClaimedVerified) {
    const QString file = sample("protected.hex");
    const QString protectedNote = "Mémoire programme protégée : seule la configuration a été "
                                  "vérifiée\n";
    const QString eepromLine = "Les 8 octets de l'EEPROM de données n'ont pas été écrits : le "
                               "programmateur n'a pas de commande pour l'EEPROM.\n";
    // Said first, without a question: what the protection will mean.
    const QString protectionLines =
        "L'image protège la mémoire programme (CP) : une fois programmé, le circuit ne pourra "
        "plus être relu ni vérifié ; seul un effacement lève la protection.\n"
        "L'image protège l'EEPROM de données (CPD) : une fois programmée, elle ne pourra plus "
        "être relue ni vérifiée ; seul un effacement lève la protection.\n";
    const QString unverified = protectionLines + quarters("écriture") + quarters("vérification") +
                               "Programmation réussie, mémoire programme non vérifiable\n" +
                               protectedNote + eepromLine +
                               "Ajoutez --verify-before-protect pour vérifier la mémoire "
                               "programme avant de la protéger.\n";
    EXPECT_EQ(run({"--program", file}), cli::kUnverifiableExitCode);
    EXPECT_EQ(errors, unverified);

    sim.clearRecord();
    EXPECT_EQ(run({"--program", file, "--verify-before-protect"}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(errors, protectionLines + quarters("écriture") + quarters("vérification") +
                          quarters("écriture") +
                          "Programmation et vérification réussies\nVérifié sans protection, "
                          "puis effacé et programmé de nouveau avec la protection.\n" +
                          eepromLine);
    // The configuration read back after the protection: it took.
    EXPECT_EQ(letters(sim), programming() + kReadBack + programming() + "CB");
    EXPECT_EQ(sim.configMemory()[7], 0x1E70) << "protected in the end";
    EXPECT_EQ(sim.programMemory()[0x0010], 0x0820);

    // A word that does not hold what is written: unseen behind the
    // protection, found before it, and the chip is left unprotected.
    sim.setStuckWord(0x0010, 0x0000);
    EXPECT_EQ(run({"--program", file}), cli::kUnverifiableExitCode);
    EXPECT_EQ(errors, unverified);
    sim.clearRecord();
    EXPECT_EQ(run({"--program", file, "--verify-before-protect"}), cli::kChipExitCode);
    EXPECT_EQ(errors, protectionLines + quarters("écriture") + quarters("vérification") +
                          "Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0820\n"
                          "Le chip n'a pas été protégé : il reste programmé sans protection.\n");
    EXPECT_EQ(letters(sim), programming() + kReadBack);
    EXPECT_EQ(sim.configMemory()[7], 0x3F70) << "CP and CPD off";

    // --verify of the protected chip compares its configuration only.
    EXPECT_EQ(run({"--program", file, "--no-verify"}), cli::kSuccessExitCode);
    EXPECT_EQ(run({"--verify", file}), cli::kUnverifiableExitCode);
    EXPECT_EQ(errors, quarters("vérification") +
                          "Configuration vérifiée, mémoire programme non vérifiable\n" +
                          protectedNote);
}

// Verified without protection, then the second programming fails: no
// success, whatever the verification said.
TEST_F(CommandLineMode, VerifyBeforeProtectFailsWhenTheProtectedPassFails) {
    sim::Simulator refusesAfterRead;
    refusesAfterRead.setCommandListener([&](const sim::Frame& frame) {
        if (frame.command == 'B') {
            refusesAfterRead.setBehaviour({.nakFrame = 10});
        }
    });
    refusesAfterRead.start();
    EXPECT_EQ(run({"--program", sample("protected.hex"), "--verify-before-protect", "--port",
                   QString::fromStdString(refusesAfterRead.devicePath())}),
              cli::kChipExitCode);
    EXPECT_TRUE(errors.endsWith("Erreur de programmation à l'adresse 0050\nLa vérification sans "
                                "protection avait réussi ; la programmation avec protection a "
                                "échoué.\n"))
        << errors.toStdString();
}

// A programmer that never answers: the 4-second erase wait, then the
// window's message.
TEST_F(CommandLineMode, SilentProgrammerIsAFailureOfTheProgrammer) {
    sim.setBehaviour({.silent = true});
    EXPECT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kChipExitCode);
    EXPECT_EQ(errors, QStringLiteral("Pas de réponse du programmateur\n"));
}

// A programmer that sends no block: its silence is told, never a device-ID
// warning about an empty socket (no chip was read, nor its ID).
TEST_F(CommandLineMode, NoAnswerIsNotFollowedByADeviceWarning) {
    sim.setBehaviour({.noBlocks = true});
    EXPECT_EQ(run({QStringLiteral("--verify"), fixture("blink.hex")}), cli::kChipExitCode);
    EXPECT_EQ(errors, QStringLiteral("Pas de réponse du programmateur\n"));
    EXPECT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}), cli::kChipExitCode);
    EXPECT_EQ(errors, quarters("écriture") + QStringLiteral("Pas de réponse du programmateur\n"));
    EXPECT_EQ(run({QStringLiteral("--read"), path("chip.hex")}), cli::kChipExitCode);
    EXPECT_EQ(errors, QStringLiteral("Pas de réponse du programmateur\n"));
}

// A wrong byte in place of the "B" acknowledgement: --read saves nothing,
// even for configuration words that would pass for the chip's one byte off
// (every byte 3F or less, a PIC16F87's device ID).
TEST_F(CommandLineMode, ReadWithAWrongBAcknowledgementSavesNothing) {
    for (int i = 0; i < chip::kConfigArea.words(); ++i)
        sim.setConfigWord(i, std::uint16_t(0x0101 * i));
    sim.setDeviceId(0x0723);
    sim.setConfigWord(7, 0x3F30);
    sim.setBehaviour({.readConfigAnswer = 'b'});
    const QString out = path("chip.hex");
    EXPECT_EQ(run({QStringLiteral("--read"), out}), cli::kChipExitCode);
    EXPECT_TRUE(errors.endsWith(QStringLiteral("Pas de réponse du programmateur\n")))
        << errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The trace of a "Tout" whose eleventh frame the programmer refuses: the
// frame goes out, no acknowledgement comes back, and the line after it says
// so; the frame before it was acknowledged.
TEST_F(CommandLineMode, TraceShowsTheFrameThatWasNotAcknowledged) {
    sim.setBehaviour({.nakFrame = 10});
    const QString tracePath = path("trace.txt");
    ASSERT_EQ(run({QStringLiteral("--trace"), tracePath, QStringLiteral("--program"),
                   fixture("blink.hex"), QStringLiteral("--no-verify")}),
              cli::kChipExitCode);

    const QStringList lines = QString::fromUtf8(readFile(tracePath)).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0].left(2 + port().size() + 8), "# " + port() + " ouvert ");
    const QRegularExpression entry(QStringLiteral("^ *(\\d+\\.\\d{3}) ([<>!]) (.*)$"));
    double previous = 0;
    qsizetype refused = -1;
    qsizetype frame9 = -1;
    for (qsizetype i = 1; i < lines.size() - 1; ++i) {
        const auto match = entry.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        const double ms = match.captured(1).toDouble();
        EXPECT_GE(ms, previous) << lines[i].toStdString();
        previous = ms;
        // A frame goes out in one write: "W", the address, the 16 bytes.
        if (match.captured(3).startsWith(QStringLiteral("57 00 50 ")))
            refused = i;
        if (match.captured(3).startsWith(QStringLiteral("57 00 48 ")))
            frame9 = i;
    }
    ASSERT_GT(frame9, 0);
    ASSERT_GT(refused, frame9);
    EXPECT_TRUE(lines.mid(frame9, refused - frame9).join('\n').contains("< 57  |W|"));
    // The frame, its 19 bytes on one line, then the missing acknowledgement,
    // then the next command, "C".
    EXPECT_EQ(entry.match(lines[refused]).captured(3).count(QLatin1Char(' ')), 19 + 1)
        << lines[refused].toStdString();
    EXPECT_TRUE(lines[refused + 1].endsWith(QStringLiteral("! 1000 ms sans la réponse attendue")))
        << lines[refused + 1].toStdString();
    EXPECT_TRUE(lines[refused + 2].endsWith(QStringLiteral("> 43  |C|")))
        << lines[refused + 2].toStdString();
}

} // namespace
} // namespace valdrix::test

namespace valdrix::test {
namespace {

// The line cut in the middle of each command: a failure on the chip (1),
// with the message of the command that ran; 3 is for a port that never
// opened, so that nothing was sent.
TEST_F(CommandLineMode, CutLineIsAFailureOfTheCommandThatRan) {
    const QString blink = fixture("blink.hex");
    ASSERT_EQ(run({QStringLiteral("--program"), blink, QStringLiteral("--no-verify")}),
              cli::kSuccessExitCode);
    const std::size_t programmingBytes = sim.received().size(); // then "R" for the verification
    const QString eraseCut = QStringLiteral(
        "La liaison avec le programmateur (%1) a été coupée pendant l'effacement : le circuit "
        "n'est peut-être pas effacé. Rebranchez le programmateur, puis recommencez.");
    struct Case {
        const char* what;
        std::size_t cutAfter;
        QStringList arguments;
        QString (*cutText)(const QString& devicePath); // the last line of standard error
    };
    const Case cases[] = {
        {"program, at the erase", 1, {"--program", blink}, link::lineCutText},
        {"program, among the frames", 200, {"--program", blink}, link::lineCutText},
        {"program, at the verification",
         programmingBytes + 1,
         {"--program", blink},
         link::readCutText},
        {"read", 1, {"--read", path("cut.hex")}, link::readCutText},
        {"read, at the configuration", 3, {"--read", path("cut.hex")}, link::readCutText},
        {"verify", 1, {"--verify", blink}, link::readCutText},
        {"erase", 1, {"--erase"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.reconnect();
        sim.setBehaviour({.cutAfter = c.cutAfter});
        const QString device = port();
        EXPECT_EQ(run(c.arguments), cli::kChipExitCode) << errors.toStdString();
        const QString last = c.cutText ? c.cutText(device) : eraseCut.arg(device);
        EXPECT_TRUE(errors.endsWith(last + QLatin1Char('\n'))) << errors.toStdString();
        EXPECT_EQ(errors.count(QStringLiteral("coupée")), 1) << errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("cut.hex")));
}

// A reader that went away (valdrix ... | head -1): progress and trace are
// lost, the command goes to its end and says so in its exit status.
TEST_F(CommandLineMode, ClosedPipesStopNeitherTheProgrammingNorTheVerification) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]); // nobody reads
    const int writeEnd = ends[1];
    const QString breathe = QStringLiteral(VALDRIX_SAMPLES_DIR "/breathe.hex");
    QProcess program;
    program.setProcessEnvironment(noDisplay());
    program.setChildProcessModifier([writeEnd] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
    });
    program.start(programPath(),
                  {QStringLiteral("--port"), port(), QStringLiteral("--trace"),
                   QStringLiteral("/dev/stdout"), QStringLiteral("--program"), breathe});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(120000));
    ::close(writeEnd);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), cli::kSuccessExitCode);

    image::ChipImage expected;
    expected.blank();
    image::loadHexFile(breathe, expected);
    EXPECT_EQ(sim.programMemory(), tableWords(expected.prog));
    const std::string wire = sim.received();
    EXPECT_EQ(wire.substr(wire.size() - 3), "RCB"); // verified to the end
}

// --trace may not be a file of the run, nor the port, under any name; an
// existing file is replaced with --force only. Refused before anything is
// opened: nothing sent, every file as it was.
TEST_F(CommandLineMode, TraceNeverTakesAFileOfTheRunNorThePort) {
    const QByteArray blink = readFile(fixture("blink.hex"));
    const QString hex = writeFile("blink.hex", blink);
    const QString notes = writeFile("notes.txt", "kept\n");
    ASSERT_TRUE(QFile::link(hex, path("link.hex")));
    ASSERT_TRUE(QFile::link(path("out.hex"), path("dangling")));
    const QString out = path("out.hex");
    const QString missingPort = QStringLiteral("/nonexistent/ttyUSB9");
    struct Case {
        const char* what;
        QStringList arguments;
        const char* mention;
    };
    const Case cases[] = {
        {"the file programmed", {"--trace", hex, "--program", hex}, "aussi le fichier HEX"},
        {"the same file by a link",
         {"--trace", path("link.hex"), "--verify", hex},
         "aussi le fichier HEX"},
        {"the output of --read", {"--trace", out, "--read", out}, "où --read enregistre"},
        {"a link to the output",
         {"--trace", path("dangling"), "--read", out},
         "où --read enregistre"},
        {"the port", {"--trace", port(), "--erase"}, "port du programmateur"},
        {"an existing file", {"--trace", notes, "--erase"}, "existe déjà"},
        {"an existing file, no port",
         {"--port", missingPort, "--trace", notes, "--erase"},
         "existe déjà"},
        {"the file the window opens", {"--trace", hex, hex}, "le fichier HEX que la fenêtre ouvre"},
        {"the window's port", {"--trace", port()}, "port du programmateur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.clearRecord();
        EXPECT_EQ(run(c.arguments), cli::kUsageExitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.mention))) << errors.toStdString();
        EXPECT_EQ(sim.received(), "");
        EXPECT_EQ(readFile(hex), blink);
        EXPECT_EQ(readFile(notes), "kept\n");
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    // --force replaces an older trace, much longer than the new one, whole:
    // none of its lines is left after the new ones.
    QByteArray older;
    for (int line = 0; line < 2000; ++line)
        older += "old trace line " + QByteArray::number(line) + '\n';
    writeFile("notes.txt", older);
    EXPECT_EQ(run({QStringLiteral("--trace"), notes, QStringLiteral("--force"),
                   QStringLiteral("--erase")}),
              cli::kSuccessExitCode);
    const QByteArray replaced = readFile(notes);
    EXPECT_TRUE(replaced.startsWith("# " + port().toUtf8() + " ouvert le "));
    EXPECT_FALSE(replaced.contains("old trace line")) << replaced.toStdString();
}

// Standard output takes the trace; a trace that cannot be written, or whose
// reader does not keep up, loses lines and says so once at the end, and the
// command ends as it would have.
TEST_F(CommandLineMode, TraceThatCannotKeepUpLosesLinesNotTheCommand) {
    ASSERT_EQ(
        run({QStringLiteral("--trace"), QStringLiteral("/dev/stdout"), QStringLiteral("--erase")}),
        cli::kSuccessExitCode);
    EXPECT_TRUE(output.startsWith("# " + port().toUtf8() + " ouvert le ")) << output.toStdString();
    EXPECT_TRUE(output.contains("> 45  |E|\n"));
    EXPECT_EQ(errors, QStringLiteral("Chip effacé\n"));

    ASSERT_EQ(
        run({QStringLiteral("--trace"), QStringLiteral("/dev/full"), QStringLiteral("--erase")}),
        cli::kSuccessExitCode);
    EXPECT_EQ(errors, QStringLiteral("Chip effacé\ntrace incomplète : sur les 3 lignes de "
                                     "/dev/full, 3 n'ont pas pu être écrites (disque plein).\n"));

    // A FIFO whose reader reads nothing, with room for a page of the trace.
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(run({QStringLiteral("--trace"), fifo, QStringLiteral("--erase")}),
              cli::kUsageExitCode); // no reader at all: said at once
    EXPECT_TRUE(errors.contains(QStringLiteral("aucun programme ne lit ce tube")));
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    const QString blink = fixture("blink.hex");
    EXPECT_EQ(run({QStringLiteral("--trace"), fifo, QStringLiteral("--program"), blink}),
              cli::kSuccessExitCode);
    ::close(reader);
    EXPECT_TRUE(errors.contains("Programmation et vérification réussies\n" + kBlinkEepromLine +
                                "trace incomplète : sur les "));
    EXPECT_TRUE(
        errors.endsWith(QStringLiteral("ont été abandonnées, le lecteur ne suivait pas.\n")))
        << errors.toStdString();
}

// --read finds out that its output cannot be written before it reads the
// chip, not after a whole read.
TEST_F(CommandLineMode, ReadRefusesAnOutputItCannotWriteBeforeReading) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dir")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
    struct Case {
        const char* what;
        QStringList arguments;
        const char* mention;
        bool needsPermissions; // run as a user: root writes anywhere
    };
    const Case cases[] = {
        {"a folder", {"--read", path("dir")}, "c'est un dossier", false},
        {"a folder, forced", {"--read", path("dir"), "--force"}, "c'est un dossier", false},
        {"a device", {"--read", "/dev/full", "--force"}, "pas un fichier ordinaire", false},
        {"a name too long",
         {"--read", folder.filePath(QString(300, QLatin1Char('a')))},
         "nom de fichier incorrect",
         false},
        {"a folder that does not exist", {"--read", path("none/out.hex")}, "n'existe pas", false},
        {"a read-only folder", {"--read", path("locked/out.hex")}, "accès au fichier refusé", true},
        // The file may be written, but not the folder that takes the new
        // file in its place.
        {"a read-only folder, the file there, forced",
         {"--read", path("locked/old.hex"), "--force"},
         "accès au fichier refusé",
         true},
    };
    writeFile("locked/old.hex", "old\n");
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asUser = c.needsPermissions;
        sim.clearRecord();
        EXPECT_EQ(run(c.arguments), cli::kFileExitCode) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.mention))) << errors.toStdString();
        EXPECT_EQ(sim.received(), "");
    }
    asUser = false;
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFile(path("locked/old.hex")), "old\n");
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files), QStringList{"old.hex"});
}

// A file that appears under the output's name while the chip is read is
// someone else's: it is kept.
class ReadWhileAFileAppears : public CommandLineMode {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        sim.setCommandListener([this](const sim::Frame& frame) {
            if (frame.command == 'R')
                writeFile("out.hex", "mine\n");
        });
        sim.start();
    }
};

TEST_F(ReadWhileAFileAppears, AndIsKept) {
    EXPECT_EQ(run({QStringLiteral("--read"), path("out.hex")}), cli::kFileExitCode);
    EXPECT_TRUE(errors.contains(QStringLiteral("apparu pendant la lecture")))
        << errors.toStdString();
    EXPECT_EQ(readFile(path("out.hex")), "mine\n");
}

// File names that are not UTF-8, given as a shell gives them: refused with
// their bytes shown, never turned into another name.
TEST_F(CommandLineMode, NameThatIsNotUtf8IsRefusedNotChanged) {
    const QByteArray odd = QFile::encodeName(folder.path()) + "/bad\xff.hex";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray blink = readFile(fixture("blink.hex"));
    ASSERT_EQ(::write(fd, blink.constData(), size_t(blink.size())), blink.size());
    ::close(fd);
    for (const char* action : {"--program", "--read"}) {
        SCOPED_TRACE(action);
        const QString option = QString::fromLatin1(action);
        QProcess shell;
        shell.setProcessEnvironment(noDisplay());
        shell.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --port \"$1\" \"$2\" \"$3/%1$(printf '\\377').hex\"")
                 .arg(option == QStringLiteral("--read") ? "out" : "bad"),
             programPath(), port(), option, folder.path()});
        ASSERT_TRUE(shell.waitForFinished(60000));
        const QString said = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_EQ(shell.exitCode(), cli::kUsageExitCode) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("\\xFF.hex » n'est pas un texte UTF-8 valable")))
            << said.toStdString();
        EXPECT_EQ(sim.received(), "");
    }
    // Nothing written under any name: bad\xff.hex alone in the folder.
    DIR* names = ::opendir(QFile::encodeName(folder.path()).constData());
    ASSERT_NE(names, nullptr);
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(names))
        if (entry->d_name[0] != '.')
            files.emplace_back(entry->d_name);
    ::closedir(names);
    EXPECT_EQ(files, std::vector<std::string>{"bad\xff.hex"});
}

// --blank-check: one read-back, nothing written, and the exit status says
// whether the chip is blank (0), not (1), or the port could not be opened (3).
TEST_F(CommandLineMode, BlankCheckExitsWithWhatItFound) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint16_t>> programWords; // address, value
        std::optional<std::uint16_t> config1;
        Behaviour behaviour;
        QStringList arguments;
        int exitCode;
        QString errors;
    };
    const QString checked = quarters("contrôle d'effacement");
    const QString missingPort = QStringLiteral("/nonexistent/ttyUSB9");
    const Case cases[] = {
        {"erased",
         {},
         {},
         {},
         {"--blank-check"},
         cli::kSuccessExitCode,
         checked + "Le circuit est vierge\n"},
        {"one used word",
         {{0x0800, 0x0123}},
         {},
         {},
         {"--blank-check"},
         cli::kChipExitCode,
         checked + "Le circuit n'est pas vierge : mot 0800 = 0123 (1 mot utilisé)\n"},
        {"two used words",
         {{0x0004, 0x2805}, {0x0FFF, 0x3FFE}},
         {},
         {},
         {"--blank-check"},
         cli::kChipExitCode,
         checked + "Le circuit n'est pas vierge : mot 0004 = 2805 (2 mots utilisés)\n"},
        {"protected",
         {{0x0000, 0x2805}},
         0x1E70,
         {},
         {"--blank-check"},
         cli::kChipExitCode,
         checked + "Le circuit est protégé (protection du code) : sa mémoire programme se lit "
                   "0000 et ne peut pas être contrôlée. Effacez-le d'abord, puis recommencez.\n"},
        {"no answer", {}, {}, {.noBlocks = true}, {"--blank-check"}, cli::kChipExitCode, {}},
        {"missing port",
         {},
         {},
         {},
         {"--port", missingPort, "--blank-check"},
         cli::kPortExitCode,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [address, value] : c.programWords)
            sim.setProgramWord(address, value);
        if (c.config1)
            sim.setConfigWord(7, *c.config1);
        sim.setBehaviour(c.behaviour);
        sim.clearRecord();
        EXPECT_EQ(run(c.arguments), c.exitCode) << errors.toStdString();
        if (!c.errors.isEmpty()) {
            EXPECT_EQ(errors, c.errors);
        }
        if (c.exitCode != cli::kPortExitCode && !c.behaviour.noBlocks) {
            EXPECT_EQ(sim.received(), "RCB") << "read back, nothing written";
        }
        if (c.behaviour.noBlocks) {
            EXPECT_TRUE(errors.endsWith("Pas de réponse du programmateur\n"))
                << errors.toStdString();
            EXPECT_EQ(sim.received().find_first_not_of("RCB"), std::string::npos);
        }
        for (const auto& [address, value] : c.programWords)
            sim.setProgramWord(address, 0x3FFF);
        sim.setConfigWord(7, 0x3FFF);
    }
    EXPECT_TRUE(errors.contains("Le port " + missingPort + " n'existe pas"))
        << errors.toStdString();
}

// --verify lists every word that differs, a hundred at most and then how many
// more, above the message that names the first.
TEST_F(CommandLineMode, VerifyListsEveryDifference) {
    ASSERT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kSuccessExitCode);
    sim.setProgramWord(0x0010, 0x0000);
    sim.setConfigWord(2, 0x0003); // ID location 2002, 0002 in the file
    EXPECT_EQ(run({QStringLiteral("--verify"), fixture("blink.hex")}), cli::kChipExitCode);
    EXPECT_EQ(errors, quarters("vérification") +
                          "0010 : lu 0000, attendu 0EF0\n"
                          "2002 : lu 0003, attendu 0002\n"
                          "Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0EF0 (2 "
                          "mots différents)\n");

    // 150 words of program memory from 0100, where the file has none (3FFF).
    for (int address = 0x0100; address < 0x0100 + 150; ++address)
        sim.setProgramWord(address, std::uint16_t(address));
    EXPECT_EQ(run({QStringLiteral("--verify"), fixture("blink.hex")}), cli::kChipExitCode);
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(4);
    ASSERT_EQ(lines.size(), 102) << errors.toStdString();
    EXPECT_EQ(lines[0], "0010 : lu 0000, attendu 0EF0");
    EXPECT_EQ(lines[1], "0100 : lu 0100, attendu 3FFF");
    EXPECT_EQ(lines[99], "0162 : lu 0162, attendu 3FFF");
    EXPECT_EQ(lines[100], "et 52 autres mots différents");
    EXPECT_EQ(lines[101], "Erreur de vérification à l'adresse 0010 : lu 0000, attendu 0EF0 (152 "
                          "mots différents)");
}

// --config and --id change the image of --program before it is used: the
// chip's CONFIG1 is what gpasm makes of the sample's CONFIG line with the
// same fields changed, and nothing else of the image differs.
TEST_F(CommandLineMode, ConfigOptionsChangeExactlyTheFieldsNamed) {
    if (!haveGpasm())
        GTEST_SKIP() << "gpasm is not installed";
    struct Case {
        QStringList options;
        std::map<QString, QString> changes; // as gpasm's CONFIG line
    };
    const Case cases[] = {
        {{"--config", "FOSC=INTOSCIO,WDTE=ON"}, {{"FOSC", "INTOSCIO"}, {"WDTE", "ON"}}},
        {{"--config", "fosc=hs", "--config", "WDT=ON,BODEN=OFF", "--config", "WRT=PROTECT_256"},
         {{"FOSC", "HS"}, {"WDTE", "ON"}, {"BOREN", "OFF"}, {"WRT", "256"}}},
        {{"--config", "FOSC=EXTRCCLK,FCMEN=ON,IESO=ON,LVP=ON"},
         {{"FOSC", "EXTRCCLK"}, {"FCMEN", "ON"}, {"IESO", "ON"}, {"LVP", "ON"}}},
        // Blanks around "=" and "," as a shell passes a quoted value.
        {{"--config", " FOSC = HS , WDTE =ON,\tLVP= ON "},
         {{"FOSC", "HS"}, {"WDTE", "ON"}, {"LVP", "ON"}}},
    };
    const QString blink = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    image::ChipImage sample;
    sample.blank();
    image::loadHexFile(blink, sample);
    const QString asBlink = assembleConfig(folder.path(), "blink-config", kBlinkConfig);
    image::ChipImage assembled;
    assembled.blank();
    image::loadHexFile(asBlink, assembled);
    ASSERT_EQ(tableWords(assembled.config)[7], tableWords(sample.config)[7]) << "blink's line";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        image::ChipImage expected;
        expected.blank();
        image::loadHexFile(assembleConfig(folder.path(), QStringLiteral("case%1").arg(n++),
                                          withChanges(kBlinkConfig, c.changes)),
                           expected);
        ASSERT_EQ(run(QStringList{"--program", blink} + c.options), cli::kSuccessExitCode)
            << errors.toStdString();
        EXPECT_EQ(sim.configMemory()[7], tableWords(expected.config)[7]);
        EXPECT_EQ(sim.configMemory()[8] & 0x0003, tableWords(expected.config)[8] & 0x0003);
        EXPECT_EQ(sim.programMemory(), tableWords(sample.prog));
    }

    // The ID locations, and --verify with the same options finds the chip
    // as programmed.
    ASSERT_EQ(run({"--program", blink, "--id", "1,a2,3FFF,0", "--config", "CP=OFF"}),
              cli::kSuccessExitCode)
        << errors.toStdString();
    const std::vector<std::uint16_t> config = sim.configMemory();
    EXPECT_EQ(std::vector<std::uint16_t>(config.begin(), config.begin() + 4),
              (std::vector<std::uint16_t>{0x0001, 0x00A2, 0x3FFF, 0x0000}));
    EXPECT_EQ(run({"--verify", blink}), cli::kChipExitCode) << "the file's ID words differ";
    EXPECT_EQ(run({"--verify", blink, "--id", "1,A2,3fff,0"}), cli::kSuccessExitCode)
        << errors.toStdString();
}

// A name that is not gpasm's, a value a field does not have, ID words that
// are not four 14-bit words: exit 2 before anything is sent, the valid names
// listed.
TEST_F(CommandLineMode, BadConfigNamesExitBeforeAnythingIsSent) {
    const QString blink = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    struct Case {
        QStringList options;
        const char* said;
    };
    const Case cases[] = {
        {{"--program", blink, "--config", "FOSX=HS"},
         "Champ de configuration inconnu : « FOSX ». Champs valables : FOSC, WDTE (WDT), PWRTE, "
         "MCLRE (MCLR), BOREN (BODEN), LVP, CPD, WRT, DEBUG, CCPMX (CCP1), CP, FCMEN, IESO."},
        {{"--program", blink, "--config", "WDTE=ON", "--config", "CP=MAYBE"},
         "Valeur inconnue pour CP : « MAYBE ». Valeurs valables : ON (ALL), OFF."},
        {{"--verify", blink, "--config", "FOSC"}, "« FOSC » : CHAMP=VALEUR attendu"},
        {{"--program", blink, "--id", "1,2,3"}, "quatre mots hexadécimaux de 0 à 3FFF"},
        {{"--program", blink, "--id", "1,2,3,4000"}, "quatre mots hexadécimaux de 0 à 3FFF"},
        {{"--read", path("out.hex"), "--config", "FOSC=HS"},
         "--config et --id ne s'emploient qu'avec --program ou --verify."},
        // One field, two settings: neither wins, in one value or in two,
        // under the field's alias, or twice the same setting.
        {{"--program", blink, "--config", "FOSC=HS", "--config", "FOSC=XT"},
         "Le champ FOSC est donné deux fois dans --config (HS, puis XT) : donnez-lui une seule "
         "valeur."},
        {{"--verify", blink, "--config", "FOSC=HS,LVP=OFF,FOSC=XT"},
         "Le champ FOSC est donné deux fois dans --config (HS, puis XT)"},
        {{"--program", blink, "--config", "WDT=ON", "--config", "PWRTE=ON,WDTE=OFF"},
         "Le champ WDTE est donné deux fois dans --config (ON, puis OFF)"},
        {{"--program", blink, "--config", "CP=ALL,CP=ON"},
         "Le champ CP est donné deux fois dans --config (ON, puis ON)"},
        {{"--program", blink, "--id", "1,2,3,4", "--id", "1,2,3,4"},
         "L'option --id est donnée deux fois."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(run(c.options), cli::kUsageExitCode);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.said))) << errors.toStdString();
    }
    EXPECT_EQ(sim.received(), "") << "nothing sent";
    EXPECT_FALSE(QFileInfo::exists(path("out.hex")));
}

} // namespace
} // namespace valdrix::test
