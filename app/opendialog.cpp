#include "app/opendialog.h"

#include <QCoreApplication>
#include <QDir>
#include "common/settings.h"

#include <QFileDialog>
#include <QFileInfo>

namespace valdrix::app {

QString samplesFolder(const QString& programFolder) {
    const QDir program(programFolder);
    // The installed place is given relative to the program's folder
    // (../share/valdrix/samples for bin/), so that it holds for any prefix.
    for (const QString& candidate :
         {program.filePath(QStringLiteral("samples")),
          program.filePath(QStringLiteral(VALDRIX_SAMPLES_FROM_PROGRAM))}) {
        const QFileInfo folder(candidate);
        if (folder.isDir())
            return folder.canonicalFilePath();
    }
    return {};
}

QString samplesFolder() {
    return samplesFolder(QCoreApplication::applicationDirPath());
}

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
    else if (const QString samples = samplesFolder(); !samples.isEmpty())
        dialog->setDirectory(samples);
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
