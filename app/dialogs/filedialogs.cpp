#include "app/dialogs/filedialogs.h"

#include "app/dialogs/languageformats.h"

#include "common/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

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

std::unique_ptr<QFileDialog> createHexFileDialog(QWidget* parent, const QString& previous,
                                                 bool forSaving) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    setUpHexFileDialog(*dialog, previous, forSaving);
    return dialog;
}

namespace {

// Qt's dialog opens with the columns of its detail view narrower than their
// headings ("Date de modification" cut short): each column gets the width
// of its heading at least, and the dialog the room for them beside its
// side panel.
void widenDetailColumns(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView* header = details->header();
    int columnsWidth = 0;
    for (int section = 0; section < header->count(); ++section) {
        const int before = header->sectionSize(section);
        if (!header->isSectionHidden(section))
            details->resizeColumnToContents(section); // what it lists, and its heading
        header->resizeSection(section, std::max({before, header->sectionSize(section),
                                                 header->sectionSizeHint(section)}));
        columnsWidth += header->sectionSize(section);
    }
    constexpr int kSidePanelAndMargins = 260;
    dialog.resize(dialog.size().expandedTo(QSize(columnsWidth + kSidePanelAndMargins, 440)));
}

// The folder's entries come from a thread of the dialog's model, and reach
// the view in batches, sorted afterwards: whenever rows come or are sorted
// again, the columns are widened (once per turn of the event loop) to what
// they list (a long name, a date in full), not only to their headings.
void widenDetailColumnsOnEachFolder(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details || !details->model())
        return;
    auto* due = new QTimer(&dialog);
    due->setSingleShot(true);
    due->setInterval(0);
    QObject::connect(due, &QTimer::timeout, &dialog, [&dialog] { widenDetailColumns(dialog); });
    const QAbstractItemModel* listed = details->model();
    const auto widenSoon = [due] { due->start(); };
    QObject::connect(listed, &QAbstractItemModel::rowsInserted, due, widenSoon);
    QObject::connect(listed, &QAbstractItemModel::layoutChanged, due, widenSoon);
    QObject::connect(listed, &QAbstractItemModel::modelReset, due, widenSoon);
    QObject::connect(listed, &QAbstractItemModel::dataChanged, due, widenSoon);
}

} // namespace

void setUpHexFileDialog(QFileDialog& dialog, const QString& previous, bool forSaving) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name typed for a file that is not there is a slip, not a file to
    // open: the open dialog says so and stays open.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    // Qt's dialog matches the pattern without regard to letter case
    // (its model filter has no QDir::CaseSensitive), so FOO.HEX is listed.
    dialog.setNameFilters(
        {QCoreApplication::translate("valdrix::app", kHexFilter),
         QCoreApplication::translate("valdrix::app", "Fichiers Intel HEX (*.hex *.ihex)"),
         QCoreApplication::translate("valdrix::app", "Tous les fichiers (*)")});
    dialog.setProxyModel(new LanguageFormats(&dialog)); // sizes and dates in its language
    widenDetailColumns(dialog);
    widenDetailColumnsOnEachFolder(dialog);
    if (!previous.isEmpty())
        dialog.selectFile(previous);
    else if (const QString folder = dialogStartFolder(); !folder.isEmpty())
        dialog.setDirectory(folder);
}

std::optional<QString> runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front();
}

std::unique_ptr<QFileDialog> createOpenDialog(QWidget* parent, const QString& previous) {
    auto dialog = createHexFileDialog(parent, previous, false);
    dialog->setDefaultSuffix(QString());
    // The first time, the sample programs.
    if (previous.isEmpty() && dialogStartFolder().isEmpty())
        if (const QString samples = samplesFolder(); !samples.isEmpty())
            dialog->setDirectory(samples);
    return dialog;
}

std::optional<QString> chooseHexFile(QWidget* parent, const QString& previous) {
    return runFileDialog(*createOpenDialog(parent, previous));
}

QString outsideSamplesFolder(const QString& offered, const QString& samples) {
    const QFileInfo file(offered);
    if (offered.isEmpty() || samples.isEmpty() || file.absoluteDir().canonicalPath() != samples)
        return offered;
    return QDir::home().filePath(file.fileName());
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

namespace {

// Qt's dialog asks before an existing file is replaced in a box that takes a
// name holding "<b>" or "<br>" for markup: this one asks the same question,
// in Qt's own words and translation, as plain text.
class SaveDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        const QFileInfo file(chosen.isEmpty() ? QString() : chosen.front());
        if (file.exists() && !file.isDir() && !replaceConfirmed(file))
            return;
        setOption(DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(DontConfirmOverwrite, false);
    }

private:
    // Qt's own words, which its translation (qtbase_<code>) has: held in a
    // variable, so that the program's translations do not take them in.
    static constexpr const char* kReplaceQuestion =
        "%1 already exists.\nDo you want to replace it?";

    bool replaceConfirmed(const QFileInfo& file) {
        QMessageBox box(
            QMessageBox::Warning, windowTitle(),
            QCoreApplication::translate("QFileDialog", kReplaceQuestion).arg(file.fileName()),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

} // namespace

std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& previous) {
    auto dialog = std::make_unique<SaveDialog>(parent);
    setUpHexFileDialog(*dialog, previous, true);
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    return dialog;
}

std::optional<QString> chooseSaveFile(QWidget* parent, const QString& previous) {
    return runFileDialog(*createSaveDialog(parent, previous));
}

} // namespace valdrix::app
