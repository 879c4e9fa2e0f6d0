// The configuration editor against the programmer simulator: Tout programs
// the image as edited, asks first when it protects the chip, edits not
// saved are asked about before the image on show goes (another file, the
// end of the program), and a file assembled again under them is reloaded or
// kept as the user answers.

#include "app/views/configwindow.h"
#include "session/filewatch.h"
#include "simfixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace valdrix::test {
namespace {

using Answer = session::ChipSession::EditsAnswer;

class ConfigEditTest : public ProgrammerTest {
protected:
    // Picks `value` for `field` (gpasm's names) in Voir > Configuration.
    void choose(const char* field, const char* value) {
        window.onConfigEditor();
        app::ConfigWindow* editor = window.configWindow();
        ASSERT_NE(editor, nullptr);
        const chip::ConfigField* named = chip::fieldNamed(field);
        const chip::FieldSetting* setting = chip::settingNamed(*named, value);
        QComboBox* box = editor->fieldBoxes()[std::size_t(named - chip::configFields().data())];
        const auto index = int(setting - named->settings.data());
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QString config1() { return window.tables().config.word(chip::kConfig1Address); }

    // A copy of a fixture in the test's folder, which may then change.
    QString copyOf(const char* fixtureName, const QString& name) {
        QFile source(fixture(fixtureName));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        return writeFile(name, source.readAll());
    }
};

// blink.hex: CONFIG1 3F30 (no protection). HS makes it 3F22; CP on, 1F22.
TEST_F(ConfigEditTest, ToutProgramsTheEditsAndAsksBeforeProtecting) {
    open(fixture("blink.hex"));
    choose("FOSC", "HS");
    ASSERT_EQ(config1(), "3F22");
    window.onProgram();
    EXPECT_TRUE(protectionAsked.empty()) << "nothing protected, nothing asked";
    EXPECT_EQ(sim.configMemory()[7], 0x3F22);
    EXPECT_EQ(window.headingLabel->text(), "Fichier blink.hex (modifié)")
        << "programmed, not saved";

    choose("CP", "ON");
    programProtection = false;
    sim.clearRecord();
    recorder.messages.clear();
    window.onProgram();
    ASSERT_EQ(protectionAsked.size(), 1u);
    EXPECT_EQ(protectionAsked[0],
              "L'image protège la mémoire programme (CP) : une fois programmé, le circuit ne "
              "pourra plus être relu ni vérifié ; seul un effacement lève la protection.");
    EXPECT_EQ(letters(), "") << "declined: nothing sent";
    EXPECT_EQ(recorder.messages, std::vector<Message>{});

    programProtection = true;
    window.onProgram();
    EXPECT_EQ(protectionAsked.size(), 2u);
    EXPECT_EQ(sim.configMemory()[7], 0x1F22);
}

// The editor is read-only while a command talks to the programmer (the
// command reads the tables as it writes the chip), and editable after it.
TEST_F(ConfigEditTest, TheEditorIsReadOnlyWhileTheProgrammerWorks) {
    open(fixture("blink.hex"));
    window.onConfigEditor();
    ASSERT_NE(window.configWindow(), nullptr);
    ASSERT_TRUE(window.configWindow()->isEditable());
    std::optional<bool> editableDuring;
    QTimer::singleShot(0, &window, [&] { editableDuring = window.configWindow()->isEditable(); });
    window.onErase();
    EXPECT_EQ(editableDuring, false);
    EXPECT_TRUE(window.configWindow()->isEditable());
}

// Each way the image on show goes, with each answer: Enregistrer saves the
// edits then goes on, Ignorer goes on without them, Annuler keeps them and
// the image, and does nothing else.
TEST_F(ConfigEditTest, EditsNotSavedAreAskedAboutFirst) {
    enum class Goes { Open, Quit };
    const std::pair<Goes, const char*> ways[] = {{Goes::Open, "open"}, {Goes::Quit, "quit"}};
    int n = 0;
    for (const auto& [goes, what] : ways) {
        for (const Answer answer : {Answer::Save, Answer::Discard, Answer::Cancel}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(int(answer)));
            window.show();
            const QString path = copyOf("blink.hex", QStringLiteral("image%1.hex").arg(n));
            editsAnswer = Answer::Discard;
            open(path);
            choose("WDTE", "ON"); // 3F30 -> 3F34
            const QString saved = folder.filePath(QStringLiteral("saved%1.hex").arg(n++));
            window.setSaveChooser(
                [saved](QWidget*, const QString&) { return std::optional(saved); });
            editsAsked = 0;
            editsAnswer = answer;
            if (goes == Goes::Open)
                open(fixture("settings.hex"));
            else
                window.close();
            EXPECT_EQ(editsAsked, 1);
            EXPECT_EQ(QFileInfo::exists(saved), answer == Answer::Save);
            if (answer == Answer::Save) {
                image::ChipImage written;
                written.blank();
                image::loadHexFile(saved, written);
                EXPECT_EQ(written.config.word(chip::kConfig1Address), 0x3F34);
            }
            const bool wentOn = answer != Answer::Cancel;
            if (goes == Goes::Quit) {
                EXPECT_EQ(window.isVisible(), !wentOn);
                continue;
            }
            EXPECT_EQ(config1(), wentOn ? "04CE" : "3F34");
            EXPECT_EQ(window.headingLabel->text().endsWith(" (modifié)"), !wentOn)
                << window.headingLabel->text().toStdString();
        }
    }
    // Nothing changed since the file was read: nothing to ask.
    window.show();
    editsAnswer = Answer::Discard; // the edits the last Annuler kept
    open(fixture("blink.hex"));
    editsAsked = 0;
    open(fixture("settings.hex"));
    window.close();
    EXPECT_EQ(editsAsked, 0);
}

// The file on show assembled again under edits (its reload told by the
// watch, or Tout reading it first): Recharger programs the new build,
// Garder les modifications the image as edited, Annuler nothing; Enregistrer
// is never offered, so nothing is written over the new build.
TEST_F(ConfigEditTest, AFileRebuiltUnderEditsIsReloadedOrKeptBeforeTout) {
    using Changed = session::ChipSession::ChangedFileAnswer;
    enum class Goes { Reload, Tout };
    const std::pair<Goes, const char*> ways[] = {{Goes::Reload, "reload"}, {Goes::Tout, "tout"}};
    int n = 0;
    for (const auto& [goes, what] : ways) {
        for (const Changed answer : {Changed::Reload, Changed::KeepEdits, Changed::Cancel}) {
            if (goes == Goes::Reload && answer == Changed::Cancel)
                continue; // no command waits on it: Annuler is not offered
            SCOPED_TRACE(std::string(what) + " " + std::to_string(int(answer)));
            const QString name = QStringLiteral("rebuilt%1.hex").arg(n++);
            const QString path = copyOf("blink.hex", name);
            editsAnswer = Answer::Discard;
            open(path);
            choose("WDTE", "ON"); // 3F30 -> 3F34
            editsAsked = 0;
            changedFileAsked.clear();
            changedFileAnswer = answer;
            sim.clearRecord();
            copyOf("settings.hex", name);
            if (goes == Goes::Tout)
                window.onProgram();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !changedFileAsked.empty(); }, 20000));
            // Told once, though the watch saw the change again while Tout ran.
            QTest::qWait(4 * session::FileChangeWatcher::kSettleMs);
            EXPECT_EQ(changedFileAsked.size(), 1u);
            EXPECT_EQ(editsAsked, 0);
            const bool reloaded = answer == Changed::Reload;
            EXPECT_EQ(config1(), reloaded ? "04CE" : "3F34");
            EXPECT_EQ(window.headingLabel->text().endsWith(" (modifié)"), !reloaded)
                << window.headingLabel->text().toStdString();
            if (goes == Goes::Tout) {
                EXPECT_EQ(letters().empty(), answer == Changed::Cancel) << letters();
                if (answer != Changed::Cancel) {
                    EXPECT_EQ(sim.configMemory()[7], reloaded ? 0x04CE : 0x3F34);
                }
            }
            image::ChipImage onDisk;
            onDisk.blank();
            image::loadHexFile(path, onDisk);
            EXPECT_EQ(onDisk.config.word(chip::kConfig1Address), 0x04CE) << "the new build stays";
        }
    }
}

} // namespace
} // namespace valdrix::test
