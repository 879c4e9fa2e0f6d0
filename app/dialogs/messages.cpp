#include "app/dialogs/messages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <utility>

namespace valdrix::app {

namespace {

MessageHook& currentHook() {
    static MessageHook hook;
    return hook;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString captionOf(MessageKind kind, const QString& caption) {
    switch (kind) {
    case MessageKind::Warning:
        return QCoreApplication::translate("valdrix::app", "Avertissement");
    case MessageKind::Information:
        return QCoreApplication::translate("valdrix::app", "Information");
    case MessageKind::Error:
        break;
    }
    return caption;
}

// A title bar's icon and its buttons (close, and often minimise and
// maximise), in heights of the title's font, with its margins.
constexpr int kTitleBarAllowanceInLines = 9;

} // namespace

int captionWidth(const QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true); // as most desktops draw a title
    const QFontMetrics title(titleFont);
    return title.horizontalAdvance(box.windowTitle()) + kTitleBarAllowanceInLines * title.height();
}

// QMessageBox sets its own fixed size from its layout each time it is
// shown: the width goes into the layout, as an empty row across it.
void fitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void showMessageBox(MessageKind kind, const QString& text, const QString& caption) {
    // No parent: the box centres itself on the screen, not on the window.
    QMessageBox box(iconOf(kind), captionOf(kind, caption), text, QMessageBox::NoButton);
    // Texts name files and ports, whose names may hold "<" and "&": they are
    // shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // A button of our own, so that no style or theme gives it a mnemonic
    // ("&OK") or another text.
    QPushButton* ok =
        box.addButton(QCoreApplication::translate("valdrix::app", "OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    fitCaption(box);
    box.exec();
}

void showMessage(MessageKind kind, const QString& text, const QString& caption) {
    if (const MessageHook& hook = currentHook())
        hook(kind, text, captionOf(kind, caption));
    else
        showMessageBox(kind, text, caption);
}

MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(currentHook(), std::move(hook));
}

} // namespace valdrix::app
