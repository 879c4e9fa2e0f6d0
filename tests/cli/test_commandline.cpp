// The command line: our options, Qt's own options left to QApplication,
// and what the program answers without a display.

#include "cli/commandline.h"
#include "session/commandtable.h"
#include "tests/cli/programrun.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

using cli::readCommandLine;

QStringList args(std::initializer_list<const char*> words) {
    QStringList out{QStringLiteral("valdrix")};
    for (const char* word : words)
        out << QString::fromUtf8(word);
    return out;
}

TEST(CommandLine, QtOwnOptionsAreAcceptedAndLeftToQt) {
    const std::vector<QStringList> cases{
        args({"-style", "Fusion"}),
        args({"-style=Fusion"}),
        args({"--style", "Fusion"}),
        args({"-platform", "offscreen"}),
        args({"-display", ":1"}),
        args({"-session", "1234abcd_5678"}),
        args({"-reverse", "-stylesheet", "a.qss", "-qwindowtitle", "Banc 3"}),
        args({"-style", "Fusion", "--port", "/dev/ttyUSB0", "-session", "x"}),
    };
    for (const QStringList& line : cases) {
        const auto outcome = readCommandLine(line);
        ASSERT_TRUE(outcome.run) << line.join(' ').toStdString() << ": "
                                 << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.isEmpty());
    }
    EXPECT_EQ(readCommandLine(cases.back()).run->port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_FALSE(readCommandLine(cases.back()).run->settleMs); // the setting's, then
    EXPECT_EQ(readCommandLine(args({"--settle", "2000"})).run->settleMs, 2000);
}

TEST(CommandLine, WrongLinesAreUsageErrors) {
    for (const QStringList& line :
         {args({"--bogus"}), args({"--port"}), args({"a.hex", "b.hex"}), args({"--erase", "a.hex"}),
          args({"--read", "out.hex", "a.hex"}), args({"-style"}),
          args({"--erase", "--read", "out.hex"}), args({"--program"}),
          args({"--program", "a.hex", "--verify", "a.hex"}), args({"--erase", "--no-verify"}),
          args({"--no-verify"}), args({"--verify", "a.hex", "--force"}), args({"--trace", ""}),
          args({"--settle", "abc"}), args({"--settle", "-5"}),
          args({"--verify", "a.hex", "--verify-before-protect"}),
          args({"--program", "a.hex", "--no-verify", "--verify-before-protect"}),
          // Given twice: a mistake in a script, never "the last one wins".
          args({"--read", "a.hex", "--read", "b.hex"}),
          args({"--program", "a.hex", "--program", "b.hex"}), args({"--erase", "--erase"}),
          // Several ports: with an action only, each once, each its own file names,
          // and a trace that can be one file per port.
          args({"--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1"}),
          args({"--port", "/dev/ttyS0", "--port", "COM1", "--erase"}),
          args({"--port", "/dev/pts/3", "--port", "/dev/pts-3", "--erase"}),
          args({"--port", "/dev/pts/3", "--port", "/dev/pts/4", "--disassemble", "a.hex"}),
          args({"--port", "/dev/pts/3", "--port", "/dev/pts/4", "--erase", "--trace",
                "/dev/stdout"}),
          args({"--trace", "a.txt", "--trace", "b.txt"}), args({"--port", "", "--erase"}),
          args({"--port="}), args({"--read", ""}), args({"--force"}), args({"--lang", "qaa"}),
          args({"--lang"}), args({"--lang", "en", "--lang", "fr"})}) {
        const auto outcome = readCommandLine(line);
        EXPECT_FALSE(outcome.run) << line.join(' ').toStdString();
        EXPECT_EQ(outcome.exitCode, cli::kUsageExitCode);
        EXPECT_TRUE(outcome.toStandardError);
        EXPECT_FALSE(outcome.text.isEmpty());
    }
}

