#include "app/menus/actionneeds.h"

#include "session/chipsession.h"

#include <QAction>
#include <QVariant>

namespace valdrix::app {

namespace {

constexpr const char* kNeedProperty = "valdrixNeed";

bool isMet(Need need, const session::ChipSession& session) {
    switch (need) {
    case Need::Nothing:
        return true;
    case Need::IdleProgrammer:
        return !session.isProgrammerBusy();
    case Need::Image:
        return session.hasImage() && !session.isProgrammerBusy();
    case Need::ImageToShow:
        return session.hasImage();
    }
    return true;
}

} // namespace

void declareNeed(QAction* action, Need need) {
    action->setProperty(kNeedProperty, int(need));
}

bool hasDeclaredNeed(const QAction* action) {
    return action->property(kNeedProperty).isValid();
}

Need needOf(const QAction* action) {
    return Need(action->property(kNeedProperty).toInt());
}

QList<QAction*> actionsNeeding(const QObject& root, Need need) {
    QList<QAction*> actions;
    for (QAction* action : root.findChildren<QAction*>())
        if (hasDeclaredNeed(action) && needOf(action) == need)
            actions.append(action);
    return actions;
}

void applyNeeds(const QObject& root, const session::ChipSession& session) {
    for (QAction* action : root.findChildren<QAction*>())
        if (hasDeclaredNeed(action))
            action->setEnabled(isMet(needOf(action), session));
}

} // namespace valdrix::app
