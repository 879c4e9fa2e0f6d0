#include "app/opendialog.h"

#include "common/settings.h"

#include <QFileDialog>
#include <QFileInfo>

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
    else if (const QString folder = dialogStartFolder(); !folder.isEmpty())
        dialog->setDirectory(folder);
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

QString dialogStartFolder() {
    const QString folder = settings::lastDirectory();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberDialogFolder(const QString& chosenFile) {
    const QFileInfo file(chosenFile);
    if (file.absoluteDir().exists())
        settings::setLastDirectory(file.absolutePath());
}

} // namespace valdrix::app
