#include "app/dialogs/settledialog.h"

#include "common/settings.h"
#include "link/seriallink.h"
#include "session/chipsession.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>

#include <algorithm>

namespace valdrix::app {

namespace {

// The characters a line of the question holds at most.
constexpr int kQuestionColumns = 40;

} // namespace

std::unique_ptr<QInputDialog> makeSettleDialog(QWidget* parent, int current) {
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(QCoreApplication::translate("valdrix::app", "Attente après ouverture"));
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setIntRange(0, kMaxDialogSettleMs);
    dialog->setIntStep(100);
    dialog->setIntValue(std::clamp(current, 0, kMaxDialogSettleMs));
    dialog->setLabelText(QCoreApplication::translate(
        "valdrix::app",
        "Millisecondes d'attente après chaque ouverture du port, pour un programmateur qui "
        "redémarre à l'ouverture (0 : aucune attente) :"));
    if (auto* question = dialog->findChild<QLabel*>()) {
        question->setWordWrap(true);
        question->setMinimumWidth(question->fontMetrics().averageCharWidth() * kQuestionColumns);
    }
    dialog->adjustSize();
    return dialog;
}

std::optional<int> askSettleMs(QWidget* parent, int current) {
    const std::unique_ptr<QInputDialog> dialog = makeSettleDialog(parent, current);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->intValue();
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
