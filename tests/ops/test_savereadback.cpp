// Fichier > Enregistrer sous… after Programmer > Lire: the folder offered,
// and the image on show once saved.

#include "simfixture.h"

#include <QDir>

namespace valdrix::test {
namespace {

class SaveReadBackTest : public ProgrammerTest {
protected:
    void saveAs(const QString& path) {
        window.setSaveChooser([this, path](QWidget*, const QString& previous) {
            offered << previous;
            return std::optional(path);
        });
        window.onSaveAs();
    }

    QStringList offered;
};

TEST_F(SaveReadBackTest, TheSavedReadBackIsTheFileOnShow) {
    open(fixture("blink.hex"));
    window.onProgram();
    window.onRead();
    ASSERT_EQ(window.headingLabel->text(), "RESULTAT DE LA LECTURE");
    recorder.messages.clear();

    const QString saved = folder.filePath("puce.hex");
    saveAs(saved);
    EXPECT_TRUE(recorder.messages.empty());
    // Never the file opened (a program), but a name in the folder of the
    // file opened, which can be written to.
    EXPECT_EQ(offered, QStringList{QDir(QStringLiteral(VALDRIX_FIXTURES)).filePath("lecture.hex")});
    EXPECT_EQ(window.headingLabel->text(), "Fichier puce.hex");
    EXPECT_EQ(window.fileName(), saved);
    EXPECT_EQ(window.chipSession().held(), session::ChipSession::Held::File);
    EXPECT_TRUE(window.isProgrammable());

    // It is watched as a file opened is.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":020000000A00F4\n:00000001FF\n");
    file.close();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return window.headingLabel->text().startsWith("Fichier puce.hex (rechargé à"); },
        20000));
    EXPECT_EQ(window.tables().prog.cell(1, 0), "000A");

    // A read-back saved, not a program opened: the next read-back may go
    // over it.
    window.onRead();
    offered.clear();
    saveAs(folder.filePath("autre.hex"));
    EXPECT_EQ(offered, QStringList{saved});
}

} // namespace
} // namespace valdrix::test
