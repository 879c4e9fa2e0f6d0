#include "app/dialogs/serialdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace valdrix::app {

std::optional<SerialChoice> askSerialChoice(QWidget* parent, const SerialChoice& current) {
    const session::SerialPlan plan = current.plan.value_or(session::SerialPlan{});
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("valdrix::app", "Numéro de série"));
    auto* layout = new QFormLayout(&dialog);
    auto* numbered = new QCheckBox(QCoreApplication::translate(
        "valdrix::app", "Écrire un numéro de série dans chaque circuit"));
    numbered->setChecked(current.plan.has_value());
    layout->addRow(numbered);
    auto* address =
        new QLineEdit(QStringLiteral("%1").arg(plan.address, 4, 16, QLatin1Char('0')).toUpper());
    address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,4}")), address));
    layout->addRow(QCoreApplication::translate("valdrix::app", "Adresse (hexadécimal) :"), address);
    auto* format = new QComboBox;
    for (const auto f :
         {session::SerialFormat::Retlw, session::SerialFormat::Word, session::SerialFormat::Id})
        format->addItem(QString::fromLatin1(session::serialFormatName(f)), int(f));
    format->setCurrentIndex(format->findData(int(plan.format)));
    layout->addRow(QCoreApplication::translate("valdrix::app", "Forme :"), format);
    auto* size = new QSpinBox;
    size->setRange(1, 7);
    size->setValue(plan.size);
    layout->addRow(
        QCoreApplication::translate("valdrix::app", "Taille (octets pour retlw, mots pour word) :"),
        size);
    auto* next = new QLineEdit(QString::number(current.next));
    next->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,15}")), next));
    layout->addRow(QCoreApplication::translate("valdrix::app", "Prochain numéro :"), next);
    auto* step = new QSpinBox;
    step->setRange(1, 1'000'000);
    step->setValue(int(plan.step));
    layout->addRow(QCoreApplication::translate("valdrix::app", "Pas :"), step);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    SerialChoice choice;
    choice.next = next->text().toLongLong();
    if (numbered->isChecked()) {
        session::SerialPlan chosen;
        chosen.format = session::SerialFormat(format->currentData().toInt());
        chosen.address = std::uint16_t(address->text().toUInt(nullptr, 16));
        chosen.size = chosen.format == session::SerialFormat::Id
                          ? session::defaultSerialSize(chosen.format)
                          : size->value();
        chosen.start = choice.next;
        chosen.step = step->value();
        choice.plan = chosen;
    }
    return choice;
}

} // namespace valdrix::app
