#pragma once

// The main window: shows the chip session (session/chipsession.h), the
// image and the link it owns, and runs every menu command through it.
//
// One class, its parts a file each in app/window/: mainwindow.cpp (making
// the window, running the commands, the chip commands' handlers),
// windowmenus.cpp (the menus from session/commandtable.h), windowviews.cpp
// (the three image views, Désassemblage, Différences), windowquestions.cpp
// (the questions and file dialogs, which tests answer), windowabout.cpp,
// windowconfig.cpp (Voir > Configuration), windowgoto.cpp (Voir > Aller à
// l'adresse…), windowdesktop.cpp (desktop habits) and windowmessages.cpp.

#include "app/dialogs/filedialogs.h"
#include "app/dialogs/questions.h"
#include "app/dialogs/serialdialog.h"
#include "app/menus/actionneeds.h"
#include "app/views/areatablemodel.h"
#include "app/views/statusfields.h"
#include "app/views/widgetstatusview.h"
#include "link/seriallink.h"
#include "session/chipsession.h"
#include "session/commandtable.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QTableView;

namespace valdrix::app {

class PortMenu;
class RecentFilesMenu;
class ConfigWindow;
class DifferencesDisplay;
class AboutBox;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Creation handler: no file chosen yet, port COM1.
    void setStartState();

    // The tables are about to take a new image: the program-memory view is
    // shown with its headings.
    void draw();

    // Runs one menu command: an error that ends it is shown by the top-level
    // error handler and goes no further. While a command that talks to the
    // programmer runs, the commands that would disturb it are disabled. A
    // close request made meanwhile closes the window when the command returns.
    void runCommand(const std::function<void()>& command, bool talksToProgrammer);

    session::ChipSession& chipSession() { return session_; }
    bool isProgrammable() const { return session_.isProgrammable(); }
    QString fileName() const { return session_.fileName(); }
    QString portName() const { return session_.portName(); }
    // The serial device; before any command (main() uses it for --port).
    void setPortName(const QString& name) {
        session_.setPortName(name);
        showPortAndImage();
    }
    // Records the wire in `trace` (--trace); it outlives the window.
    void setTrace(link::WireTrace* trace);
    // The port, settle time, trace and open note at once (main() gives the
    // command line's).
    link::LinkSettings linkSettings() const { return session_.linkSettings(); }
    void setLinkSettings(const link::LinkSettings& settings) {
        session_.setLinkSettings(settings);
        showPortAndImage();
    }
    // Programmer > Port: closes the open port, the next command opens
    // `name`, and the choice is kept for the next run.
    void choosePort(const QString& name);

    // Opens `path` exactly as Fichier > Ouvrir does once a file is chosen
    // (a dropped file, a recent file).
    void openFile(const QString& path);
    // Fichier > Fichiers récents: a file that has vanished is taken out of
    // the list, with a warning.
    void openRecentFile(const QString& path);

    // The file chooser of Fichier > Ouvrir (tests inject a path or a
    // cancel); an empty chooser restores the dialog.
    void setFileChooser(FileChooser chooser);
    // The same for Fichier > Enregistrer sous.
    void setSaveChooser(FileChooser chooser);
    // The question on edits not saved, and the one before programming a
    // protection (tests answer them); an empty one restores the box.
    void setEditsQuestion(EditsQuestion question);
    void setProtectionQuestion(ProtectionQuestion question);
    // The question on edits not saved when the file on show changed on
    // disk, and the one before a save writes over that changed file.
    void setChangedFileQuestion(ChangedFileQuestion question);
    void setOverwriteQuestion(OverwriteQuestion question);
    // The question when the window is closed during a programmer command.
    void setStopQuestion(StopQuestion question);
    // The question of Voir > Aller à l'adresse… (tests answer it).
    using AddressAsker = std::function<std::optional<QString>(QWidget* parent)>;
    void setAddressAsker(AddressAsker asker);
    // Programmer > Numéro de série…'s dialog, and the file dialog of
    // Programmer > Journal des circuits… (tests answer them).
    using SerialAsker =
        std::function<std::optional<SerialChoice>(QWidget* parent, const SerialChoice& current)>;
    void setSerialAsker(SerialAsker asker);
    using LogChooser = std::function<std::optional<QString>(QWidget* parent)>;
    void setLogChooser(LogChooser chooser);
    // The log each programming appends its line to; empty: none.
    const QString& chipLogPath() const { return chipLogPath_; }
    // The about box, which the application owns.
    void setAboutBox(AboutBox* aboutBox);
    // Or the application creates it when Aide > A propos is first chosen,
    // so that the window's start does not wait for it.
    void setAboutBoxMaker(std::function<AboutBox*()> make);

