#include "app/window/mainwindow.h"

// Desktop habits: keyboard shortcuts and F10, the port and recent-file
// submenus, dropped files, and the reload of the file on show when it
// changes on disk.

#include "app/desktop/desktopkeys.h"
#include "app/desktop/filedrop.h"
#include "app/dialogs/messages.h"
#include "app/dialogs/settledialog.h"
#include "app/menus/portmenu.h"
#include "app/menus/recentfiles.h"
#include "session/commandtable.h"

#include <QAction>
#include <QFileInfo>

namespace valdrix::app {

void MainWindow::setUpDesktopHabits() {
    for (const session::CommandFacts& command : session::kCommands)
        if (command.shortcut)
            setMenuShortcut(menuItemOf(command.command), QKeySequence(*command.shortcut));
    openMenuBarOnF10(this);

    connect(portMenu, &PortMenu::portChosen, this, &MainWindow::choosePort);
    connect(portMenu, &PortMenu::settleChosen, this,
            [this](int ms) { chooseSettleMs(session_, ms); });
    connect(portMenu, &PortMenu::extensionsChosen, this,
            [this](link::Extensions choice) { chooseExtensions(session_, choice); });
    connect(recentFilesMenu, &RecentFilesMenu::fileChosen, this, &MainWindow::openRecentFile);

    // A drop is taken when Fichier > Ouvrir could be chosen.
    new HexFileDrop(
        this, [this] { return openAction->isEnabled() && !isCommandRunning(); },
        [this](const QString& path) { openFile(path); });

    // The file on show changed on disk: it is read again now, or when the
    // running command ends.
    connect(&session_, &session::ChipSession::reloadDue, this, &MainWindow::reloadChangedFile);
}

void MainWindow::choosePort(const QString& name) {
    session_.choosePort(name);
    showPortAndImage();
}

void MainWindow::openFile(const QString& path) {
    runCommand([this, path] { loadChosenFile(path); }, false);
}

void MainWindow::openRecentFile(const QString& path) {
    runCommand(
        [this, path] {
            if (!QFileInfo::exists(path)) {
                session_.forgetRecentFile(path);
                showMessage(MessageKind::Warning, vanishedRecentFileText(path));
                return;
            }
            loadChosenFile(path);
        },
        false);
}

} // namespace valdrix::app
