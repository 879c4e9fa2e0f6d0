#include "app/menus/portmenu.h"

#include "app/dialogs/settledialog.h"
#include "app/menus/menuitems.h"
#include "common/settings.h"
#include "link/seriallink.h"

#include <QActionGroup>
#include <QInputDialog>

namespace valdrix::app {

QString portItemText(const link::PortInfo& port) {
    if (port.description.isEmpty())
        return literalMenuText(port.path);
    return literalMenuText(port.path + QStringLiteral(" — ") + port.description);
}

std::optional<QString> askPortPath(QWidget* parent, const QString& current) {
    bool accepted = false;
    const QString path = QInputDialog::getText(
        parent, PortMenu::tr("Port série"),
        PortMenu::tr("Chemin du port série (par exemple /dev/ttyUSB0 ou /dev/pts/3) :"),
        QLineEdit::Normal, current, &accepted);
    if (!accepted || path.trimmed().isEmpty())
        return std::nullopt;
    return path.trimmed();
}

PortMenu::PortMenu(std::function<QString()> currentPort, QWidget* parent)
    : QMenu(tr("&Port"), parent), currentPort_(std::move(currentPort)) {
    setToolTipsVisible(true); // the stable name of each port, when it has one
    setEnumerator({});
    setPathAsker({});
    setSettleAsker({});
    connect(this, &QMenu::aboutToShow, this, &PortMenu::refresh);
    // The ports are read when the submenu opens, not here: going through
    // every tty of the system would hold up the window's start. Until then
    // the submenu holds only "Autre…".
    clearItems();
    addOtherItem(false);
    addSettleItem();
    addExtensionsItems();
}

void PortMenu::setEnumerator(link::PortEnumerator enumerator) {
    enumerate_ = enumerator ? std::move(enumerator) : link::PortEnumerator(link::systemPorts);
}

void PortMenu::setPathAsker(PathAsker asker) {
    askPath_ = asker ? std::move(asker) : PathAsker(askPortPath);
}

void PortMenu::setSettleAsker(SettleAsker asker) {
    askSettle_ = asker ? std::move(asker) : SettleAsker(askSettleMs);
}

void PortMenu::refresh() {
    clearItems();
    addOtherItem(addPortItems(enumerate_()));
    addSettleItem();
    addExtensionsItems();
}

void PortMenu::clearItems() {
    removeItemsLater(*this);
    if (group_)
        group_->deleteLater();
    group_ = new QActionGroup(this);
}

bool PortMenu::addPortItems(const std::vector<link::PortInfo>& ports) {
    const QString current = currentPort_();
    bool currentListed = false;
    for (const link::PortInfo& port : ports) {
        QAction* item = addAction(portItemText(port));
        item->setCheckable(true);
        item->setActionGroup(group_);
        item->setToolTip(port.name());
        const bool isCurrent = link::samePort(current, port.path) ||
                               (!port.byId.isEmpty() && link::samePort(current, port.byId));
        item->setChecked(isCurrent);
        currentListed = currentListed || isCurrent;
        const QString name = port.name();
        connect(item, &QAction::triggered, this, [this, name] { emit portChosen(name); });
    }
    if (ports.empty())
        addAction(tr("Aucun port série trouvé"))->setEnabled(false);
    addSeparator();
    return currentListed;
}

void PortMenu::addOtherItem(bool currentListed) {
    // The port in use is none of those above: the item checked names it.
    const QString current = currentListed ? QString() : currentPort_();
    other_ = addAction(current.isEmpty() ? tr("&Autre…")
                                         : tr("&Autre… (%1)").arg(literalMenuText(current)));
    other_->setCheckable(true);
    other_->setActionGroup(group_);
    other_->setChecked(!currentListed);
    if (!currentListed)
        other_->setToolTip(current);
    connect(other_, &QAction::triggered, this, &PortMenu::askForPath);
}

void PortMenu::askForPath() {
    const QString current = currentPort_();
    const std::optional<QString> path = askPath_(parentWidget(), current);
    if (path)
        emit portChosen(*path);
    else
        refresh(); // the check goes back where it was
}

void PortMenu::addSettleItem() {
    addSeparator();
    settle_ = addAction(tr("A&ttente après ouverture…"));
    connect(settle_, &QAction::triggered, this, [this] {
        if (const std::optional<int> ms = askSettle_(parentWidget(), settings::settleMs()))
            emit settleChosen(*ms);
    });
}

// Our own firmware's extension: used when it greets, always or never; the
// choice is kept in the settings.
void PortMenu::addExtensionsItems() {
    extensions_ = addMenu(tr("&Extension de Valdrix"));
    auto* choices = new QActionGroup(extensions_);
    const auto kept = link::extensionsFromText(settings::extensions());
    const struct {
        link::Extensions choice;
        QString text;
    } items[] = {
        {link::Extensions::Auto, tr("&Automatique (quand le programmateur s'annonce)")},
        {link::Extensions::On, tr("&Toujours")},
        {link::Extensions::Off, tr("&Jamais (protocole d'origine)")},
    };
    for (const auto& item : items) {
        QAction* action = extensions_->addAction(item.text);
        action->setCheckable(true);
        action->setActionGroup(choices);
        action->setChecked(kept == item.choice);
        const link::Extensions choice = item.choice;
        connect(action, &QAction::triggered, this,
                [this, choice] { emit extensionsChosen(choice); });
    }
}

} // namespace valdrix::app