    ImageModels& tables() { return tables_; }
    // A menu command is running (it may be pumping events in a wait).
    bool isCommandRunning() const { return session_.isCommandRunning(); }
    // The serial line under the session, for the tests of the line.
    link::SerialLink& serialLink();
    // Voir > Configuration's window, once it has been opened.
    ConfigWindow* configWindow() const { return configWindow_; }
    // The marks of the last verification's differences and Voir >
    // Différences.
    DifferencesDisplay* differencesDisplay() const { return differences_; }

    // Its widgets and menus.
    QLabel* headingLabel;
    QLabel* statusLabel;
    QLabel* addressHeading;                // "Adresse", above the row labels
    std::array<QLabel*, 8> wordHeadings{}; // "Data 1" .. "Data 8", above the words
    QTableView* programMemoryTable;
    QTableView* configTable;
    QTableView* dataTable;
    QProgressBar* progressBar;
    // The status bar's fields and its Arrêter button.
    std::unique_ptr<StatusFields> statusFields;
    // Échap and Arrêter: the programmer command running stops after the
    // frame on the wire (enabled while one runs).
    QAction* stopAction;

    QMenu* fileMenu;
    QAction* openAction;
    RecentFilesMenu* recentFilesMenu;
    QAction* quitAction;
    QAction* saveAsAction;
    QMenu* programmerMenu;
    QAction* programAction;
    QAction* eraseAction;
    QAction* readAction;
    PortMenu* portMenu;
    QAction* verifyAction;
    QAction* blankCheckAction;             // the chip read back and compared with an erased one
    QAction* verifyAfterProgrammingAction; // checkable: "Tout" goes on to "Vérifier"
    // checkable: "Tout" programs an image with code protection without it,
    // verifies it, then programs it with the protection
    QAction* verifyBeforeProtectAction;
    QAction* serialNumberAction; // Numéro de série…
    QAction* programNextAction;  // Tout again, with the next serial number
    QAction* chipLogAction;      // Journal des circuits…
    // Beside headingLabel: the next serial number, when each programming
    // writes one.
    QLabel* serialLabel = nullptr;
    QMenu* viewMenu;
    QAction* configViewAction;
    QAction* dataViewAction;
    QAction* programViewAction;
    QAction* configEditorAction;
    QAction* differencesAction;
    QAction* disassemblyAction;
    QAction* goToAddressAction; // Aller à l'adresse…
    QAction* eepromBytesAction; // the EEPROM as bytes and characters
    QMenu* helpMenu;
    QAction* aboutAction;

public slots:
    void onOpen();
    void onQuit();
    void onSaveAs();
    void onProgram();
    void onErase();
    void onRead();
    void onVerify();
    void onBlankCheck();
    void onVerifyAfterProgrammingToggled(bool checked);
    void onVerifyBeforeProtectToggled(bool checked);
    void onSerialNumber();
    void onProgramNext();
    void onChipLog();
    void onConfigView();
    void onDataView();
    void onProgramView();
    void onConfigEditor();
    void onDifferences();
    void onDisassembly();
    void onEepromBytes();
    void onGoToAddress();
    void onAbout();
    void onStop();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createWidgets();
    void createMenu();
    // The menus and their items, from session/commandtable.h.
    void addMenuItem(QMenu* menu, const session::CommandFacts& command);
    QMenu* makeSubmenu(session::Command command);
    QAction* menuItemOf(session::Command command) const;
    QAction* addCommand(QMenu* menu, const QString& text, void (MainWindow::*handler)());
    QAction* addOption(QMenu* menu, const QString& text, bool checked,
                       void (MainWindow::*handler)(bool));
    QTableView* createTable(AreaTableModel& model, const QRect& geometry);
    void showView(QTableView* table, const QString& caption, const QRect& place);
    // The Voir items of the three tables: one checked, that of the table on
    // show (none before an image).
    void markViewsAsAGroup();
    void markViewOnShow();
    // Larger than its first size, the window gives the extra height to the
    // table on show; the labels and the progress bar stay below it.
    int extraHeight() const;
    void layOutForSize();
    // Shows what a flow of the session has to tell, a box a message.
    void tell(const session::Report& report);
    // Runs the handler of a menu command (runCommand() above), which talks
    // to the programmer when its row of session/commandtable.h says so.
    void runCommand(session::Command command, const std::function<void()>& handler);
    // Runs the flow of a chip command and tells what it came to.
    void runProgrammerCommand(session::Command command,
                              const std::function<session::Report()>& flow);
    // The same for Tout and Vérifier, which take what the file holds now: a
    // change on disk not read yet is read (and its warnings told) first.
    void runOnFileAsItIsNow(session::Command command, const std::function<session::Report()>& flow);
    ops::ProgrammingOptions programmingOptions() const;

