#include "app/dialogs/questions.h"

#include "app/dialogs/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace valdrix::app {

namespace {

// The file's name alone: the box is about the file on show.
QString shownName(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

session::ChipSession::EditsAnswer askAboutEdits(QWidget* parent) {
    using Answer = session::ChipSession::EditsAnswer;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Valdrix"),
                    QCoreApplication::translate(
                        "valdrix::app", "La configuration de l'image affichée a été modifiée."),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QCoreApplication::translate("valdrix::app", "Enregistrer les modifications ?"));
    QPushButton* save = box.addButton(QCoreApplication::translate("valdrix::app", "Enregistrer"),
                                      QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("valdrix::app", "Ignorer"),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("valdrix::app", "Annuler"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    fitCaption(box);
    box.exec();
    if (box.clickedButton() == save)
        return Answer::Save;
    if (box.clickedButton() == discard)
        return Answer::Discard;
    return Answer::Cancel;
}

// Written over, the file would lose the new build; reloaded, the image
// would lose its edits: neither is done without the user's word, and
// keeping the edits is the default.
session::ChipSession::ChangedFileAnswer askAboutChangedFile(QWidget* parent, const QString& path,
                                                            bool canCancel) {
    using Answer = session::ChipSession::ChangedFileAnswer;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Valdrix"),
                    QCoreApplication::translate(
                        "valdrix::app",
                        "Le fichier %1 a changé sur le disque depuis qu'il a été lu, et la "
                        "configuration de l'image affichée a été modifiée.")
                        .arg(shownName(path)),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QCoreApplication::translate(
        "valdrix::app",
        "Recharger le fichier (les modifications sont perdues) ou garder les modifications ?"));
    QPushButton* reload = box.addButton(QCoreApplication::translate("valdrix::app", "Recharger"),
                                        QMessageBox::DestructiveRole);
    QPushButton* keep =
        box.addButton(QCoreApplication::translate("valdrix::app", "Garder les modifications"),
                      QMessageBox::AcceptRole);
    QPushButton* cancel =
        canCancel ? box.addButton(QCoreApplication::translate("valdrix::app", "Annuler"),
                                  QMessageBox::RejectRole)
                  : nullptr;
    box.setDefaultButton(keep);
    box.setEscapeButton(cancel ? cancel : keep);
    fitCaption(box);
    box.exec();
    if (box.clickedButton() == reload)
        return Answer::Reload;
    if (cancel && box.clickedButton() == cancel)
        return Answer::Cancel;
    return Answer::KeepEdits;
}

namespace {

// A warning that asks for one action, with Annuler as the default and the
// Escape key: true when the action's button was chosen.
bool askActionOrCancel(QWidget* parent, const QString& warning, const QString& question,
                       const QString& action) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Valdrix"), warning, QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(question);
    QPushButton* chosen = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("valdrix::app", "Annuler"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    fitCaption(box);
    box.exec();
    return box.clickedButton() == chosen;
}

} // namespace

bool askToOverwriteChangedFile(QWidget* parent, const QString& path) {
    return askActionOrCancel(
        parent,
        QCoreApplication::translate("valdrix::app",
                                    "Le fichier %1 a changé sur le disque depuis qu'il a été lu : "
                                    "l'enregistrer remplace ce qu'il contient maintenant par "
                                    "l'image affichée.")
            .arg(QDir::toNativeSeparators(path)),
        QCoreApplication::translate("valdrix::app", "Remplacer le fichier ?"),
        QCoreApplication::translate("valdrix::app", "Remplacer"));
}

bool askToProtect(QWidget* parent, const QString& warning) {
    return askActionOrCancel(parent, warning,
                             QCoreApplication::translate(
                                 "valdrix::app", "Programmer le circuit avec cette protection ?"),
                             QCoreApplication::translate("valdrix::app", "Programmer"));
}

void askToStopAndClose(QWidget* parent, std::function<void()> agreed) {
    auto* box = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Valdrix"),
        QCoreApplication::translate("valdrix::app",
                                    "Une commande du programmateur est en cours : l'arrêter "
                                    "laisse le circuit tel qu'elle l'a laissé."),
        QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("stopQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        QCoreApplication::translate("valdrix::app", "Arrêter la commande et fermer la fenêtre ?"));
    QPushButton* chosen = box->addButton(
        QCoreApplication::translate("valdrix::app", "Arrêter et fermer"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QCoreApplication::translate("valdrix::app", "Annuler"),
                                         QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    fitCaption(*box);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [chosen, agreed = std::move(agreed)](QAbstractButton* clicked) {
                         if (clicked == chosen)
                             agreed();
                     });
    box->open();
}

} // namespace valdrix::app
