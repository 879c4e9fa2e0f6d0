// Fichier > Enregistrer sous: the dialog, and the saved file from the main
// window.

#include "appfixture.h"

#include "app/desktop/startup.h"
#include "app/dialogs/filedialogs.h"
#include "image/hexloader.h"
#include "image/hexwriter.h"
#include "tests/image/imagediff.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

namespace valdrix::test {
namespace {

using app::MessageKind;

const QString kBlink = QStringLiteral(VALDRIX_FIXTURES "/blink.hex");

class SaveTest : public MainWindowTest {
protected:
    // Fichier > Enregistrer sous, answering the dialog with `path`; the
    // file it was offered goes to `offered`.
    void saveAs(const QString& path) {
        window.setSaveChooser([this, path](QWidget*, const QString& previous) {
            offered << previous;
            return std::optional(path);
        });
        window.onSaveAs();
    }

    QStringList offered;
};

TEST_F(SaveTest, NothingToSaveBeforeAFileOrARead) {
    saveAs(folder.filePath("never.hex"));
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("never.hex")));
}

TEST_F(SaveTest, SavesTheImageOnShowAndOffersTheLastFile) {
    open(kBlink);
    const QString path = folder.filePath("copie.hex");
    saveAs(path);
    EXPECT_TRUE(recorder.messages.empty());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), image::hexText(window.chipSession().image()));
    saveAs(folder.filePath("encore.hex"));
    EXPECT_EQ(offered, QStringList({kBlink, path}));

    // Reopened, the saved file shows the same tables.
    const auto before = image::test::changedCells(window.tables());
    open(path);
    EXPECT_EQ(image::test::changedCells(window.tables()), before);
    EXPECT_TRUE(recorder.messages.empty());
}

// A file refused at a line leaves the lines before it in the tables: saved,
// they would reopen as a whole program.
TEST_F(SaveTest, ARefusedFileIsNotSavedAndTheMessageSaysWhy) {
    const std::pair<QString, QString> cases[] = {
        {writeFile("bad.hex", ":100000008A0100308A0008000000000000000000A3\r\n:zz\r\n"), "bad.hex"},
        {writeFile("bad2.hex", ":100000008A0100308A0008000000000000000000A3\r\n:0100\r\n"),
         "bad2.hex"},
    };
    const QString saved = folder.filePath("partie.hex");
    for (const auto& [path, name] : cases) {
        open(path);
        ASSERT_FALSE(window.isProgrammable()) << path.toStdString();
        recorder.messages.clear();
        saveAs(saved);
        EXPECT_EQ(recorder.messages,
                  std::vector{warning("Le fichier " + name +
                                      " a été refusé : les tableaux n'en montrent qu'une partie, "
                                      "qui n'est pas enregistrée.")});
        EXPECT_TRUE(offered.isEmpty());
        EXPECT_FALSE(QFile::exists(saved));
    }
    // Once a good file is opened, the save works again.
    open(kBlink);
    saveAs(saved);
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(SaveTest, AFailedSaveIsShownByTheErrorHandler) {
    open(kBlink);
    saveAs(folder.path());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].text,
              "Impossible d'enregistrer " + folder.path() + " : c'est un dossier.");
    // The window goes on: the next save works, its dialog offering the
    // choice that failed, to be corrected.
    saveAs(folder.filePath("ok.hex"));
    EXPECT_TRUE(QFile::exists(folder.filePath("ok.hex")));
    EXPECT_EQ(offered, QStringList({kBlink, folder.path()}));
}

// Qt's dialog itself, in French as the program runs it.
class SaveDialogTest : public ::testing::Test {
protected:
    SaveDialogTest() { app::installQtFrench(french); }
    ~SaveDialogTest() override { QCoreApplication::removeTranslator(&french); }

    QTranslator french;
    QTemporaryDir folder;
};

TEST_F(SaveDialogTest, AddsTheSuffixAndFiltersHexFiles) {
    const auto dialog = app::createSaveDialog(nullptr, folder.filePath("image.hex"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile); // a new name, of course
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{"hex files (*.hex)", "Fichiers Intel HEX (*.hex *.ihex)",
                           "Tous les fichiers (*)"}));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->open();
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "image.hex");
    name->setText("lecture");
    EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.filePath("lecture.hex")});
    name->setText("lecture.bin");
    EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.filePath("lecture.bin")});
}

// The question names the file as it is: a name that looks like markup is
// not taken for it.
TEST_F(SaveDialogTest, AsksBeforeReplacingAFile) {
    for (const QString& name : {QStringLiteral("ancien.hex"), QStringLiteral("x<b>y<br>z.hex")}) {
        const QString existing = folder.filePath(name);
        {
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const auto dialog = app::createSaveDialog(nullptr, existing);
        dialog->open();
        QString question;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            format = box->textFormat();
            box->button(QMessageBox::No)->click();
        });
        static_cast<QDialog*>(dialog.get())->accept(); // as the Save button does
        EXPECT_TRUE(question.contains("existe déjà")) << question.toStdString();
        EXPECT_TRUE(question.contains(name)) << question.toStdString();
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_NE(dialog->result(), QDialog::Accepted);

        // Yes replaces it, asked once.
        int asked = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ++asked;
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog.get())->accept();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->selectedFiles(), QStringList{existing});
    }
}

} // namespace
} // namespace valdrix::test
