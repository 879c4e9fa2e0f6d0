#pragma once

// What each command of the program is, said once, for both front ends: the
// window builds its menus from this table (their order, texts, access keys,
// shortcuts and enable rules), the command line its action options and their
// help, the command-line mode its activity word and the several-ports runner
// its first step.
//
// The texts are French and translated where they are shown: a menu text in
// the window's context ("valdrix::app::MainWindow"), the texts of the command
// line in "valdrix::cli".
//
// The access keys (the '&' of each menu text), no two in one menu:
//
//   bar          &Fichier  &Programmer  &Voir  &Aide
//   Fichier      &Ouvrir  &Enregistrer sous…  Fichiers &récents  &Quitter
//   Programmer   &Tout  &Effacer  &Lire  &Vérifier  Vérifier l'e&ffacement
//                Vérifier &après programmation  Vérifier avant p&rotection
//                Numéro de &série…  Programmer le su&ivant  &Journal des circuits…  &Port
//   Port         &Autre…  A&ttente après ouverture…  (the ports themselves have
//                none: their names are shown as they are)
//   Voir         &Config ID  &Data  &Programme  Co&nfiguration
//                &Aller à l'adresse…  Dé&sassemblage  Di&fférences  Octets &EEPROM
//   Aide         &A propos
//   Fichiers récents: none (paths, shown as they are)

#include <QCoreApplication>
#include <QKeyCombination>

#include <array>
#include <optional>
#include <vector>

