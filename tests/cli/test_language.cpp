// The command line's language, chosen as the window's is: English when the
// user's languages ask for it first, French in every other case, --lang for
// one run. The real program, with the environment a user's session gives it.

#include "cli/commandline.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/languages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

// The locale variables of a session; nullptr: not set.
struct Locale {
    const char* language = nullptr; // LANGUAGE
    const char* lcAll = nullptr;
    const char* lang = nullptr;
};

QProcessEnvironment withLocale(const Locale& locale) {
    QProcessEnvironment env = noDisplay();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    const std::pair<const char*, const char*> values[] = {
        {"LANGUAGE", locale.language}, {"LC_ALL", locale.lcAll}, {"LANG", locale.lang}};
    for (const auto& [name, value] : values)
        if (value)
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return env;
}

struct Finished {
    int exitCode = -1;
    QString output;
    QString errors;
};

Finished runProgram(const Locale& locale, const QStringList& arguments) {
    QProcess program;
    program.setProcessEnvironment(withLocale(locale));
    program.start(programPath(), arguments);
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(120000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// --lang is found before the command line is read, wherever it stands among
// the options, in each of the forms QCommandLineParser takes.
TEST(CommandLineLanguage, LangIsFoundBeforeTheLineIsRead) {
    const struct {
        QStringList arguments;
        std::optional<QString> requested;
    } cases[] = {
        {{"valdrix", "--lang", "en"}, "en"},
        {{"valdrix", "--erase", "--lang=fr"}, "fr"},
        {{"valdrix", "-lang", "en", "--help"}, "en"},
        {{"valdrix", "--lang", "xx"}, "xx"}, // refused by readCommandLine()
        {{"valdrix", "--lang"}, std::nullopt},
        {{"valdrix", "--", "--lang", "en"}, std::nullopt}, // a file name
        {{"valdrix", "--help"}, std::nullopt},
        {{"--lang", "en"}, std::nullopt}, // the program's own name is never read
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::requestedLanguage(c.arguments), c.requested)
            << c.arguments.join(u' ').toStdString();
}

// --help in each language: the options, the exit codes, and Qt's own words.
const QStringList kEnglishHelp{"Shows this help.", "Exit codes:", "--lang <language>",
                               "Language of the interface for this run",
                               "  1  the chip or the programmer failed"};
const QStringList kFrenchHelp{"Affiche cette aide.", "Codes de sortie :", "--lang <langue>",
                              "Langue de l'interface pour cette fois",
                              "  1  le chip ou le programmateur a échoué"};

TEST(CommandLineLanguage, HelpFollowsTheUserLanguagesOrLang) {
    const struct {
        const char* what;
        Locale locale;
        QStringList arguments;
        bool english;
    } cases[] = {
        {"en_US", {.lang = "en_US.UTF-8"}, {"--help"}, true},
        {"en_GB", {.lang = "en_GB.UTF-8"}, {"--help"}, true},
        {"LC_ALL before LANG", {.lcAll = "en_US.UTF-8", .lang = "fr_FR.UTF-8"}, {"--help"}, true},
        {"LANGUAGE before LANG", {.language = "en", .lang = "fr_FR.UTF-8"}, {"--help"}, true},
        {"unspoken, then English",
         {.language = "qaa:en", .lang = kUnspokenLocale},
         {"--help"},
         true},
        {"fr_FR", {.lang = "fr_FR.UTF-8"}, {"--help"}, false},
        {"unspoken", {.lang = kUnspokenLocale}, {"--help"}, false},
        {"C", {.lang = "C"}, {"--help"}, false},
        {"POSIX", {.lcAll = "POSIX"}, {"--help"}, false},
        {"nothing set", {}, {"--help"}, false},
        {"--lang en under C", {.lang = "C"}, {"--lang", "en", "--help"}, true},
        {"--lang=en under fr_FR", {.lang = "fr_FR.UTF-8"}, {"--lang=en", "--help"}, true},
        {"--lang fr under en_US", {.lang = "en_US.UTF-8"}, {"--help", "--lang", "fr"}, false},
        {"--lang EN", {.lang = "C"}, {"--lang", "EN", "--help"}, true},
        {"--lang en-GB", {.lang = "C"}, {"--lang=en-GB", "--help"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished run = runProgram(c.locale, c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        for (const QString& text : c.english ? kEnglishHelp : kFrenchHelp)
            EXPECT_TRUE(run.output.contains(text)) << text.toStdString() << "\n"
                                                   << run.output.toStdString();
        for (const QString& text : c.english ? kFrenchHelp : kEnglishHelp)
            EXPECT_FALSE(run.output.contains(text)) << text.toStdString();
        // Qt's own words of the help come in the same language.
        EXPECT_TRUE(run.output.startsWith(c.english ? "Usage: " : "Utilisation : "))
            << run.output.left(40).toStdString();
    }
}

// A language the program does not speak is a usage error, in the language
// the system asks for, whatever else the line asks for (--help too); the
// exit codes do not depend on the language.
TEST(CommandLineLanguage, UnknownLanguageIsAUsageError) {
    const QString unspoken = QString::fromLatin1(kUnspokenLanguage);
    for (const char* action : {"--erase", "--help"}) {
        SCOPED_TRACE(action);
        const Finished english = runProgram({.lang = "en_US.UTF-8"}, {"--lang", unspoken, action});
        EXPECT_EQ(english.exitCode, cli::kUsageExitCode);
        EXPECT_EQ(english.errors.toStdString(),
                  QStringLiteral("Invalid value for --lang: \"%1\" (%2).\n"
                                 "Try \"valdrix --help\" for the list of options.\n")
                      .arg(unspoken, builtLanguagesText(QStringLiteral("or")))
                      .toStdString());
        const Finished french = runProgram({.lang = "C"}, {"--lang", unspoken, action});
        EXPECT_EQ(french.exitCode, cli::kUsageExitCode);
        EXPECT_EQ(french.errors.toStdString(),
                  QStringLiteral("Valeur incorrecte pour --lang : « %1 » (%2).\n"
                                 "Essayez « valdrix --help » pour la liste des options.\n")
                      .arg(unspoken, builtLanguagesText(QStringLiteral("ou")))
                      .toStdString());
    }
    const Finished unknownOption = runProgram({.lang = "en_US.UTF-8"}, {"--bogus"});
    EXPECT_EQ(unknownOption.exitCode, cli::kUsageExitCode);
    EXPECT_TRUE(unknownOption.errors.startsWith("Unknown option 'bogus'.\n"))
        << unknownOption.errors.toStdString();
}

// Against the simulator, the progress and the outcomes speak the language
// too, with the same exit codes.
TEST(CommandLineLanguage, ProgressAndOutcomesInEnglish) {
    sim::Simulator sim;
    sim.start();
    QTemporaryDir folder;
    const QStringList port{"--port", QString::fromStdString(sim.devicePath())};
    const Locale english{.lang = "en_US.UTF-8"};

    const Finished erase = runProgram(english, QStringList{"--erase"} + port);
    EXPECT_EQ(erase.exitCode, cli::kSuccessExitCode);
    EXPECT_EQ(erase.errors, "Chip erased\n");

    const Finished program =
        runProgram(english, QStringList{"--program", VALDRIX_SAMPLES_DIR "/breathe.hex"} + port);
    EXPECT_EQ(program.exitCode, cli::kSuccessExitCode) << program.errors.toStdString();
    // English writes its percentages without a space.
    EXPECT_TRUE(program.errors.contains("writing 100%\n")) << program.errors.toStdString();
    EXPECT_TRUE(program.errors.contains("verifying 100%\n")) << program.errors.toStdString();
    EXPECT_TRUE(program.errors.contains("\nProgramming and verification successful\n"))
        << program.errors.toStdString();

    const Finished missing =
        runProgram(english, QStringList{"--verify", folder.filePath("missing.hex")} + port);
    EXPECT_EQ(missing.exitCode, cli::kFileExitCode);
    EXPECT_TRUE(missing.errors.contains("File not found")) << missing.errors.toStdString();

    const Finished noPort = runProgram(english, {"--erase", "--port", "/nonexistent/ttyUSB9"});
    EXPECT_EQ(noPort.exitCode, cli::kPortExitCode);
    // The first line stays as it always was; the advice is English.
    EXPECT_TRUE(noPort.errors.startsWith("Unable to open com port (win error code: 2)\nThe port "
                                         "/nonexistent/ttyUSB9 does not exist: check"))
        << noPort.errors.toStdString();
}

// Several ports: each run the program starts for a port speaks the language
// of the one that started it, --lang included, and so does the summary.
TEST(CommandLineLanguage, SeveralPortsSpeakTheLanguageOfTheirCommand) {
    sim::Simulator first;
    sim::Simulator second;
    first.start();
    second.start();
    const Finished run =
        runProgram({.lang = "C"},
                   {"--lang", "en", "--erase", "--port", QString::fromStdString(first.devicePath()),
                    "--port", QString::fromStdString(second.devicePath())});
    EXPECT_EQ(run.exitCode, cli::kSuccessExitCode) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("Summary:\n")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("All ports succeeded.\n")) << run.errors.toStdString();
    // Each port's time with English's decimal point.
    EXPECT_TRUE(run.errors.contains(QRegularExpression("  Chip erased  \\(\\d+\\.\\d s\\)\n")))
        << run.errors.toStdString();
    // Each port's outcome as its run gives it, then in the summary.
    EXPECT_EQ(run.errors.count("Chip erased"), 4) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("effac")) << run.errors.toStdString();
}

} // namespace
} // namespace valdrix::test
