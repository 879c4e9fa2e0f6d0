#include "app/savedialog.h"

#include "app/opendialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace valdrix::app {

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
    bool replaceConfirmed(const QFileInfo& file) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you "
                                                                   "want to replace it?")
                            .arg(file.fileName()),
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