// --settle takes 0 to 60000 ms, both bounds included, and nothing beyond.
TEST(CommandLine, SettleFromZeroToSixtySeconds) {
    for (const auto& [text, ms] : {std::pair{"0", 0}, std::pair{"60000", 60000}}) {
        const auto outcome = readCommandLine(args({"--settle", text}));
        ASSERT_TRUE(outcome.run) << text << ": " << outcome.text.toStdString();
        EXPECT_EQ(outcome.run->settleMs, ms);
    }
    for (const char* text : {"60001", "-1", "1e3", ""}) {
        const auto outcome = readCommandLine(args({"--settle", text}));
        EXPECT_FALSE(outcome.run) << text;
        EXPECT_EQ(outcome.exitCode, cli::kUsageExitCode) << text;
    }
}

// --extensions takes auto, on or off, and nothing else; without it, the
// setting decides.
TEST(CommandLine, ExtensionsAutoOnOrOff) {
    using valdrix::link::Extensions;
    EXPECT_FALSE(readCommandLine(args({"--erase"})).run->extensions);
    for (const auto& [text, choice] :
         {std::pair{"auto", Extensions::Auto}, std::pair{"on", Extensions::On},
          std::pair{"off", Extensions::Off}}) {
        const auto outcome = readCommandLine(args({"--extensions", text}));
        ASSERT_TRUE(outcome.run) << text << ": " << outcome.text.toStdString();
        EXPECT_EQ(outcome.run->extensions, choice);
    }
    for (const char* text : {"yes", "ON", ""}) {
        const auto outcome = readCommandLine(args({"--extensions", text}));
        EXPECT_FALSE(outcome.run) << text;
        EXPECT_EQ(outcome.exitCode, cli::kUsageExitCode) << text;
    }
}

// A file manager starts the program with the file to open.
TEST(CommandLine, OneFileWithoutActionIsOpenedByTheWindow) {
    const auto outcome = readCommandLine(args({"--port", "/dev/ttyACM0", "/tmp/blink.hex"}));
    ASSERT_TRUE(outcome.run) << outcome.text.toStdString();
    EXPECT_EQ(outcome.run->action, cli::Action::None);
    EXPECT_EQ(outcome.run->file, QStringLiteral("/tmp/blink.hex"));
    EXPECT_TRUE(readCommandLine(args({})).run->file.isEmpty());
}

TEST(CommandLine, ActionsWithTheirFilesAndOptions) {
    using cli::Action;
    struct Case {
        QStringList line;
        Action action;
        const char* file;
        bool verify;
        bool force;
        const char* trace;
    };
    const Case cases[] = {
        {args({}), Action::None, "", true, false, ""},
        {args({"--trace", "t.txt"}), Action::None, "", true, false, "t.txt"},
        {args({"--program", "a.hex"}), Action::Program, "a.hex", true, false, ""},
        {args({"-program", "a.hex", "--no-verify"}), Action::Program, "a.hex", false, false, ""},
        {args({"--verify=a.hex"}), Action::Verify, "a.hex", true, false, ""},
        {args({"--read", "out.hex", "--force"}), Action::Read, "out.hex", true, true, ""},
        {args({"--program", "a.hex", "--force"}), Action::Program, "a.hex", true, true, ""},
        {args({"--erase", "--port", "/dev/ttyUSB0", "--trace", "t.txt"}), Action::Erase, "", true,
         false, "t.txt"},
        {args({"--erase", "--trace", "t.txt", "--force"}), Action::Erase, "", true, true, "t.txt"},
        {args({"--blank-check", "--port", "/dev/ttyUSB0"}), Action::BlankCheck, "", true, false,
         ""},
    };
    for (const Case& c : cases) {
        const auto outcome = readCommandLine(c.line);
        ASSERT_TRUE(outcome.run) << c.line.join(' ').toStdString() << ": "
                                 << outcome.text.toStdString();
        EXPECT_EQ(outcome.run->action, c.action) << c.line.join(' ').toStdString();
        EXPECT_EQ(outcome.run->file, QString::fromUtf8(c.file));
        EXPECT_EQ(outcome.run->verify, c.verify);
        EXPECT_EQ(outcome.run->force, c.force);
        EXPECT_EQ(outcome.run->tracePath, QString::fromUtf8(c.trace));
        EXPECT_FALSE(outcome.run->verifyBeforeProtect);
    }
    const auto twoPasses = readCommandLine(args({"--program", "a.hex", "--verify-before-protect"}));
    ASSERT_TRUE(twoPasses.run) << twoPasses.text.toStdString();
    EXPECT_TRUE(twoPasses.run->verifyBeforeProtect);
}

