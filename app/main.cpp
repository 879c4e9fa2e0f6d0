// Valdrix: front end of a PIC 16F88 programmer on a serial port.

#include "app/desktop/startup.h"
#include "app/dialogs/aboutbox.h"
#include "app/window/mainwindow.h"
#include "cli/commandline.h"
#include "cli/commandlinemode.h"
#include "cli/multiport.h"
#include "common/language.h"
#include "common/settings.h"
#include "link/wiretrace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Reads the command line with a bare QCoreApplication, before any display
// is needed; prints what it has to say, opens the trace, runs the
// command-line mode when an action is given, and tells whether to go on
// with the window. The language is chosen first (--lang, else the system's),
// so that every text, Qt's parser errors included, is in it.
std::optional<valdrix::cli::CommandLine>
commandLine(int& argc, char** argv, int& exitCode, QString& language,
            std::unique_ptr<valdrix::link::WireTrace>& trace) {
    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    QCoreApplication core(argc, argv);
    language = valdrix::language::forThisRun(
        valdrix::cli::requestedLanguage(QCoreApplication::arguments()));
    const valdrix::language::Translation translation(language);
    const valdrix::cli::CommandLineOutcome outcome =
        valdrix::cli::refuseUndecodable(rawArguments)
            .value_or(valdrix::cli::readCommandLine(QCoreApplication::arguments()));
    if (!outcome.text.isEmpty()) {
        const QByteArray text = outcome.text.toLocal8Bit();
        std::fputs(text.constData(), outcome.toStandardError ? stderr : stdout);
    }
    exitCode = outcome.exitCode;
    if (!outcome.run)
        return std::nullopt;
    if (outcome.run->ports.size() > 1) { // one run of the program for each port
        exitCode = valdrix::cli::runOnPorts(*outcome.run);
        return std::nullopt;
    }
    if (!valdrix::cli::openTrace(*outcome.run, trace)) {
        exitCode = valdrix::cli::kFileExitCode;
        return std::nullopt;
    }
    if (outcome.run->action != valdrix::cli::Action::None) {
        const auto once = [&] { return valdrix::cli::runAction(*outcome.run, trace.get()); };
        exitCode = outcome.run->bench.repeat
                       ? valdrix::cli::runRepeated([&] { return std::vector<int>{once()}; })
                       : once();
        valdrix::cli::reportTraceLosses(*outcome.run, trace.get());
        return std::nullopt;
    }
    return outcome.run;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that went away (valdrix ... | head -1) makes writes fail with
    // EPIPE instead of killing the program in the middle of a command, with
    // the chip erased and half written. Progress and trace are best effort.
#ifdef SIGPIPE // Windows has none: a closed pipe fails the write
    std::signal(SIGPIPE, SIG_IGN);
#endif
    int exitCode = 0;
    QString language;
    std::unique_ptr<valdrix::link::WireTrace> trace;
    const std::optional<valdrix::cli::CommandLine> options =
        commandLine(argc, argv, exitCode, language, trace);
    if (!options)
        return exitCode;

    QApplication app(argc, argv); // takes Qt's own options out of argv
    // The desktop entry and the icon installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.valdrix"));
    QApplication::setWindowIcon(valdrix::app::applicationIcon());
    QApplication::setFont(valdrix::app::applicationFont());
    // The same language as the command line's, before the window makes its
    // first text.
    const valdrix::language::Translation translation(language);

    valdrix::app::MainWindow Form1; // its creation runs setStartState
    // --port for this run only, else the port chosen last in the window.
    valdrix::link::LinkSettings line = Form1.linkSettings();
    line.port = valdrix::settings::startPort(options->port);
    // The first failure to open the port says that the settings file could
    // not be read: the port it tried is then COM1.
    if (const auto problem = valdrix::settings::readProblem(); options->port.isEmpty() && problem)
        line.openNote = *problem;
    if (options->settleMs) // else the setting the window read
        line.settleMs = *options->settleMs;
    if (options->extensions) // for this run only, as --settle
        line.extensions = *options->extensions;
    line.trace = trace.get();
    Form1.setLinkSettings(line);
    std::optional<valdrix::app::AboutBox> Form2; // made when first asked for
    Form1.setAboutBoxMaker([&Form2] { return &Form2.emplace(); });
    Form1.show();
    if (!options->file.isEmpty()) // opened once the window is up, as Ouvrir would
        QTimer::singleShot(0, &Form1, [&Form1, &options] { Form1.openFile(options->file); });
    const int windowExitCode = app.exec();
    valdrix::cli::reportTraceLosses(*options, trace.get());
    return windowExitCode;
}
