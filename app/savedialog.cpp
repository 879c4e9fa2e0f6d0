#include "app/savedialog.h"

#include "app/opendialog.h"

#include <QFileDialog>

namespace valdrix::app {

std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& previous) {
    auto dialog = createHexFileDialog(parent, previous, true);
    dialog->setDefaultSuffix(QStringLiteral("hex"));
    return dialog;
}

std::optional<QString> chooseSaveFile(QWidget* parent, const QString& previous) {
    return runFileDialog(*createSaveDialog(parent, previous));
}

} // namespace valdrix::app
