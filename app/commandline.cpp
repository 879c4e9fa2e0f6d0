#include "app/commandline.h"

#include "link/seriallink.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>

namespace valdrix::app {

namespace {

// Options that QGuiApplication and QApplication take out of the command
// line themselves (a session manager passes -session when it restores the
// program). Each is accepted here, hidden from the help, and ignored.
struct QtOption {
    const char* name;
    bool takesValue;
};

constexpr std::array kQtOptions{
    QtOption{"platform", true},      QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true}, QtOption{"plugin", true},
    QtOption{"qmljsdebugger", true}, QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},   QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},      QtOption{"session", true},
    QtOption{"display", true},       QtOption{"geometry", true},
    QtOption{"name", true},          QtOption{"title", true},
    QtOption{"visual", true},        QtOption{"ncols", true},
    QtOption{"cmap", false},         QtOption{"nograb", false},
    QtOption{"dograb", false},       QtOption{"sync", false},
    QtOption{"style", true},         QtOption{"stylesheet", true},
    QtOption{"widgetcount", false},
};

QString versionText() {
    return QStringLiteral("valdrix %1\nProgrammateur de PIC 16F88 relié à un port série.\n")
        .arg(QStringLiteral(VALDRIX_VERSION));
}

} // namespace

bool isQtOption(const QString& name) {
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return true;
    return false;
}

CommandLineOutcome readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-style Fusion" is Qt's way; "--port X" is ours. Both are long options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Programmateur de PIC 16F88 relié à un port série."));
    // Qt's own help and version options describe themselves in English
    // whatever the translation; these speak French.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version du programme."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette "
                       "option, le port choisi en dernier dans la fenêtre, sinon COM1 "
                       "(/dev/ttyS0)."),
        QStringLiteral("périphérique"));
    const QCommandLineOption settle(
        QStringLiteral("settle"),
        QStringLiteral("Après chaque ouverture du port, attendre ce nombre de millisecondes "
                       "et ignorer ce que le programmateur envoie pendant ce temps (pour un "
                       "programmateur qui redémarre à l'ouverture du port, typiquement 2000). "
                       "0 par défaut."),
        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({help, version, port, settle});
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString());
        if (qt.takesValue)
            option.setValueName(QStringLiteral("valeur"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLineOutcome outcome;
    if (!parser.parse(arguments)) {
        outcome.text = parser.errorText() + QLatin1Char('\n');
        outcome.toStandardError = true;
        outcome.exitCode = kUsageExitCode;
        return outcome;
    }
    if (parser.isSet(help)) {
        outcome.text = parser.helpText();
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.text = versionText();
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.text = QStringLiteral("Argument inattendu : %1\n")
                           .arg(parser.positionalArguments().constFirst());
        outcome.toStandardError = true;
        outcome.exitCode = kUsageExitCode;
        return outcome;
    }
    const std::optional<int> settleMs = link::settleFromText(parser.value(settle));
    if (!settleMs) {
        outcome.text = QStringLiteral("Valeur incorrecte pour --settle : « %1 » (un nombre de "
                                      "millisecondes de 0 à 60000).\n")
                           .arg(parser.value(settle));
        outcome.toStandardError = true;
        outcome.exitCode = kUsageExitCode;
        return outcome;
    }
    outcome.run = CommandLine{parser.value(port), *settleMs};
    return outcome;
}

} // namespace valdrix::app