TEST(CommandLine, HelpAndVersionInFrenchWithoutQtOptions) {
    const auto help = readCommandLine(args({"--help"}));
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.text.contains(QStringLiteral("Affiche cette aide.")));
    for (const char* item :
         {"--port", "--program", "--verify", "--read", "--erase", "--no-verify", "--force",
          "--verify-before-protect", "--trace", "--blank-check", "Codes de sortie",
          "1  le chip ou le programmateur a échoué", "3  le port série ne peut pas être ouvert",
          "4  fait, mais pas entièrement vérifiable : protection du code",
          "--port /dev/ttyUSB0 --port /dev/ttyUSB1", "Résumé :", "Ports en échec :"})
        EXPECT_TRUE(help.text.contains(QString::fromUtf8(item))) << item;
    // Qt's, hidden (the usage line holds the program's path, which may hold the word)
    EXPECT_FALSE(help.text.contains(QStringLiteral("-session")));

    const auto version = readCommandLine(args({"--version"}));
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.text.startsWith(QStringLiteral("valdrix " VALDRIX_TEST_VERSION "\n")));
    EXPECT_TRUE(version.text.contains(QStringLiteral("PIC 16F88")));
}

// The help's opening paragraph, before the list of options, names every
// action the command line has.
TEST(CommandLine, HelpDescriptionNamesEveryAction) {
    const QString help = readCommandLine(args({"--help"})).text;
    // Qt's heading, French or English as its own translation is there or not
    const qsizetype options = help.indexOf(QRegularExpression(QStringLiteral("\nOptions ?:\n")));
    ASSERT_GT(options, 0) << help.toStdString();
    const QString description = help.left(options);
    for (const session::CommandFacts* action : session::commandLineActions())
        EXPECT_TRUE(description.contains(QStringLiteral("--") + QLatin1String(action->option)))
            << action->option << "\n"
            << description.toStdString();
}

// The help lists the options in this order, the actions first as users have
// always read them (not the order of the menus).
TEST(CommandLine, HelpListsTheOptionsInTheirOrder) {
    QStringList shown;
    for (const QCommandLineOption& option : valdrix::cli::commandLineOptions())
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
            shown << option.names().constLast();
    EXPECT_EQ(shown, (QStringList{"help",
                                  "version",
                                  "program",
                                  "verify",
                                  "read",
                                  "erase",
                                  "blank-check",
                                  "disassemble",
                                  "port",
                                  "settle",
                                  "extensions",
                                  "no-verify",
                                  "verify-before-protect",
                                  "force",
                                  "trace",
                                  "lang",
                                  "config",
                                  "id",
                                  "serial",
                                  "serial-format",
                                  "serial-size",
                                  "serial-file",
                                  "log",
                                  "repeat"}));
}

// Bytes that are not UTF-8 would be decoded into another name.
TEST(CommandLine, ArgumentsThatAreNotUtf8AreRefused) {
    const QList<QByteArray> valid{"valdrix", "--read", "sortie-\xc3\xa9t\xc3\xa9.hex"};
    EXPECT_FALSE(cli::refuseUndecodable(valid));
    EXPECT_FALSE(cli::refuseUndecodable({"/opt/\xe9/valdrix", "--erase"})); // only its arguments
    for (const QByteArray& odd : {QByteArray("out\xff.hex"), QByteArray("a\xc3(\xe9.hex")}) {
        const auto refused = cli::refuseUndecodable({"valdrix", "--read", odd});
        ASSERT_TRUE(refused) << odd.toStdString();
        EXPECT_EQ(refused->exitCode, cli::kUsageExitCode);
        EXPECT_TRUE(refused->toStandardError);
        EXPECT_FALSE(refused->run);
    }
    EXPECT_TRUE(cli::refuseUndecodable({"valdrix", "--read", "a\xc3(\xe9.hex"})
                    ->text.startsWith(QStringLiteral("« a\\xC3(\\xE9.hex » ")));
}

