// The open-file dialog of Fichier > Ouvrir, on a real folder.

#include "app/opendialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

class OpenDialogTest : public ::testing::Test {
protected:
    OpenDialogTest() {
        for (const char* name : {"FOO.HEX", "bar.hex", "Mixed.Hex", "baz.txt", "hex"}) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // The names the dialog lists in the folder of `previous`.
    static QStringList listed(QFileDialog& dialog, const QString& folderPath) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog.show();
        // The model reads the folder on a thread of its own.
        if (loaded.isEmpty()) {
            EXPECT_TRUE(loaded.wait());
        }
        QCoreApplication::processEvents();
        const QModelIndex root = model->index(folderPath);
        QStringList names;
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    QTemporaryDir folder;
};

TEST_F(OpenDialogTest, ListsHexFilesInAnyLetterCaseOnly) {
    const auto dialog = app::createOpenDialog(nullptr, folder.filePath("bar.hex"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{"hex files (*.hex)"});
    EXPECT_EQ(listed(*dialog, folder.path()), (QStringList{"bar.hex", "FOO.HEX", "Mixed.Hex"}));
}

TEST_F(OpenDialogTest, StartsFromThePreviousFileAndTakesAMissingOneAsTyped) {
    const QString missing = folder.filePath("later.hex");
    const auto dialog = app::createOpenDialog(nullptr, missing);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    dialog->open();
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    static_cast<QDialog*>(dialog.get())->accept(); // as the Open button does
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{missing});
}

} // namespace
} // namespace valdrix::test
