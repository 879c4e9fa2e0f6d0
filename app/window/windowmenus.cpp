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
    QAction* MainWindow::*item = nullptr;
    void (MainWindow::*click)() = nullptr;      // a command
    void (MainWindow::*toggle)(bool) = nullptr; // an option
    bool (*checkedAtStart)() = nullptr;         // an option: its setting
};

const MenuItemBinding kMenuItemBindings[] = {
    {Command::Open, &MainWindow::openAction, &MainWindow::onOpen},
    {Command::SaveAs, &MainWindow::saveAsAction, &MainWindow::onSaveAs},
    {Command::Quit, &MainWindow::quitAction, &MainWindow::onQuit},
    {Command::Program, &MainWindow::programAction, &MainWindow::onProgram},
    {Command::SerialNumber, &MainWindow::serialNumberAction, &MainWindow::onSerialNumber},
    {Command::ProgramNext, &MainWindow::programNextAction, &MainWindow::onProgramNext},
    {Command::ChipLog, &MainWindow::chipLogAction, &MainWindow::onChipLog},
    {Command::Erase, &MainWindow::eraseAction, &MainWindow::onErase},
    {Command::Read, &MainWindow::readAction, &MainWindow::onRead},
    {Command::Verify, &MainWindow::verifyAction, &MainWindow::onVerify},
    {Command::BlankCheck, &MainWindow::blankCheckAction, &MainWindow::onBlankCheck},
    {Command::VerifyAfterProgramming, &MainWindow::verifyAfterProgrammingAction, nullptr,
     &MainWindow::onVerifyAfterProgrammingToggled, &settings::verifyAfterProgramming},
    {Command::VerifyBeforeProtect, &MainWindow::verifyBeforeProtectAction, nullptr,
     &MainWindow::onVerifyBeforeProtectToggled, &settings::verifyBeforeProtect},
    {Command::ViewIdLocations, &MainWindow::configViewAction, &MainWindow::onConfigView},
    {Command::ViewData, &MainWindow::dataViewAction, &MainWindow::onDataView},
    {Command::ViewProgram, &MainWindow::programViewAction, &MainWindow::onProgramView},
    {Command::Configuration, &MainWindow::configEditorAction, &MainWindow::onConfigEditor},
    {Command::GoToAddress, &MainWindow::goToAddressAction, &MainWindow::onGoToAddress},
    {Command::Disassembly, &MainWindow::disassemblyAction, &MainWindow::onDisassembly},
    {Command::Differences, &MainWindow::differencesAction, &MainWindow::onDifferences},
    {Command::EepromBytes, &MainWindow::eepromBytesAction, &MainWindow::onEepromBytes},
    {Command::About, &MainWindow::aboutAction, &MainWindow::onAbout},
};

const MenuItemBinding& bindingOf(Command command) {
    for (const MenuItemBinding& binding : kMenuItemBindings)
        if (binding.command == command)
            return binding;
    throw std::logic_error("a menu command without its handler");
}

// The bar's menus, in the order of session::Menu.
constexpr std::array kMenuMembers{&MainWindow::fileMenu, &MainWindow::programmerMenu,
                                  &MainWindow::viewMenu, &MainWindow::helpMenu};

QString menuText(const char* text) {
    return QCoreApplication::translate(session::kWindowContext, text);
}

} // namespace

void MainWindow::createMenu() {
    for (const session::MenuFacts& bar : session::kMenus) {
        QMenu* menu = menuBar()->addMenu(menuText(bar.title));
        this->*kMenuMembers[std::size_t(bar.menu)] = menu;
        for (const session::CommandFacts& command : session::kCommands)
            if (command.menu == bar.menu)
                addMenuItem(menu, command);
        if (bar.menu == session::Menu::View)
            markViewsAsAGroup();
    }
    for (QMenu* menu : std::initializer_list<QMenu*>{fileMenu, recentFilesMenu, programmerMenu,
                                                     portMenu, viewMenu, helpMenu})
        keepPlainText(menu->menuAction());
}

void MainWindow::addMenuItem(QMenu* menu, const session::CommandFacts& command) {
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

QMenu* MainWindow::makeSubmenu(session::Command command) {
    if (command == Command::RecentFiles)
        return recentFilesMenu = new RecentFilesMenu(this);
    return portMenu = new PortMenu([this] { return session_.portName(); }, this);
}

QAction* MainWindow::menuItemOf(session::Command command) const {
    return this->*bindingOf(command).item;
}

QAction* MainWindow::addCommand(QMenu* menu, const QString& text, void (MainWindow::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(QKeySequence());
    keepPlainText(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// A checkable item of the Programmer menu, remembered in the settings.
QAction* MainWindow::addOption(QMenu* menu, const QString& text, bool checked,
                               void (MainWindow::*handler)(bool)) {
    QAction* option = menu->addAction(text);
    option->setCheckable(true);
    option->setChecked(checked);
    keepPlainText(option);
    connect(option, &QAction::triggered, this, handler);
    return option;
}

void MainWindow::markViewsAsAGroup() {
    views_ = new QActionGroup(this);
    views_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* view : {configViewAction, dataViewAction, programViewAction}) {
        view->setCheckable(true);
        views_->addAction(view);
    }
}

void MainWindow::markViewOnShow() {
    const std::pair<QAction*, QTableView*> views[] = {{configViewAction, configTable},
                                                      {dataViewAction, dataTable},
                                                      {programViewAction, programMemoryTable}};
    for (const auto& [item, table] : views)
        item->setChecked(!table->isHidden());
}

} // namespace valdrix::app
