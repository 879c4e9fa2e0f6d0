// The open-file dialog of Fichier > Ouvrir, on a real folder.

#include "app/dialogs/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{"hex files (*.hex)", "Fichiers Intel HEX (*.hex *.ihex)",
                           "Tous les fichiers (*)"}));
    EXPECT_EQ(listed(*dialog, folder.path()), (QStringList{"bar.hex", "FOO.HEX", "Mixed.Hex"}));
}

// At its default size the detail view shows every heading whole.
TEST_F(OpenDialogTest, DetailColumnsAsWideAsTheirHeadings) {
    const auto dialog = app::createOpenDialog(nullptr, folder.filePath("bar.hex"));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* details = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    const QHeaderView* header = details->header();
    for (int section = 0; section < header->count(); ++section) {
        if (!header->isSectionHidden(section)) {
            EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section)) << section;
        }
    }
    EXPECT_LE(header->length(), details->viewport()->width());
}

// Once the folder is read, each column is as wide as what it lists too: a
// long file name is seen whole.
TEST_F(OpenDialogTest, DetailColumnsAsWideAsTheirContents) {
    const QString longName = QStringLiteral("programme-de-clignotement-de-la-carte-rouge.hex");
    QFile file(folder.filePath(longName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto dialog = app::createOpenDialog(nullptr, folder.filePath("bar.hex"));
    dialog->setViewMode(QFileDialog::Detail);
    EXPECT_TRUE(listed(*dialog, folder.path()).contains(longName));
    auto* details = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    const int nameWidth = details->fontMetrics().horizontalAdvance(longName);
    EXPECT_TRUE(QTest::qWaitFor([&] { return details->columnWidth(0) > nameWidth; }))
        << details->columnWidth(0) << " for " << nameWidth;
}

// A name typed for a file that is not there (the previous one, gone since)
// is refused in the dialog, which stays open; an existing one is taken.
TEST_F(OpenDialogTest, StartsFromThePreviousFileAndTakesExistingFilesOnly) {
    const QString missing = folder.filePath("later.hex");
    const auto dialog = app::createOpenDialog(nullptr, missing);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog->isSizeGripEnabled());
    dialog->open();
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    QString told;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    static_cast<QDialog*>(dialog.get())->accept(); // as the Open button does
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(told.contains("later.hex")) << told.toStdString();

    dialog->selectFile(folder.filePath("bar.hex"));
    static_cast<QDialog*>(dialog.get())->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.filePath("bar.hex")});
}

// Where the dialog starts when nothing was chosen before: the samples beside
// a program in its build tree, else those of an installed program.
TEST(SamplesFolder, IsBesideTheBuiltProgramElseUnderTheInstallationPrefix) {
    QTemporaryDir root;
    QDir tree(root.path());
    ASSERT_TRUE(tree.mkpath("build/app/samples"));
    ASSERT_TRUE(tree.mkpath("prefix/bin"));
    ASSERT_TRUE(tree.mkpath("prefix/bin/" VALDRIX_TEST_SAMPLES_FROM_PROGRAM));
    ASSERT_TRUE(tree.mkpath("elsewhere/bin"));
    const auto canonical = [&](const char* path) {
        return QFileInfo(tree.filePath(path)).canonicalFilePath();
    };

    EXPECT_EQ(app::samplesFolder(tree.filePath("build/app")), canonical("build/app/samples"));
    EXPECT_EQ(app::samplesFolder(tree.filePath("prefix/bin")),
              canonical("prefix/bin/" VALDRIX_TEST_SAMPLES_FROM_PROGRAM));
    EXPECT_TRUE(app::samplesFolder(tree.filePath("elsewhere/bin")).isEmpty());
    // A file of that name is no folder to start in.
    QFile plain(tree.filePath("elsewhere/bin/samples"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_TRUE(app::samplesFolder(tree.filePath("elsewhere/bin")).isEmpty());
}

// A read-back named beside a sample would go to a folder an installed
// package keeps read-only: it is offered in the home folder.
TEST(SaveFolder, NeverTheSamplesFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("samples"));
    const QString samples = QFileInfo(root.filePath("samples")).canonicalFilePath();
    EXPECT_EQ(app::outsideSamplesFolder(samples + "/lecture.hex", samples),
              QDir::home().filePath("lecture.hex"));
    EXPECT_EQ(app::outsideSamplesFolder(root.filePath("lecture.hex"), samples),
              root.filePath("lecture.hex"));
    EXPECT_EQ(app::outsideSamplesFolder(QString(), samples), QString());
}

} // namespace
} // namespace valdrix::test
