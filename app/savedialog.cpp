#include "app/savedialog.h"

#include "app/opendialog.h"

#include <QFileDialog>

namespace valdrix::app {

std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& previous) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    dialog->setSizeGripEnabled(true);
    dialog->setNameFilter(QString::fromLatin1(kHexFilter));
    if (!previous.isEmpty())
        dialog->selectFile(previous);
    else if (const QString folder = dialogStartFolder(); !folder.isEmpty())
        dialog->setDirectory(folder);
    return dialog;
}

std::optional<QString> chooseSaveFile(QWidget* parent, const QString& previous) {
    const auto dialog = createSaveDialog(parent, previous);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front();
}

} // namespace valdrix::app