    // headingLabel: the session's heading, and in the EEPROM view of a read-back a
    // line that says the EEPROM was not read (not while a programmer command
    // runs: its status shows below).
    void showHeading();
    // A programmer command started or the last one ended.
    void programmerBusyChanged(bool busy);
    // The status bar's port and image fields, as they are now.
    void showPortAndImage();
    // A programmer command's report, in the status bar: its first message
    // and its icon; nothing for a command that was cancelled.
    void showOutcome(const session::Report& report);
    void createStatusBar();

    // Shortcuts, F10, the dropped files and the reload of a changed file.
    void setUpDesktopHabits();
    // The part of Fichier > Ouvrir after the file was chosen.
    void loadChosenFile(const QString& path);
    void reloadChangedFile();
    // Voir > Configuration's window, made and wired on first use.
    void makeConfigWindow();
    void updateConfigEditing();
    void showConfigHistory();
    // Edits not saved settled before the image on show goes: whether to go on.
    bool settleEdits();
    // The file on show changed on disk: read again, unless edits not saved
    // are kept over it. Whether the command that asked goes on.
    bool takeChangeOnDisk(bool canCancel);
    // Fichier > Enregistrer sous's dialog and question, as the session asks them.
    session::ChipSession::SaveChooser saveChooser();
    session::ChipSession::OverwriteQuestion overwriteQuestion();
    // Tout of an image that protects the chip: the user agrees first.
    bool protectionConfirmed();
    // Tout on the bench (app/window/windowbench.cpp): the serial number
    // claimed and written, the log's line appended.
    session::Report programOnBench();
    // The counter file of the file on show.
    QString counterPath() const;
    void showSerialLabel();

    std::optional<session::SerialPlan> serialPlan_;
    QString chipLogPath_;
    SerialAsker serialAsker_;
    LogChooser logChooser_;
    session::ChipSession session_;
    ImageModels tables_{session_};
    WidgetStatusView statusView{nullptr, nullptr, nullptr};
    FileChooser chooseFile_;
    FileChooser chooseSaveFile_;
    EditsQuestion askAboutEdits_;
    ProtectionQuestion askToProtect_;
    ChangedFileQuestion askAboutChangedFile_;
    OverwriteQuestion askToOverwrite_;
    StopQuestion askToStop_;
    QPointer<AboutBox> Form2;
    std::function<AboutBox*()> makeAboutBox_;
    AddressAsker askAddress_;
    QActionGroup* views_ = nullptr;
    ConfigWindow* configWindow_ = nullptr; // made the first time it is asked for
    QWidget* formArea_ = nullptr;          // the original form's widgets, centred
    DifferencesDisplay* differences_ = nullptr;
};

} // namespace valdrix::app
