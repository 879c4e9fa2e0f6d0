#include "app/questions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace valdrix::app {

namespace {} // namespace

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
    box.exec();
    if (box.clickedButton() == save)
        return Answer::Save;
    if (box.clickedButton() == discard)
        return Answer::Discard;
    return Answer::Cancel;
}

bool askToProtect(QWidget* parent, const QString& warning) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Valdrix"), warning, QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QCoreApplication::translate(
        "valdrix::app", "Programmer le circuit avec cette protection ?"));
    QPushButton* program = box.addButton(QCoreApplication::translate("valdrix::app", "Programmer"),
                                         QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("valdrix::app", "Annuler"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == program;
}

} // namespace valdrix::app
