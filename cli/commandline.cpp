#include "cli/commandline.h"

#include "cli/multiport.h"
#include "common/language.h"
#include "link/seriallink.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>

namespace valdrix::cli {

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

// Whether the name is one of Qt's own options, which QApplication removes
// from argv.
bool isQtOption(const QString& name) {
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return true;
    return false;
}

constexpr const char* kLanguageOption = "lang";

QString versionText() {
    return QStringLiteral("valdrix %1\n%2\n")
        .arg(QStringLiteral(VALDRIX_VERSION),
             QCoreApplication::translate("valdrix::cli",
                                         "Programmateur de PIC 16F88 relié à un port série."));
}

QString descriptionText() {
    return QCoreApplication::translate(
               "valdrix::cli",
               "Programmateur de PIC 16F88 relié à un port série.\n"
               "\n"
               "Sans action, la fenêtre s'ouvre. Une action (--program, --verify, --read,\n"
               "--erase, --blank-check ou --disassemble, une seule à la fois) travaille sans\n"
               "fenêtre ni écran : l'avancement et le résultat s'affichent sur la sortie\n"
               "d'erreur, le désassemblage sur la sortie standard.\n"
               "Exemple : valdrix --port /dev/ttyUSB0 --program blink.hex") +
           QLatin1Char('\n') +
           QCoreApplication::translate("valdrix::cli",
                                       "Plusieurs programmateurs à la fois, un résumé à la fin :\n"
                                       "  valdrix --program blink.hex --port /dev/ttyUSB0 --port "
                                       "/dev/ttyUSB1\n"
                                       "  Résumé :\n"
                                       "  /dev/ttyUSB0  Programmation et vérification réussies  "
                                       "(6,1 s)\n"
                                       "  /dev/ttyUSB1  Erreur de programmation à l'adresse 0050  "
                                       "(1,0 s)\n"
                                       "  Ports en échec : /dev/ttyUSB1");
}

// The words of `text` in lines of at most `width` characters, each after
// `indent` spaces.
QString wrapped(const QString& text, qsizetype indent, qsizetype width) {
    QString out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += QString(indent, QLatin1Char(' ')) + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + QString(indent, QLatin1Char(' ')) + line + QLatin1Char('\n');
}

QString exitCodesText() {
    constexpr qsizetype kIndent = 5;
    constexpr qsizetype kWidth = 74;
    QString text = QStringLiteral("\n%1\n").arg(
        QCoreApplication::translate("valdrix::cli", "Codes de sortie :"));
    for (const ExitCodeMeaning& exit : kExitCodes) {
        // "  1  le chip ...", the lines after it under the meaning.
        const QString meaning =
            wrapped(QCoreApplication::translate("valdrix::cli", exit.meaning), kIndent, kWidth);
        text += QStringLiteral("  %1  ").arg(exit.code) + meaning.mid(kIndent);
    }
    return text;
}

CommandLineOutcome usageError(const QString& text) {
    CommandLineOutcome outcome;
    // The last line says where the options are told.
    outcome.text =
        text + QLatin1Char('\n') +
        QCoreApplication::translate("valdrix::cli", "Essayez « valdrix --help » pour la liste des "
                                                    "options.") +
        QLatin1Char('\n');
    outcome.toStandardError = true;
    outcome.exitCode = kUsageExitCode;
    return outcome;
}

QCommandLineOption actionOption(const session::CommandFacts& action) {
    QCommandLineOption option(
        QString::fromLatin1(action.option),
        QCoreApplication::translate(session::kCommandLineContext, action.description));
    if (action.valueName)
        option.setValueName(
            QCoreApplication::translate(session::kCommandLineContext, action.valueName));
    return option;
}

// Our options, each of which may be given once: a second --read is a
// mistake in a script, not a choice for the last one to win. --port is the
// one that may come again, for several programmers at once.
std::optional<CommandLineOutcome> refuseRepeats(const QCommandLineParser& parser) {
    const QStringList given = parser.optionNames();
    for (const QString& name : given) {
        if (isQtOption(name) || given.count(name) < 2 || name == QLatin1String("config") ||
            name == QLatin1String("port"))
            continue;
        return usageError(
            QCoreApplication::translate("valdrix::cli", "L'option --%1 est donnée deux fois.")
                .arg(name));
    }
    return std::nullopt;
}

// The action given and its file, or a usage error when there is more than one
// or an option that goes with another is given without it.
std::optional<CommandLineOutcome> readAction(const QCommandLineParser& parser, CommandLine& line) {
    int actions = 0;
    for (const session::CommandFacts* action : session::commandLineActions()) {
        const QString name = QString::fromLatin1(action->option);
        if (!parser.isSet(name))
            continue;
        ++actions;
        line.action = action->action;
        if (action->valueName)
            line.file = parser.value(name);
        if (action->valueName && line.file.isEmpty())
            return usageError(
                QCoreApplication::translate("valdrix::cli", "--%1 attend un nom de fichier.")
                    .arg(name));
    }
    if (actions > 1)
        return usageError(QCoreApplication::translate(
            "valdrix::cli", "Une seule action à la fois : --program, --verify, --read, --erase, "
                            "--blank-check ou --disassemble."));
    line.verify = !parser.isSet(QStringLiteral("no-verify"));
    line.force = parser.isSet(QStringLiteral("force"));
    if (!line.verify && line.action != Action::Program)
        return usageError(QCoreApplication::translate(
            "valdrix::cli", "--no-verify ne s'emploie qu'avec --program."));
    line.verifyBeforeProtect = parser.isSet(QStringLiteral("verify-before-protect"));
    if (line.verifyBeforeProtect && (line.action != Action::Program || !line.verify))
        return usageError(QCoreApplication::translate(
            "valdrix::cli",
            "--verify-before-protect ne s'emploie qu'avec --program, sans --no-verify."));
    if (line.force && line.action != Action::Read && line.action != Action::Program &&
        line.tracePath.isEmpty())
        return usageError(QCoreApplication::translate(
            "valdrix::cli", "--force ne s'emploie qu'avec --read, --program ou --trace."));
    return std::nullopt;
}

// The bytes of an argument, each one outside valid UTF-8 as \xHH.
QString shownBytes(const QByteArray& bytes) {
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = std::uint8_t(bytes[at]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const QByteArray sequence = bytes.mid(at, length);
        const QString decoded = QString::fromUtf8(sequence);
        if (lead >= 0xC2 && lead <= 0xF4 && decoded.toUtf8() == sequence) {
            shown += decoded;
            at += length;
        } else if (lead < 0x80) {
            shown += QLatin1Char(char(lead));
            ++at;
        } else {
            shown += QStringLiteral("\\x") +
                     QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++at;
        }
    }
    return shown;
}

const QString kConfigOption = QStringLiteral("config");
const QString kIdOption = QStringLiteral("id");

void addConfigOptions(QList<QCommandLineOption>& options) {
    options.append(QCommandLineOption(
        kConfigOption,
        QCoreApplication::translate(
            "valdrix::cli",
            "Avec --program ou --verify : change ces champs de la configuration de l'image avant "
            "de l'employer, les autres bits restant ceux du fichier. Noms et valeurs de la "
            "directive CONFIG de gpasm, par exemple FOSC=INTOSCIO,WDTE=ON,LVP=OFF ; l'option "
            "peut être répétée."),
        QCoreApplication::translate("valdrix::cli", "CHAMP=VALEUR[,...]")));
    options.append(QCommandLineOption(
        kIdOption,
        QCoreApplication::translate("valdrix::cli",
                                    "Avec --program ou --verify : les quatre emplacements ID "
                                    "(2000-2003), mots hexadécimaux, par exemple 1,A,2,B."),
        QStringLiteral("W0,W1,W2,W3")));
}

// A field set twice by --config, in one value or in two, under its name or
// its alias (WDT is WDTE): as gpasm refuses a second CONFIG of a field, and
// as a second --read is refused, neither setting is chosen over the other.
std::optional<CommandLineOutcome>
refuseRepeatedFields(const std::vector<ops::ConfigChoice>& choices) {
    for (auto later = choices.begin(); later != choices.end(); ++later) {
        const auto earlier = std::find_if(choices.begin(), later, [&](const ops::ConfigChoice& c) {
            return c.field == later->field;
        });
        if (earlier == later)
            continue;
        return usageError(QCoreApplication::translate(
                              "valdrix::cli", "Le champ %1 est donné deux fois dans --config "
                                              "(%2, puis %3) : donnez-lui une seule valeur.")
                              .arg(QString::fromLatin1(later->field->gpasmName),
                                   QString::fromLatin1(earlier->setting->gpasmName),
                                   QString::fromLatin1(later->setting->gpasmName)));
    }
    return std::nullopt;
}

// --config and --id, checked against the chip's fields before anything is
// sent.
std::optional<CommandLineOutcome> readConfigOptions(const QCommandLineParser& parser,
                                                    CommandLine& line) {
    const bool given = parser.isSet(kConfigOption) || parser.isSet(kIdOption);
    if (given && line.action != Action::Program && line.action != Action::Verify)
        return usageError(QCoreApplication::translate(
            "valdrix::cli", "--config et --id ne s'emploient qu'avec --program ou --verify."));
    try {
        for (const QString& value : parser.values(kConfigOption))
            for (const ops::ConfigChoice& choice : ops::parseConfigChoices(value))
                line.configChoices.push_back(choice);
        if (parser.isSet(kIdOption))
            line.idWords = ops::parseIdWords(parser.value(kIdOption));
    } catch (const ops::ConfigNameError& error) {
        return usageError(error.text());
    }
    return refuseRepeatedFields(line.configChoices);
}

// "fr ou en": the languages --lang takes.
QString languagesText() {
    QStringList codes = language::available();
    QString last = codes.takeLast();
    if (codes.isEmpty())
        return last;
    return QCoreApplication::translate("valdrix::cli", "%1 ou %2")
        .arg(codes.join(QStringLiteral(", ")), last);
}

QCommandLineOption languageOption() {
    return QCommandLineOption(
        QString::fromLatin1(kLanguageOption),
        QCoreApplication::translate(
            "valdrix::cli",
            "Langue de l'interface pour cette fois : %1. Sans cette option, la première des "
            "langues du système (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) que Valdrix parle, "
            "sinon le français.")
            .arg(languagesText()),
        QCoreApplication::translate("valdrix::cli", "langue"));
}

} // namespace