// One table of exit statuses in the code; --help, the manual page and the
// user guide's table say the same of each.
TEST(CommandLine, ExitCodesMeanTheSameInHelpManualAndUserGuide) {
    const auto oneLine = [](QString text) {
        text.replace(QStringLiteral("\\~"), QStringLiteral(" "));
        return text.simplified();
    };
    const auto readSource = [](const char* name) {
        QFile file(QStringLiteral(VALDRIX_SOURCE_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    const QString help = oneLine(readCommandLine(args({"--help"})).text);
    const QString manual = readSource("man/valdrix.1.in");
    const qsizetype section = manual.indexOf(QStringLiteral(".SH CODE DE RETOUR"));
    ASSERT_GE(section, 0);
    const QString codes =
        oneLine(manual.mid(section, manual.indexOf(QStringLiteral(".SH"), section + 1) - section));
    const QString guide = readSource("docs/user-guide.md");
    EXPECT_EQ(codes.count(QStringLiteral(".TP .B ")), qsizetype(cli::kExitCodes.size()));
    for (const cli::ExitCodeMeaning& exit : cli::kExitCodes) {
        const QString meaning = QString::fromUtf8(exit.meaning);
        SCOPED_TRACE(exit.code);
        EXPECT_TRUE(help.contains(QStringLiteral("%1 %2").arg(exit.code).arg(meaning)));
        EXPECT_TRUE(codes.contains(QStringLiteral(".TP .B %1 %2").arg(exit.code).arg(meaning)))
            << codes.toStdString();
        EXPECT_TRUE(guide.contains(QStringLiteral("| %1 | %2 |").arg(exit.code).arg(meaning)));
    }
    EXPECT_EQ(cli::kUnverifiableExitCode, 4);
}

// The program itself, as a shell or a session manager starts it.
class ProgramRun : public ::testing::Test {
protected:
    void start(const QStringList& arguments, const QProcessEnvironment& env) {
        program.setProcessEnvironment(env);
        program.start(programPath(), arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    QProcess program;
};

TEST_F(ProgramRun, VersionAndHelpAnswerWithoutDisplay) {
    for (const char* option : {"--version", "--help"}) {
        start({QString::fromLatin1(option)}, noDisplay());
        ASSERT_TRUE(program.waitForFinished(30000)) << option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << option;
        EXPECT_FALSE(program.readAllStandardOutput().isEmpty()) << option;
    }
}

TEST_F(ProgramRun, WrongOptionExitsWithUsageCode) {
    start({QStringLiteral("--bogus")}, noDisplay());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), cli::kUsageExitCode);
    EXPECT_TRUE(program.readAllStandardError().contains("bogus"));
}

// Started with Qt's own options, the program runs its window instead of
// refusing them: it is still running after a second, and ends on SIGTERM.
TEST_F(ProgramRun, StartsWithQtOwnOptions) {
    start({QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-platform"),
           QStringLiteral("offscreen"), QStringLiteral("-session"), QStringLiteral("abc_1"),
           QStringLiteral("--port"), QStringLiteral("/nonexistent/port")},
          noDisplay());
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_FALSE(program.readAllStandardError().contains("inconnue"));
}

// A file given on the command line is opened by the window as Ouvrir opens
// it: once loaded in full it is the newest of the recent files.
TEST_F(ProgramRun, OpensTheFileGivenOnTheCommandLine) {
    QTemporaryDir folder;
    const QString hex = folder.filePath(QStringLiteral("blink.hex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex"), hex));
    QProcessEnvironment env = noDisplay();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    start({QStringLiteral("-platform"), QStringLiteral("offscreen"), hex}, env);
    const QString conf = folder.filePath(QStringLiteral("config/Valdrix/valdrix.conf"));
    QStringList recent;
    // Written once the file is loaded; the bound only stops a program that never does.
    (void)QTest::qWaitFor(
        [&] {
            recent = QSettings(conf, QSettings::IniFormat).value("recentFiles").toStringList();
            return !recent.isEmpty();
        },
        60'000);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(recent, QStringList{hex});
}

} // namespace
} // namespace valdrix::test