namespace valdrix::session {

// What the program does without its window; None opens the window.
enum class Action { None, Program, Verify, Read, Erase, BlankCheck, Disassemble };

// What a menu command needs to be chosen.
//
// A running programmer command disables actions. The original commands that
// need an image stay enabled without one and say "Pas de fichier ouvert"
// (the session's guard), as users have always been told; the items added
// since (Vérifier, Enregistrer sous…, Configuration, Aller à l'adresse…) are
// greyed out instead, with Need::Image or Need::ImageToShow.
enum class Need {
    Nothing,
    // No programmer command running: the action would disturb one (a new
    // image in the tables, another view of them, a second command).
    IdleProgrammer,
    // An image on show (a file, even refused, or a read-back), and no
    // programmer command running.
    Image,
    // An image on show, even while a programmer command runs (a window
    // that only shows it).
    ImageToShow,
};

enum class Menu { File, Programmer, View, Help };

enum class Command {
    Open,
    SaveAs,
    RecentFiles,
    Quit,
    Program,
    Erase,
    Read,
    Verify,
    BlankCheck,
    VerifyAfterProgramming,
    VerifyBeforeProtect,
    SerialNumber,
    ProgramNext,
    ChipLog,
    Port,
    ViewIdLocations,
    ViewData,
    ViewProgram,
    Configuration,
    GoToAddress,
    Disassembly,
    Differences,
    EepromBytes,
    About, // the last: the table is checked to hold a row for each
};

// How a command shows in its menu.
enum class ItemKind {
    Command,
    // Checkable, its state kept in the settings.
    Option,
    // A menu of its own, which the window fills and names.
    Submenu,
};

struct MenuFacts {
    Menu menu;
    const char* title; // in the window's context
};

struct CommandFacts {
    Command command;
    Menu menu;
    ItemKind kind = ItemKind::Command;
    const char* menuText = nullptr; // nullptr for a submenu, which names itself
    bool separatorBefore = false;
    Need need = Need::Nothing;
    bool talksToProgrammer = false;
    std::optional<QKeyCombination> shortcut{};
    // The command line's action and its option: Action::None and nullptr for
    // the window's own commands.
    Action action = Action::None;
    const char* option = nullptr;      // without its dashes: "program"
    const char* valueName = nullptr;   // nullptr: the option takes no value
    const char* description = nullptr; // the option's line of the help
    // The step a port of several shows until its run reports progress of
    // its own; nullptr: "démarrage".
    const char* firstStep = nullptr;
    // The word of the terminal's progress line; nullptr: none.
    const char* activity = nullptr;
};

inline constexpr const char* kWindowContext = "valdrix::app::MainWindow";
inline constexpr const char* kCommandLineContext = "valdrix::cli";

// The menu bar, in its order.
inline constexpr std::array kMenus{
    MenuFacts{Menu::File, QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Fichier")},
    MenuFacts{Menu::Programmer, QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Programmer")},
    MenuFacts{Menu::View, QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Voir")},
    MenuFacts{Menu::Help, QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Aide")},
};

// Every command, in the order of the menus (the help lists the options of
// the actions in the order of Action: commandLineActions()).
inline constexpr std::array kCommands{
    CommandFacts{.command = Command::Open,
                 .menu = Menu::File,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Ouvrir"),
                 .need = Need::IdleProgrammer,
                 .shortcut = Qt::CTRL | Qt::Key_O},
    CommandFacts{.command = Command::SaveAs,
                 .menu = Menu::File,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Enregistrer sous…"),
                 .need = Need::Image,
                 .shortcut = Qt::CTRL | Qt::Key_S},
    CommandFacts{.command = Command::RecentFiles,
                 .menu = Menu::File,
                 .kind = ItemKind::Submenu,
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::Quit,
                 .menu = Menu::File,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Quitter"),
                 .separatorBefore = true,
                 .shortcut = Qt::CTRL | Qt::Key_Q},
    CommandFacts{.command = Command::Program,
                 .menu = Menu::Programmer,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Tout"),
                 .need = Need::IdleProgrammer,
                 .talksToProgrammer = true,
                 .shortcut = Qt::CTRL | Qt::Key_T,
                 .action = Action::Program,
                 .option = "program",
                 .valueName = QT_TRANSLATE_NOOP("valdrix::cli", "fichier.hex"),
                 .description = QT_TRANSLATE_NOOP(
                     "valdrix::cli",
                     "Efface le chip, le programme avec ce fichier, puis vérifie ce qui a "
                     "été écrit."),
                 // programming erases first
                 .firstStep = QT_TRANSLATE_NOOP("valdrix::cli", "effacement"),
                 .activity = QT_TRANSLATE_NOOP("valdrix::cli", "écriture")},
    CommandFacts{.command = Command::Erase,
                 .menu = Menu::Programmer,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Effacer"),
                 .need = Need::IdleProgrammer,
                 .talksToProgrammer = true,
                 .shortcut = Qt::CTRL | Qt::Key_E,
                 .action = Action::Erase,
                 .option = "erase",
                 .description = QT_TRANSLATE_NOOP("valdrix::cli", "Efface le chip."),
                 .firstStep = QT_TRANSLATE_NOOP("valdrix::cli", "effacement")},
    CommandFacts{.command = Command::Read,
                 .menu = Menu::Programmer,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Lire"),
                 .need = Need::IdleProgrammer,
                 .talksToProgrammer = true,
                 .shortcut = Qt::CTRL | Qt::Key_L,
                 .action = Action::Read,
                 .option = "read",
                 .valueName = QT_TRANSLATE_NOOP("valdrix::cli", "sortie.hex"),
                 .description = QT_TRANSLATE_NOOP(
                     "valdrix::cli",
                     "Lit le chip et l'enregistre dans ce fichier (un fichier existant "
                     "n'est remplacé qu'avec --force)."),
                 .firstStep = QT_TRANSLATE_NOOP("valdrix::cli", "lecture"),
                 .activity = QT_TRANSLATE_NOOP("valdrix::cli", "lecture")},
    CommandFacts{.command = Command::Verify,
                 .menu = Menu::Programmer,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Vérifier"),
                 .need = Need::Image,
                 .talksToProgrammer = true,
                 // not Ctrl+V, which everyone takes for "paste"
                 .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_V,
                 .action = Action::Verify,
                 .option = "verify",
                 .valueName = QT_TRANSLATE_NOOP("valdrix::cli", "fichier.hex"),
                 .description = QT_TRANSLATE_NOOP(
                     "valdrix::cli", "Compare le chip avec ce fichier, sans rien écrire."),
                 .firstStep = QT_TRANSLATE_NOOP("valdrix::cli", "vérification"),
                 .activity = QT_TRANSLATE_NOOP("valdrix::cli", "vérification")},
    CommandFacts{
        .command = Command::BlankCheck,
        .menu = Menu::Programmer,
        .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Vérifier l'e&ffacement"),
        .need = Need::IdleProgrammer,
        .talksToProgrammer = true,
        .action = Action::BlankCheck,
        .option = "blank-check",
        .description = QT_TRANSLATE_NOOP("valdrix::cli",
                                         "Vérifie que le chip est effacé, sans rien écrire : la "
                                         "mémoire programme, les ID et CONFIG1 à 3FFF, les deux "
                                         "bits de CONFIG2 à 1. Code de sortie 0 si le circuit est "
                                         "vierge, 1 sinon."),
        .firstStep = QT_TRANSLATE_NOOP("valdrix::cli", "contrôle d'effacement"),
        .activity = QT_TRANSLATE_NOOP("valdrix::cli", "contrôle d'effacement")},
    // "Tout" goes on to "Vérifier"
    CommandFacts{.command = Command::VerifyAfterProgramming,
                 .menu = Menu::Programmer,
                 .kind = ItemKind::Option,
                 .menuText =
                     QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Vérifier &après programmation"),
                 .need = Need::IdleProgrammer},
    // "Tout" programs an image with code protection without it, verifies
    // it, then programs it with the protection
    CommandFacts{.command = Command::VerifyBeforeProtect,
                 .menu = Menu::Programmer,
                 .kind = ItemKind::Option,
                 .menuText =
                     QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Vérifier avant p&rotection"),
                 .need = Need::IdleProgrammer},
    // The production bench: the serial number each programming writes and
    // advances, the next chip at a key, the log of the chips programmed
    CommandFacts{.command = Command::SerialNumber,
                 .menu = Menu::Programmer,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Numéro de &série…"),
                 .separatorBefore = true,
                 .need = Need::IdleProgrammer},
    // "Tout" again, with the next serial number
    CommandFacts{.command = Command::ProgramNext,
                 .menu = Menu::Programmer,
                 .menuText =
                     QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Programmer le su&ivant"),
                 .need = Need::IdleProgrammer,
                 .talksToProgrammer = true,
                 .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_T},
    CommandFacts{.command = Command::ChipLog,
                 .menu = Menu::Programmer,
                 .menuText =
                     QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Journal des circuits…"),
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::Port,
                 .menu = Menu::Programmer,
                 .kind = ItemKind::Submenu,
                 .separatorBefore = true,
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::ViewIdLocations,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Config ID"),
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::ViewData,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Data"),
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::ViewProgram,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Programme"),
                 .need = Need::IdleProgrammer},
    CommandFacts{.command = Command::Configuration,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Co&nfiguration"),
                 .need = Need::ImageToShow},
    CommandFacts{.command = Command::GoToAddress,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&Aller à l'adresse…"),
                 .need = Need::Image,
                 .shortcut = Qt::CTRL | Qt::Key_G},
    CommandFacts{
        .command = Command::Disassembly,
        .menu = Menu::View,
        .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Dé&sassemblage"),
        .need = Need::ImageToShow,
        .action = Action::Disassemble,
        .option = "disassemble",
        .valueName = QT_TRANSLATE_NOOP("valdrix::cli", "fichier.hex"),
        .description = QT_TRANSLATE_NOOP(
            "valdrix::cli",
            "Affiche la mémoire programme de ce fichier en instructions du PIC, une ligne par "
            "mot, les mots vierges (3FFF) omis, comme gpdasm -p p16f88 : adresse, mot, "
            "instruction et opérandes. N'emploie pas le programmateur.")},
    CommandFacts{.command = Command::Differences,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Di&fférences")},
    CommandFacts{.command = Command::EepromBytes,
                 .menu = Menu::View,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "Octets &EEPROM"),
                 .need = Need::ImageToShow},
    CommandFacts{.command = Command::About,
                 .menu = Menu::Help,
                 .menuText = QT_TRANSLATE_NOOP("valdrix::app::MainWindow", "&A propos"),
                 .shortcut = Qt::Key_F1},
};

// The commands that are actions of the command line, in the order of
// Action (that of the help).
std::vector<const CommandFacts*> commandLineActions();

// Whether the action sends anything to the programmer (false for None).
bool talksToProgrammer(Action action);

// The facts of `command`.
const CommandFacts& factsOf(Command command);
// The command of a command-line action; nullptr for Action::None.
const CommandFacts* factsOf(Action action);

} // namespace valdrix::session
