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

QLabel* field(QStatusBar* bar, bool permanent) {
    auto* label = new QLabel(bar);
    label->setTextFormat(Qt::PlainText); // file names may hold "<" or "&"
    if (permanent)
        bar->addPermanentWidget(label);
    else
        bar->addWidget(label);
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
    : port(field(bar, true)), programmer(field(bar, true)), image(field(bar, true)),
      outcomeIcon(field(bar, false)), outcome(field(bar, false)),
      stopButton(new QPushButton(QCoreApplication::translate("valdrix::app", "Arrêter"), bar)) {
    port->setObjectName(QStringLiteral("portField"));
    programmer->setObjectName(QStringLiteral("programmerField"));
    image->setObjectName(QStringLiteral("imageField"));
    outcomeIcon->setObjectName(QStringLiteral("outcomeIcon"));
    outcome->setObjectName(QStringLiteral("outcomeField"));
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

void StatusFields::showPort(const QString& name, bool open) {
    port->setText(open ? QCoreApplication::translate("valdrix::app", "%1 : ouvert").arg(name)
                       : QCoreApplication::translate("valdrix::app", "%1 : fermé").arg(name));
}

void StatusFields::showProgrammer(const std::optional<ProgrammerIdentity>& identity) {
    programmer->setText(
        identity
            ? QCoreApplication::translate("valdrix::app", "Programmateur %1 %2")
                  .arg(identity->name, identity->version)
            : QCoreApplication::translate("valdrix::app", "Programmateur : protocole d'origine"));
}

void StatusFields::showImage(const session::ChipSession& session) {
    image->setText(imageText(session));
}

void StatusFields::showOutcome(OutcomeKind kind, const QString& text) {
    outcomeShown = kind;
    const int side = outcome->fontMetrics().height();
    outcomeIcon->setPixmap(QApplication::style()->standardIcon(iconOf(kind)).pixmap(side, side));
    outcomeIcon->show();
    // The first line: the rest is in the box that told it.
    outcome->setText(text.section(QLatin1Char('\n'), 0, 0));
}

void StatusFields::clearOutcome() {
    outcomeShown.reset();
    outcomeIcon->clear();
    outcomeIcon->hide();
    outcome->clear();
}

} // namespace valdrix::app
