#pragma once

// The main window: owns the chip image, the link to the programmer and the
// program's few variables, and runs every menu command.

#include "app/opendialog.h"
#include "app/widgetstatusview.h"
#include "image/hexloader.h"
#include "image/imagetables.h"
#include "link/programmer.h"
#include "link/seriallink.h"
#include "ops/verification.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTableView;

namespace valdrix::app {

class FileChangeWatcher;
class PortMenu;
class RecentFilesMenu;
class ConfigWindow;
class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Creation handler: no file chosen yet, port COM1.
    void FormCreate();

    // Blanks the image, shows the program-memory view with its headings and,
    // unless `skipfile`, loads the HEX file `name` (which may throw) and
    // returns what the loader saw.
    image::HexLoadReport draw(bool skipfile, const QString& name);

    // Runs one menu command: an error that ends it is shown by the top-level
    // error handler and goes no further. While a command that talks to the
    // programmer runs, the commands that would disturb it are disabled. A
    // close request made meanwhile closes the window when the command returns.
    void runCommand(const std::function<void()>& command, bool talksToProgrammer);

    bool isFileOpen() const { return fileopen; }
    QString fileName() const { return filename; }
    QString portName() const { return portname; }
    // The serial device; before any command (main() uses it for --port).
    void setPortName(const QString& name);
    // Records the wire in `trace` (--trace); it outlives the window.
    void setTrace(link::WireTrace* trace) { comport.setTrace(trace); }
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
    // The about box, which the application owns.
    void setAboutBox(TForm2* aboutBox);
    // Or the application creates it when Aide > A propos is first chosen,
    // so that the window's start does not wait for it.
    void setAboutBoxMaker(std::function<TForm2*()> make);

    image::ImageTables& tables() { return tables_; }
    // A menu command is running (it may be pumping events in a wait).
    bool isCommandRunning() const { return commandDepth_ > 0; }
    link::SerialLink& serialLink() { return comport; }
    // Voir > Configuration's window, once it has been opened.
    ConfigWindow* configWindow() const { return configWindow_; }

    // Widgets and menu, with the names of the form designer.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QTableView* tableauprog;
    QTableView* tableauconfig;
    QTableView* tableaudata;
    QProgressBar* ProgressBar1;

    QMenu* Fichier1;
    QAction* Ouvrir1;
    RecentFilesMenu* Fichiersrecents1;
    QAction* Quitter1;
    QAction* Enregistrersous1;
    QMenu* Programmer1;
    QAction* Tout1;
    QAction* Effacer1;
    QAction* Lire1;
    PortMenu* Port1;
    QAction* Verifier1;
    QAction* Verifierapres1; // checkable: "Tout" goes on to "Vérifier"
    // checkable: "Tout" programs an image with code protection without it,
    // verifies it, then programs it with the protection
    QAction* Verifieravant1;
    QMenu* Voir1;
    QAction* IDlocations1;
    QAction* Data2;
    QAction* Programme2;
    QAction* Configuration1;
    QMenu* Aide1;
    QAction* Apropos2;

public slots:
    void Ouvrir1Click();
    void Quitter1Click();
    void Enregistrersous1Click();
    void Tout1Click();
    void Effacer1Click();
    void Lire1Click();
    void Verifier1Click();
    void Verifierapres1Click(bool checked);
    void Verifieravant1Click(bool checked);
    void IDlocations1Click();
    void Data2Click();
    void Programme2Click();
    void Configuration1Click();
    void Apropos2Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class ProgrammerBusy;

    void createWidgets();
    void createMenu();
    QAction* addCommand(QMenu* menu, const QString& text, void (TForm1::*handler)());
    QTableView* createTable(image::ImageTable& model, const QRect& geometry);
    void showView(QTableView* table, const QString& caption, const QRect& place);
    bool anyTableShown() const;
    void setReadBackShown(bool readBack);
    QString nameToOffer() const;
    // Why the image on show must not be saved (a refused file, a read that
    // did not finish); nothing when it may be.
    std::optional<QString> whyNotSavable() const;

    // Label1: `heading_`, and in the EEPROM view of a read-back a line that
    // says the EEPROM was not read (not while a programmer command runs:
    // its status shows below).
    void setHeading(const QString& heading);
    void showHeading();
    // Loads the file on show with `load` (which blanked the tables or has
    // them blanked): Label1 then says `heading`; when it throws, the label
    // says that the file was refused and the error names it.
    image::HexLoadReport loadFileOnShow(const QString& heading,
                                        const std::function<image::HexLoadReport()>& load);
    // Tout and Vérifier take what the file holds now: a change on disk not
    // read yet (waiting to settle, or seen during a command) is read first.
    void reloadIfChangedOnDisk();
    void endReadBack(bool complete, int blocksRead);
    // Verifies the chip against the tables and tells the outcome, then what
    // the device ID says of the chip.
    void verifyAndReport();
    QAction* addOption(const QString& text, bool checked, void (TForm1::*handler)(bool));
    void warnAboutDevice(std::uint16_t deviceId);

    // Shortcuts, F10, the dropped files and the reload of a changed file.
    void setUpDesktopHabits();
    // The part of Fichier > Ouvrir after the file was chosen.
    void loadChosenFile(const QString& path);
    // The file on show changed on disk: it is read again now, or when the
    // running command ends.
    void fileChangedOnDisk();
    void reloadChangedFile();
    void watchFileOnShow();
    void stopWatchingFile();

    // Program-wide state.
    bool fileopen = false;
    QString filename;
    QString portname;

    image::ImageTables tables_;
    link::SerialLink comport;
    link::Programmer programmer{comport};
    WidgetStatusView statusView{nullptr, nullptr, nullptr};
    FileChooser chooseFile_;
    FileChooser chooseSaveFile_;
    QString savedname_;          // the file last saved to, offered by the next save
    bool savedReadBack_ = false; // and it was saved from a read-back
    QPointer<TForm2> Form2;
    std::function<TForm2*()> makeAboutBox_;
    ConfigWindow* configWindow_ = nullptr; // made the first time it is asked for
    bool readBackShown_ = false;           // the image on show was read from the chip
    // What the load of the image on show saw; a complete read-back counts
    // as a load of every word. "Tout" refuses an image that gave nothing to
    // program.
    image::HexLoadReport loadReport_;

    // What the tables hold, for Label1 and for Enregistrer sous.
    enum class Held { Nothing, File, RefusedFile, ReadBack, IncompleteReadBack };
    Held held_ = Held::Nothing;
    int blocksRead_ = 0; // of the last read-back
    QString heading_;    // Label1's text for what the tables hold

    FileChangeWatcher* fileWatch_ = nullptr;
    bool reloadPending_ = false;

    int commandDepth_ = 0;
    int programmerCommands_ = 0;
    bool ending_ = false;
};

} // namespace valdrix::app
