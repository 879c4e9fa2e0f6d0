#include "app/opendialog.h"

#include <QFileDialog>

namespace valdrix::app {

std::unique_ptr<QFileDialog> createOpenDialog(QWidget* parent, const QString& previous) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QString());
    dialog->setSizeGripEnabled(true);
    // Qt's dialog matches the pattern without regard to letter case
    // (its model filter has no QDir::CaseSensitive), so FOO.HEX is listed.
    dialog->setNameFilter(QString::fromLatin1(kHexFilter));
    if (!previous.isEmpty())
        dialog->selectFile(previous);
    return dialog;
}

std::optional<QString> chooseHexFile(QWidget* parent, const QString& previous) {
    const auto dialog = createOpenDialog(parent, previous);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front();
}

} // namespace valdrix::app
