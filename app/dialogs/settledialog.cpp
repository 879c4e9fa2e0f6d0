#include "app/dialogs/settledialog.h"

#include "common/settings.h"
#include "link/seriallink.h"
#include "session/chipsession.h"

#include <QCoreApplication>
#include <QInputDialog>

#include <algorithm>

namespace valdrix::app {

std::optional<int> askSettleMs(QWidget* parent, int current) {
    bool accepted = false;
    const int ms = QInputDialog::getInt(
        parent, QCoreApplication::translate("valdrix::app", "Attente après ouverture"),
        QCoreApplication::translate(
            "valdrix::app",
            "Millisecondes d'attente après chaque ouverture du port, pour un programmateur qui "
            "redémarre à l'ouverture (0 : aucune attente) :"),
        std::clamp(current, 0, kMaxDialogSettleMs), 0, kMaxDialogSettleMs, 100, &accepted);
    if (!accepted)
        return std::nullopt;
    return ms;
}

void chooseExtensions(session::ChipSession& session, link::Extensions choice) {
    settings::setExtensions(link::extensionsText(choice));
    link::LinkSettings line = session.linkSettings();
    line.extensions = choice;
    session.setLinkSettings(line);
}

void chooseSettleMs(session::ChipSession& session, int ms) {
    settings::setSettleMs(ms);
    link::LinkSettings line = session.linkSettings();
    line.settleMs = ms;
    session.setLinkSettings(line);
}

} // namespace valdrix::app