std::optional<QString> requestedLanguage(const QStringList& arguments) {
    const QString option = QStringLiteral("-") + QLatin1String(kLanguageOption);
    std::optional<QString> requested;
    // The program's own name first; "--" ends the options.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // "--lang" or "-lang", the value after it or after "=".
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (name == option && i + 1 < arguments.size())
            requested = arguments.at(++i);
        else if (name.startsWith(option + QLatin1Char('=')))
            requested = name.mid(option.size() + 1);
    }
    return requested;
}

const char* actionOptionName(Action action) {
    const session::CommandFacts* facts = session::factsOf(action);
    return facts ? facts->option : "";
}

std::optional<CommandLineOutcome> refuseUndecodable(const QList<QByteArray>& rawArguments) {
    // The program's own name (argv[0]) is never used as a file name.
    for (const QByteArray& argument : rawArguments.mid(1)) {
        if (QFile::encodeName(QFile::decodeName(argument)) == argument)
            continue;
        return usageError(QCoreApplication::translate(
                              "valdrix::cli",
                              "« %1 » n'est pas un texte UTF-8 valable : Valdrix ne peut pas "
                              "employer ce nom tel quel et n'en prendra pas un autre. Renommez le "
                              "fichier (par exemple avec convmv) puis recommencez.")
                              .arg(shownBytes(argument)));
    }
    return std::nullopt;
}

