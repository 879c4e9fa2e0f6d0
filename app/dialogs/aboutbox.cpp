#include "app/dialogs/aboutbox.h"

#include "app/desktop/desktopkeys.h"
#include "app/desktop/windowplacement.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace valdrix::app {

namespace {

constexpr QSize kOuterSize(346, 204);
constexpr int kButtonGap = 8;

QLabel* placedLabel(QWidget* parent, const QString& text, QPoint topLeft) {
    auto* label = new QLabel(text, parent);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* makeTitleLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("Valdrix"), parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(19);
    font.setUnderline(true);
    label->setFont(font);
    setTextColour(label, Qt::black);
    label->move(148, 32);
    label->adjustSize();
    return label;
}

// A raised panel without text, used as a bar under the title.
QFrame* makeBarPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(80, 56, 185, 9);
    return panel;
}

QLabel* makeLinkLabel(QWidget* parent) {
    auto* label = new QLabel(AboutBox::webAddress().toString(), parent);
    QFont font = parent->font();
    font.setPixelSize(13);
    font.setUnderline(true);
    label->setFont(font);
    setTextColour(label, Qt::blue);
    label->setCursor(Qt::PointingHandCursor);
    label->move(128, 112);
    label->adjustSize();
    return label;
}

// Below the link, centred: the version, and the licence the program is
// published under.
QLabel* makeVersionLabel(QWidget* parent, int boxWidth) {
    auto* label = new QLabel(
        AboutBox::tr("Version %1, licence GPL-3.0-or-later").arg(QStringLiteral(VALDRIX_VERSION)),
        parent);
    label->setToolTip(AboutBox::tr("GNU General Public License, version 3 ou ultérieure"));
    label->adjustSize();
    label->move((boxWidth - label->width()) / 2, 144);
    return label;
}

void openInBrowser(const QUrl& url) {
    QDesktopServices::openUrl(url); // no browser: nothing happens
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QWidget(parent, Qt::Window), openUrl_(openInBrowser) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Valdrix"));
    // Closing it only hides it; it neither ends the program nor keeps it alive.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    titleLabel = makeTitleLabel(this);
    barPanel = makeBarPanel(this);
    purposeLabel = placedLabel(this, tr("Programmateur de PIC 16F88"), {104, 72});
    creditLabel = placedLabel(this, QStringLiteral(VALDRIX_CREDIT), {108, 88});
    linkLabel = makeLinkLabel(this);
    linkLabel->installEventFilter(this);
    versionLabel = makeVersionLabel(this, kOuterSize.width());
    // The texts were placed for the original's font: each is centred on the
    // box at its height, so that they line up in any font and language.
    for (QLabel* label : {titleLabel, purposeLabel, creditLabel, linkLabel})
        label->move((kOuterSize.width() - label->width()) / 2, label->y());
    closeButton = new QPushButton(tr("Fermer"), this);
    closeButton->adjustSize();
    // Below the version, the box taller by the button's room.
    closeButton->move((kOuterSize.width() - closeButton->width()) / 2,
                      versionLabel->geometry().bottom() + 1 + kButtonGap);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);

    placeOnFirstShow(this, kOuterSize + QSize(0, closeButton->height() + kButtonGap));
}

void AboutBox::setUrlOpener(UrlOpener opener) {
    openUrl_ = opener ? std::move(opener) : UrlOpener(openInBrowser);
}

QUrl AboutBox::webAddress() {
    return QUrl(QStringLiteral(VALDRIX_WEB_ADDRESS));
}

void AboutBox::onLinkClicked() {
    openUrl_(webAddress());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // A click is a left-button release over the label.
    if (watched == linkLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            linkLabel->rect().contains(mouse->position().toPoint()))
            onLinkClicked();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace valdrix::app
