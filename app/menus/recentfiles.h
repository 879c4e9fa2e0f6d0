#pragma once

// Fichier > Fichiers récents: the HEX files opened last, newest first, as
// the settings keep them between runs.

#include <QMenu>

namespace valdrix::app {

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(QWidget* parent);

    // Reads the list again and rebuilds the items; done each time the
    // submenu opens.
    void refresh();

signals:
    void fileChosen(const QString& path);
};

// What Fichier > Fichiers récents says of a file that has vanished.
QString vanishedRecentFileText(const QString& path);

} // namespace valdrix::app
