#include "app/views/statusfields.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

namespace valdrix::app {

namespace {

enum class Place { Left, LeftStretched, Right };

QLabel* field(QStatusBar* bar, Place place) {
    auto* label = new QLabel(bar);
    label->setTextFormat(Qt::PlainText); // file names may hold "<" or "&"
    if (place == Place::Right)
        bar->addPermanentWidget(label);
    else
        bar->addWidget(label, place == Place::LeftStretched ? 1 : 0);
    return label;
}

QString imageText(const session::ChipSession& session) {
    switch (session.held()) {
    case session::Held::Nothing:
        return QCoreApplication::translate("valdrix::app", "Aucune image");
    case session::Held::File:
    case session::Held::RefusedFile:
    case session::Held::ReadBack:
    case session::Held::IncompleteReadBack:
        break;
    }
    // The heading's first line says where the image came from, and
    // "(modifié)" when it was changed here.
    QString text = session.heading().section(QLatin1Char('\n'), 0, 0);
    if (session.held() == session::Held::RefusedFile)
        text = QCoreApplication::translate("valdrix::app", "%1 (refusé)").arg(text);
    return text;
}

// The fields on the right are shown whole; the outcome on the left gives up
// its room first.
void keepWhole(QLabel* label) {
    label->setMinimumWidth(label->sizeHint().width());
}

QStyle::StandardPixmap iconOf(OutcomeKind kind) {
    switch (kind) {
    case OutcomeKind::Success:
        return QStyle::SP_DialogApplyButton;
    case OutcomeKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case OutcomeKind::Failure:
        break;
    }
    return QStyle::SP_MessageBoxCritical;
}

} // namespace

OutcomeKind outcomeKindOf(const session::Report& report) {
    switch (report.verdict) {
    case session::Verdict::Failed:
    case session::Verdict::NoChip:
    case session::Verdict::WrongChip:
        return OutcomeKind::Failure;
    case session::Verdict::Unverifiable:
    case session::Verdict::Stopped:
        return OutcomeKind::Warning;
    case session::Verdict::Done:
        break;
    }
    const bool warns = std::ranges::any_of(report.messages, [](const ops::Message& message) {
        return message.kind == ops::Message::Kind::Warning;
    });
    return warns ? OutcomeKind::Warning : OutcomeKind::Success;
}

StatusFields::StatusFields(QStatusBar* bar)
    : port(field(bar, Place::Right)), programmer(field(bar, Place::Right)),
      image(field(bar, Place::Right)), outcomeIcon(field(bar, Place::Left)),
      outcome(field(bar, Place::LeftStretched)),
      stopButton(new QPushButton(QCoreApplication::translate("valdrix::app", "Arrêter"), bar)) {
    port->setObjectName(QStringLiteral("portField"));
    programmer->setObjectName(QStringLiteral("programmerField"));
    image->setObjectName(QStringLiteral("imageField"));
    outcomeIcon->setObjectName(QStringLiteral("outcomeIcon"));
    outcome->setObjectName(QStringLiteral("outcomeField"));
    outcome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    // Échap is the key: the button takes no focus from the tables.
    stopButton->setFocusPolicy(Qt::NoFocus);
    stopButton->setToolTip(QCoreApplication::translate(
        "valdrix::app", "Arrête la commande en cours après la trame sur la ligne (Échap)"));
    bar->addWidget(stopButton);
    stopButton->hide();
    showProgrammer(std::nullopt);
    clearOutcome();
}

// The device's own name in the bar ("ttyUSB0 : ouvert"), the whole path in
// its tip: the bar is as narrow as the original's window.
void StatusFields::showPort(const QString& name, bool open) {
    const QString shown = name.section(QLatin1Char('/'), -1);
    port->setText(open ? QCoreApplication::translate("valdrix::app", "%1 : ouvert").arg(shown)
                       : QCoreApplication::translate("valdrix::app", "%1 : fermé").arg(shown));
    port->setToolTip(name);
    keepWhole(port);
}

void StatusFields::showProgrammer(const std::optional<ProgrammerIdentity>& identity) {
    programmer->setText(identity
                            ? QStringLiteral("%1 %2").arg(identity->name, identity->version)
                            : QCoreApplication::translate("valdrix::app", "protocole d'origine"));
    programmer->setToolTip(
        QCoreApplication::translate("valdrix::app", "Programmateur : %1").arg(programmer->text()));
    keepWhole(programmer);
}

void StatusFields::showImage(const session::ChipSession& session) {
    image->setText(imageText(session));
    keepWhole(image);
}

void StatusFields::showOutcome(OutcomeKind kind, const QString& text) {
    outcomeShown = kind;
    const int side = outcome->fontMetrics().height();
    outcomeIcon->setPixmap(QApplication::style()->standardIcon(iconOf(kind)).pixmap(side, side));
    outcomeIcon->show();
    // The first line, cut short where the bar ends: the rest is in the box
    // that told it, and in the tip.
    outcome->setText(text.section(QLatin1Char('\n'), 0, 0));
    outcome->setToolTip(text);
}

void StatusFields::clearOutcome() {
    outcomeShown.reset();
    outcomeIcon->clear();
    outcomeIcon->hide();
    outcome->clear();
}

} // namespace valdrix::app