QList<QCommandLineOption> commandLineOptions() {
    // Qt's own help and version options describe themselves in English
    // whatever the translation; these speak the interface's language.
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("valdrix::cli", "Affiche cette aide."));
    const QCommandLineOption version(
        QStringList{QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("valdrix::cli", "Affiche la version du programme."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QCoreApplication::translate(
            "valdrix::cli", "Port série du programmateur, par exemple /dev/ttyUSB0. Sans cette "
                            "option, le port choisi en dernier dans la fenêtre, sinon COM1 "
                            "(/dev/ttyS0).") +
            QLatin1Char(' ') +
            QCoreApplication::translate(
                "valdrix::cli",
                "Donnée plusieurs fois avec une action, l'action est faite sur chaque port en même "
                "temps, un résumé à la fin ; --read et --trace écrivent alors un fichier par "
                "port, le nom du port avant l'extension (sortie-ttyUSB0.hex)."),
        QCoreApplication::translate("valdrix::cli", "périphérique"));
    const QCommandLineOption settle(
        QStringLiteral("settle"),
        QCoreApplication::translate(
            "valdrix::cli", "Après chaque ouverture du port, attendre ce nombre de millisecondes "
                            "et ignorer ce que le programmateur envoie pendant ce temps (pour un "
                            "programmateur qui redémarre à l'ouverture du port, typiquement 2000). "
                            "0 par défaut.") +
            QLatin1Char(' ') +
            QCoreApplication::translate(
                "valdrix::cli", "Sans cette option : l'attente réglée dans la fenêtre (Programmer "
                                "> Port > Attente après ouverture…)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption noVerify(
        QStringLiteral("no-verify"),
        QCoreApplication::translate(
            "valdrix::cli", "Avec --program : ne vérifie pas le chip après l'avoir programmé."));
    const QCommandLineOption verifyBeforeProtect(
        QStringLiteral("verify-before-protect"),
        QCoreApplication::translate(
            "valdrix::cli",
            "Avec --program, pour un fichier qui protège la mémoire programme (CP) : "
            "le programme d'abord sans protection et le vérifie en entier, puis "
            "efface le chip et le programme de nouveau avec la protection. Sans "
            "cette option, après la protection seule la configuration peut être "
            "vérifiée (code de sortie 4)."));
    const QCommandLineOption force(
        QStringLiteral("force"),
        QCoreApplication::translate(
            "valdrix::cli",
            "Avec --read ou --trace : remplace le fichier s'il existe. Avec --program : "
            "programme un fichier qui a des données hors de la mémoire du chip."));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QCoreApplication::translate(
            "valdrix::cli",
            "Écrit dans ce fichier tout ce qui passe sur le port série, une ligne par "
            "envoi et par réception, avec l'heure en millisecondes depuis "
            "l'ouverture du port (avec ou sans fenêtre). Ni le fichier HEX, ni le "
            "port, ni un fichier existant sans --force ; /dev/stdout et /dev/stderr "
            "conviennent. Une trace qui ne peut pas suivre perd des lignes, jamais "
            "la commande."),
        QCoreApplication::translate("valdrix::cli", "fichier"));
    QList<QCommandLineOption> options{help, version};
    for (const session::CommandFacts* action : session::commandLineActions())
        options << actionOption(*action);
    options << port << settle << noVerify << verifyBeforeProtect << force << trace
            << languageOption();
    addConfigOptions(options);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString());
        if (qt.takesValue)
            option.setValueName(QStringLiteral("valeur"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    return options;
}

CommandLineOutcome readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-style Fusion" is Qt's way; "--port X" is ours. Both are long options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(descriptionText());
    parser.addPositionalArgument(
        QCoreApplication::translate("valdrix::cli", "fichier.hex"),
        QCoreApplication::translate("valdrix::cli",
                                    "Sans action : fichier HEX que la fenêtre ouvre au démarrage."),
        QCoreApplication::translate("valdrix::cli", "[fichier.hex]"));
    parser.addOptions(commandLineOptions());
    const QString help = QStringLiteral("help");
    const QString version = QStringLiteral("version");
    const QString port = QStringLiteral("port");
    const QString settle = QStringLiteral("settle");
    const QString trace = QStringLiteral("trace");
    const QString lang = QString::fromLatin1(kLanguageOption);

    CommandLineOutcome outcome;
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (const std::optional<CommandLineOutcome> error = refuseRepeats(parser))
        return *error;
    // Before --help: a language the program does not speak is the same
    // mistake whatever else the line asks for.
    if (parser.isSet(lang) && !language::matching(parser.value(lang), language::available()))
        return usageError(QCoreApplication::translate(
                              "valdrix::cli", "Valeur incorrecte pour --lang : « %1 » (%2).")
                              .arg(parser.value(lang), languagesText()));
    if (parser.isSet(help)) {
        outcome.text = parser.helpText() + exitCodesText();
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.text = versionText();
        return outcome;
    }
    // One HEX file may follow the options, for the window to open at start
    // (a file manager starts the program so).
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QCoreApplication::translate("valdrix::cli", "Argument inattendu : %1")
                              .arg(files.at(1)));
    CommandLine line;
    line.arguments = arguments.mid(1);
    line.ports = parser.values(port);
    line.port = line.ports.value(0);
    if (line.ports.contains(QString()))
        return usageError(QCoreApplication::translate(
            "valdrix::cli", "--port attend un nom de port, par exemple /dev/ttyUSB0."));
    const std::optional<int> settleMs = link::settleFromText(parser.value(settle));
    if (!settleMs)
        return usageError(
            QCoreApplication::translate("valdrix::cli",
                                        "Valeur incorrecte pour --settle : « %1 » (un nombre de "
                                        "millisecondes de 0 à 60000).")
                .arg(parser.value(settle)));
    if (parser.isSet(settle))
        line.settleMs = *settleMs;
    line.tracePath = parser.value(trace);
    if (parser.isSet(trace) && line.tracePath.isEmpty())
        return usageError(
            QCoreApplication::translate("valdrix::cli", "--trace attend un nom de fichier."));
    if (const std::optional<CommandLineOutcome> error = readAction(parser, line))
        return *error;
    if (const std::optional<CommandLineOutcome> error = readConfigOptions(parser, line))
        return *error;
    if (line.ports.size() > 1)
        if (const std::optional<QString> problem = severalPortsProblem(line))
            return usageError(*problem);
    if (!files.isEmpty()) {
        if (line.action != Action::None)
            return usageError(QCoreApplication::translate("valdrix::cli", "Argument inattendu : %1")
                                  .arg(files.front()));
        line.file = files.front();
    }
    outcome.run = line;
    return outcome;
}

} // namespace valdrix::cli
