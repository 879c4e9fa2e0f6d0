#pragma once

// Programmer > Port: the serial ports present when the submenu opens, the
// current one checked, and "Autre…" for any other device path.

#include "link/portlist.h"
#include "link/protocol.h"

#include <QMenu>

class QActionGroup;

#include <functional>
#include <optional>
#include <vector>

namespace valdrix::app {

class PortMenu : public QMenu {
    Q_OBJECT
public:
    // Asks for a device path, offering `current`; nothing when cancelled.
    using PathAsker =
        std::function<std::optional<QString>(QWidget* parent, const QString& current)>;

    // `currentPort` tells the port in use, to check its item.
    PortMenu(std::function<QString()> currentPort, QWidget* parent);

    // Tests give a fake list and a fake question; empty ones restore the
    // system's ports and the input dialog.
    void setEnumerator(link::PortEnumerator enumerator);
    void setPathAsker(PathAsker asker);
    // Asks for the wait after opening (app/settledialog.h), offering the one
    // kept; a test gives its own, an empty one restores the dialog.
    using SettleAsker = std::function<std::optional<int>(QWidget* parent, int currentMs)>;
    void setSettleAsker(SettleAsker asker);

    // Reads the ports and rebuilds the items; done each time the submenu
    // opens (and only then: not at construction).
    void refresh();

    // The last item.
    QAction* otherAction() const { return other_; }
    // "Attente après ouverture…", after "Autre…".
    QAction* settleAction() const { return settle_; }
    // "Extension de Valdrix": automatic, always, never, the setting checked.
    QMenu* extensionsMenu() const { return extensions_; }

signals:
    void portChosen(const QString& name);
    void settleChosen(int ms);
    void extensionsChosen(link::Extensions choice);

private:
    void clearItems();
    // Adds an item for each port, then a separator; tells whether one of
    // them is the port in use.
    bool addPortItems(const std::vector<link::PortInfo>& ports);
    void addOtherItem(bool currentListed);
    void askForPath();
    void addSettleItem();
    void addExtensionsItems();

    std::function<QString()> currentPort_;
    link::PortEnumerator enumerate_;
    PathAsker askPath_;
    SettleAsker askSettle_;
    QAction* other_ = nullptr;
    QAction* settle_ = nullptr;
    QMenu* extensions_ = nullptr;
    QActionGroup* group_ = nullptr;
};

// The item text of a port: "/dev/ttyUSB0 — FT232R USB UART".
QString portItemText(const link::PortInfo& port);

// The input dialog of "Autre…".
std::optional<QString> askPortPath(QWidget* parent, const QString& current);

} // namespace valdrix::app
