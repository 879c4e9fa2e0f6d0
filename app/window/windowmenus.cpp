#include "app/window/mainwindow.h"

// The window's menus, made from session/commandtable.h: each command's item,
// its handler, its need and its shortcut; the Voir items of the views.

#include "app/menus/portmenu.h"
#include "app/menus/recentfiles.h"
#include "common/settings.h"
#include "session/commandtable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QTableView>

#include <array>
#include <stdexcept>

namespace valdrix::app {

using session::Command;

namespace {

// Menu texts keep the access keys given here, and only those: should
// anything (a desktop's accelerator manager, for one) rewrite a text, it is
// put back, so that the letters stay those of session/commandtable.h. The text
// kept is the one the item was made with, already translated: the language
// is installed before the window is made and never changes.
void keepPlainText(QAction* action) {
    const QString text = action->text();
    QObject::connect(action, &QAction::changed, action, [action, text] {
        if (action->text() != text)
            action->setText(text);
    });
}

// Where the window keeps each command's item of the menus, and the handler
// it runs; what the command is (text, need, shortcut...) is in
// session/commandtable.h. The submenus are made by makeSubmenu().
struct MenuItemBinding {
    session::Command command;
    QAction* TForm1::*item = nullptr;
    void (TForm1::*click)() = nullptr;      // a command
    void (TForm1::*toggle)(bool) = nullptr; // an option
    bool (*checkedAtStart)() = nullptr;     // an option: its setting
};

const MenuItemBinding kMenuItemBindings[] = {
    {Command::Open, &TForm1::Ouvrir1, &TForm1::Ouvrir1Click},
    {Command::SaveAs, &TForm1::Enregistrersous1, &TForm1::Enregistrersous1Click},
    {Command::Quit, &TForm1::Quitter1, &TForm1::Quitter1Click},
    {Command::Program, &TForm1::Tout1, &TForm1::Tout1Click},
    {Command::Erase, &TForm1::Effacer1, &TForm1::Effacer1Click},
    {Command::Read, &TForm1::Lire1, &TForm1::Lire1Click},
    {Command::Verify, &TForm1::Verifier1, &TForm1::Verifier1Click},
    {Command::BlankCheck, &TForm1::Verifiereffacement1, &TForm1::Verifiereffacement1Click},
    {Command::VerifyAfterProgramming, &TForm1::Verifierapres1, nullptr,
     &TForm1::Verifierapres1Click, &settings::verifyAfterProgramming},
    {Command::VerifyBeforeProtect, &TForm1::Verifieravant1, nullptr, &TForm1::Verifieravant1Click,
     &settings::verifyBeforeProtect},
    {Command::ViewIdLocations, &TForm1::IDlocations1, &TForm1::IDlocations1Click},
    {Command::ViewData, &TForm1::Data2, &TForm1::Data2Click},
    {Command::ViewProgram, &TForm1::Programme2, &TForm1::Programme2Click},
    {Command::Configuration, &TForm1::Configuration1, &TForm1::Configuration1Click},
    {Command::GoToAddress, &TForm1::Allera1, &TForm1::Allera1Click},
    {Command::Disassembly, &TForm1::Desassemblage1, &TForm1::Desassemblage1Click},
    {Command::Differences, &TForm1::Differences1, &TForm1::Differences1Click},
    {Command::About, &TForm1::Apropos2, &TForm1::Apropos2Click},
};

const MenuItemBinding& bindingOf(Command command) {
    for (const MenuItemBinding& binding : kMenuItemBindings)
        if (binding.command == command)
            return binding;
    throw std::logic_error("a menu command without its handler");
}

// The bar's menus, in the order of session::Menu.
constexpr std::array kMenuMembers{&TForm1::Fichier1, &TForm1::Programmer1, &TForm1::Voir1,
                                  &TForm1::Aide1};

QString menuText(const char* text) {
    return QCoreApplication::translate(session::kWindowContext, text);
}

} // namespace

void TForm1::createMenu() {
    for (const session::MenuFacts& bar : session::kMenus) {
        QMenu* menu = menuBar()->addMenu(menuText(bar.title));
        this->*kMenuMembers[std::size_t(bar.menu)] = menu;
        for (const session::CommandFacts& command : session::kCommands)
            if (command.menu == bar.menu)
                addMenuItem(menu, command);
        if (bar.menu == session::Menu::View)
            markViewsAsAGroup();
    }
    for (QMenu* menu : std::initializer_list<QMenu*>{Fichier1, Fichiersrecents1, Programmer1, Port1,
                                                     Voir1, Aide1})
        keepPlainText(menu->menuAction());
}

void TForm1::addMenuItem(QMenu* menu, const session::CommandFacts& command) {
    if (command.separatorBefore)
        menu->addSeparator();
    if (command.kind == session::ItemKind::Submenu) {
        QMenu* submenu = makeSubmenu(command.command);
        menu->addMenu(submenu);
        declareNeed(submenu->menuAction(), command.need);
        return;
    }
    const MenuItemBinding& binding = bindingOf(command.command);
    QAction* item =
        command.kind == session::ItemKind::Option
            ? addOption(menu, menuText(command.menuText), binding.checkedAtStart(), binding.toggle)
            : addCommand(menu, menuText(command.menuText), binding.click);
    declareNeed(item, command.need);
    this->*binding.item = item;
}

QMenu* TForm1::makeSubmenu(session::Command command) {
    if (command == Command::RecentFiles)
        return Fichiersrecents1 = new RecentFilesMenu(this);
    return Port1 = new PortMenu([this] { return session_.portName(); }, this);
}

QAction* TForm1::menuItemOf(session::Command command) const {
    return this->*bindingOf(command).item;
}

QAction* TForm1::addCommand(QMenu* menu, const QString& text, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(QKeySequence());
    keepPlainText(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// A checkable item of the Programmer menu, remembered in the settings.
QAction* TForm1::addOption(QMenu* menu, const QString& text, bool checked,
                           void (TForm1::*handler)(bool)) {
    QAction* option = menu->addAction(text);
    option->setCheckable(true);
    option->setChecked(checked);
    keepPlainText(option);
    connect(option, &QAction::triggered, this, handler);
    return option;
}

void TForm1::markViewsAsAGroup() {
    views_ = new QActionGroup(this);
    views_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* view : {IDlocations1, Data2, Programme2}) {
        view->setCheckable(true);
        views_->addAction(view);
    }
}

void TForm1::markViewOnShow() {
    const std::pair<QAction*, QTableView*> views[] = {
        {IDlocations1, tableauconfig}, {Data2, tableaudata}, {Programme2, tableauprog}};
    for (const auto& [item, table] : views)
        item->setChecked(!table->isHidden());
}

} // namespace valdrix::app
