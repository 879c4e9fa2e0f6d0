// The command-line mode: the real program, without a display, against the
// programmer simulator on a pseudo-terminal; what it does to the chip, what
// it says on standard error and the exit status it leaves with.

#include "cli/commandline.h"
#include "image/hexloader.h"
#include "tests/cli/programrun.h"
#include "tests/support/ptypeer.h"
#include "tools/simulator.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

using sim::Behaviour;

QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
}

std::vector<std::uint16_t> tableWords(const image::ImageTable& table) {
    std::vector<std::uint16_t> out;
    for (int row = 0; row < table.layout().rows; ++row)
        for (int column = 1; column <= image::kWordsPerRow; ++column)
            out.push_back(std::uint16_t(table.cellValue(column, row) & sim::kWordMask));
    return out;
}

class CommandLineMode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        sim.start();
    }

    QString port() const { return QString::fromStdString(sim.devicePath()); }

    // Runs the program to its end on the simulator's port; its standard
    // error is in `errors`.
    int run(QStringList arguments) {
        if (!arguments.contains(QStringLiteral("--port")))
            arguments << QStringLiteral("--port") << port();
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        if (!stderrPath.isEmpty())
            program.setStandardErrorFile(stderrPath);
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(120000));
        errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        return program.exitCode();
    }

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QString writeFile(const char* name, const QByteArray& contents) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    }

    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    sim::Simulator sim;
    QString errors;
    QString stderrPath; // where standard error goes, when not to `errors`
};

TEST_F(CommandLineMode, ProgramsTheFileWithProgressLinesOnAPipe) {
    ASSERT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(errors, QStringLiteral("écriture 25 %\nécriture 50 %\nécriture 75 %\n"
                                     "écriture 100 %\nProgrammation réussie\n"));

    image::ImageTables expected;
    expected.blank();
    image::loadHexFile(fixture("blink.hex"), expected);
    EXPECT_EQ(sim.programMemory(), tableWords(expected.prog));
    EXPECT_EQ(sim.configMemory(), tableWords(expected.config));
}

TEST_F(CommandLineMode, ErasesTheChip) {
    sim.setProgramWord(0x10, 0x1234);
    EXPECT_EQ(run({QStringLiteral("--erase")}), cli::kSuccessExitCode);
    EXPECT_EQ(errors, QStringLiteral("Chip effacé\n"));
    EXPECT_EQ(sim.programMemory()[0x10], sim::kBlankWord);
    EXPECT_EQ(sim.received(), "E");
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
            while (screen.find("réussie\n") == std::string::npos &&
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
                                          "réussie\n$"))))
        << screen;
    EXPECT_GT(text.count(QLatin1Char('\r')), 10);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 2);
}

// Each way a run can fail, and the status it leaves with.
TEST_F(CommandLineMode, EachFailureHasItsExitStatus) {
    const QString blink = fixture("blink.hex");
    QByteArray badChecksum = readFile(blink);
    badChecksum.replace(":08000800F000030EF1000B11E2", ":08000800F000030EF1000B11E3");
    const QString bad = writeFile("bad.hex", badChecksum);
    const QString existing = writeFile("existing.hex", "kept\n");

    Behaviour nakRow10;
    nakRow10.nakFrame = 10;
    Behaviour refuseErase;
    refuseErase.refuse = "E";
    Behaviour refuseStart;
    refuseStart.refuse = "S";
    Behaviour noBlocks;
    noBlocks.noBlocks = true;
    struct Case {
        const char* what;
        Behaviour behaviour;
        QStringList arguments;
        int exitCode;
        QString errors;                  // the whole of standard error, or
        QString mention;                 // a part of it
        std::optional<std::string> wire; // what the programmer received
    };
    const QString missingPort = QStringLiteral("/nonexistent/ttyUSB9");
    const Case cases[] = {
        {"refused frame",
         nakRow10,
         {"--program", blink, "--no-verify"},
         cli::kChipExitCode,
         {},
         "Erreur de programmation à l'adresse 0050\n",
         std::nullopt},
        {"erase refused",
         refuseErase,
         {"--erase"},
         cli::kChipExitCode,
         "Impossible d'effacer le chip\n",
         {},
         "E"},
        {"programming never started",
         refuseStart,
         {"--program", blink, "--no-verify"},
         cli::kChipExitCode,
         "Pas de réponse du programmateur\n",
         {},
         "ES"},
        {"no read-back",
         noBlocks,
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
        if (c.wire) {
            EXPECT_EQ(sim.received(), *c.wire);
        }
    }
    EXPECT_EQ(readFile(existing), "kept\n");
}

// A programmer that never answers: the 4-second erase wait, then the
// window's message.
TEST_F(CommandLineMode, SilentProgrammerIsAFailureOfTheProgrammer) {
    Behaviour silent;
    silent.silent = true;
    sim.setBehaviour(silent);
    EXPECT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")}),
        cli::kChipExitCode);
    EXPECT_EQ(errors, QStringLiteral("Pas de réponse du programmateur\n"));
}

// The trace of a "Tout" whose eleventh frame the programmer refuses: the
// frame goes out, no acknowledgement comes back, and the line after it says
// so; the frame before it was acknowledged.
TEST_F(CommandLineMode, TraceShowsTheFrameThatWasNotAcknowledged) {
    Behaviour nakRow10;
    nakRow10.nakFrame = 10;
    sim.setBehaviour(nakRow10);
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
        if (match.captured(3) == QStringLiteral("57 00 50  |W.P|"))
            refused = i;
        if (match.captured(3) == QStringLiteral("57 00 48  |W.H|"))
            frame9 = i;
    }
    ASSERT_GT(frame9, 0);
    ASSERT_GT(refused, frame9);
    EXPECT_TRUE(lines.mid(frame9, refused - frame9).join('\n').contains("< 57  |W|"));
    // The header, then the 16 block bytes one write each, then the missing
    // acknowledgement, then the next command, "C".
    EXPECT_TRUE(lines[refused].contains("> 57 00 50"));
    for (qsizetype i = refused + 1; i <= refused + 16; ++i)
        EXPECT_TRUE(entry.match(lines[i]).captured(2) == QStringLiteral(">"))
            << lines[i].toStdString();
    EXPECT_TRUE(lines[refused + 17].endsWith(QStringLiteral("! 1000 ms sans la réponse attendue")))
        << lines[refused + 17].toStdString();
    EXPECT_TRUE(lines[refused + 18].endsWith(QStringLiteral("> 43  |C|")))
        << lines[refused + 18].toStdString();
}

} // namespace
} // namespace valdrix::test
