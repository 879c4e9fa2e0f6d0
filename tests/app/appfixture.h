#pragma once

// The main window as the user gets it, with the message boxes recorded
// instead of shown.

#include "app/dialogs/messages.h"
#include "app/window/mainwindow.h"
#include "tests/support/settingssandbox.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace valdrix::test {

struct Message {
    app::MessageKind kind;
    QString text;
    QString caption;
    bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& message, std::ostream* out) {
    *out << int(message.kind) << " \"" << message.text.toStdString() << "\" / \""
         << message.caption.toStdString() << "\"";
}

class MessageRecorder {
public:
    MessageRecorder() {
        previous_ =
            app::setMessageHook([this](app::MessageKind kind, QString text, QString caption) {
                messages.push_back({kind, std::move(text), std::move(caption)});
            });
    }
    ~MessageRecorder() { app::setMessageHook(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;

private:
    app::MessageHook previous_;
};

inline Message warning(const QString& text) {
    return {app::MessageKind::Warning, text, QStringLiteral("Avertissement")};
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        QApplication::setQuitOnLastWindowClosed(false);
        // The questions are answered here, and counted.
        window.setEditsQuestion([this](QWidget*) {
            ++editsAsked;
            return editsAnswer;
        });
        window.setProtectionQuestion([this](QWidget*, const QString& text) {
            protectionAsked.push_back(text);
            return programProtection;
        });
        window.setChangedFileQuestion([this](QWidget*, const QString& path, bool canCancel) {
            changedFileAsked.push_back({path, canCancel});
            return changedFileAnswer;
        });
        window.setOverwriteQuestion([this](QWidget*, const QString& path) {
            overwriteAsked.push_back(path);
            return overwriteChanged;
        });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A file in the test's own folder.
    QString writeFile(const QString& name, const QByteArray& contents) {
        return writeFileIn(folder, name, contents);
    }

    // Fichier > Ouvrir, answering the dialog with `path`.
    void open(const QString& path) {
        window.setFileChooser([path](QWidget*, const QString&) { return std::optional(path); });
        window.onOpen();
    }

    // How the questions of the window are answered.
    session::ChipSession::EditsAnswer editsAnswer = session::ChipSession::EditsAnswer::Cancel;
    int editsAsked = 0;
    bool programProtection = true;
    std::vector<QString> protectionAsked;
    session::ChipSession::ChangedFileAnswer changedFileAnswer =
        session::ChipSession::ChangedFileAnswer::KeepEdits;
    std::vector<std::pair<QString, bool>> changedFileAsked; // the file, and whether Annuler was
    bool overwriteChanged = false;
    std::vector<QString> overwriteAsked;

    SettingsSandbox settingsSandbox; // each test starts with no settings
    QTemporaryDir folder;
    MessageRecorder recorder;
    app::MainWindow window;
};

} // namespace valdrix::test
