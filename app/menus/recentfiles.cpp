#include "app/menus/recentfiles.h"

#include "app/menus/menuitems.h"

#include "common/settings.h"

#include <QDir>

namespace valdrix::app {

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(tr("Fichiers &récents"), parent) {
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
    refresh();
}

void RecentFilesMenu::refresh() {
    removeItemsLater(*this);
    const QStringList paths = settings::recentFiles();
    // Numbered, each number its access key (&1 .. &9).
    int number = 0;
    for (const QString& path : paths) {
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(
            QString::number(++number), literalMenuText(QDir::toNativeSeparators(path))));
        connect(item, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    if (paths.isEmpty())
        addAction(tr("Aucun fichier récent"))->setEnabled(false);
}

QString vanishedRecentFileText(const QString& path) {
    return RecentFilesMenu::tr("Le fichier %1 n'existe plus ; il est retiré des fichiers récents.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace valdrix::app
