#pragma once

// The chip session: the image on show (the three text tables, its only
// copy), the link to the programmer, and what both front ends need to know
// of them: where the image came from, whether it may be programmed or saved,
// the heading that says what it is, the port, the running commands. Its
// flows (open, program, erase, read back, verify, save) return what is to
// be told; the window shows it in message boxes, the command line prints it.
//
// Everything runs on the user-interface thread: a chip command waits for the
// programmer in SerialLink's waits, which pump events, so a menu command may
// start while another one waits. run() counts them; a close or a reload of
// the file asked meanwhile is carried out when the outermost one returns.

#include "image/hexloader.h"
#include "image/imagetables.h"
#include "link/programmer.h"
#include "ops/configedit.h"
#include "ops/programming.h"
#include "ops/statusview.h"
#include "session/report.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace valdrix::session {

class FileChangeWatcher;

class ChipSession : public QObject {
    Q_OBJECT
public:
    // What the tables hold.
    enum class Held { Nothing, File, RefusedFile, ReadBack, IncompleteReadBack };

    // On the serial line.
    explicit ChipSession(QObject* parent = nullptr);
    // Through the programmer `given` (tests give an in-process one).
    explicit ChipSession(std::unique_ptr<link::Programmer> given, QObject* parent = nullptr);
    ~ChipSession() override;

    image::ImageTables& tables() { return tables_; }
    // The programmer the commands go through, for the tests of the line.
    link::Programmer& activeProgrammer() { return programmer; }

    Held held() const { return held_; }
    // The tables show an image (a file, even refused, or a read-back).
    bool hasImage() const { return held_ != Held::Nothing; }
    // The image on show was read from the chip.
    bool isReadBack() const { return held_ == Held::ReadBack || held_ == Held::IncompleteReadBack; }
    // The tables hold the whole of what they came from: a file that loaded,
    // or a read-back that went to its end.
    bool isComplete() const { return held_ == Held::File || held_ == Held::ReadBack; }
    // The blocks the last read-back gave.
    int blocksRead() const { return blocksRead_; }
    // An image that may be programmed: a file that loaded, or a complete
    // read-back after one.
    bool isProgrammable() const { return fileopen; }
    // The image on show was changed here (its configuration) since it was
    // loaded, read back or saved.
    bool isModified() const { return modified_; }
    // Voir > Configuration: one field set, or one ID location, in the
    // tables at once; the image is then modified.
    void setConfigChoice(const ops::ConfigChoice& choice);
    void setIdWord(int index, std::uint16_t word);
    // Before the image on show is replaced (another file, a read-back) or
    // the program ends, edits not saved are settled: `ask` chooses to save
    // them (as Enregistrer sous does), to let them go, or to keep them and
    // cancel. Whether to go on (never after a save that did not happen),
    // and what the save had to tell.
    enum class EditsAnswer { Save, Discard, Cancel };
    struct Settled {
        bool goOn = true;
        Report report;
    };
    // The file on show changed on disk and was not read again yet.
    bool fileChangedOnDisk() const;
    // The file on show changed on disk (assembled again) while the image
    // has edits not saved: read it again, losing the edits; keep the edits
    // and the image on show; or, before a command, keep them and stop it.
    enum class ChangedFileAnswer { Reload, KeepEdits, Cancel };

    // The file opened last (empty: none).
    QString fileName() const { return filename; }
    // What the tables hold, in words: "Fichier blink.hex", "LECTURE ...";
    // once the image was changed here, "(modifié)" follows its first line.
    QString heading() const;
    // The words the last verification (Vérifier, or after Tout) found
    // different, in address order; none after a load, a read-back or a
    // verification that found none.
    const std::vector<ops::WordDifference>& differences() const { return differences_; }
    // The name the save dialog starts with.
    QString nameToOffer() const;
    // Why the image on show must not be saved (a refused file, a read that
    // did not finish); nothing when it may be.
    std::optional<QString> whyNotSavable() const;

    QString portName() const { return portname; }
    // The serial device the next command opens.
    void setPortName(const QString& name);
    // The port, the settle time, the trace and the open note at once; the
    // note goes with the next opening only.
    void setLinkSettings(const link::LinkSettings& settings);
    link::LinkSettings linkSettings() const { return linkSettings_; }
    // The port opened now (the command line opens it before a command's
    // first byte), closed, or open.
    void openPort() { programmer.open(); }
    void closePort() { programmer.close(); }
    bool isPortOpen() const { return programmer.isOpen(); }
    // Programmer > Port: the open port is closed, the next command opens
    // `name`, and the choice is kept for the next run.
    void choosePort(const QString& name);

    // Programmer > Vérifier après programmation / avant protection: each
    // change is kept for the next run.
    void setVerifyAfterProgramming(bool verify);
    void setVerifyBeforeProtect(bool verify);

    // Runs one menu command. An error that ends it goes to `reportError` and
    // no further. While one that talks to the programmer runs, busyChanged()
    // says so, however it ends.
    void run(const std::function<void()>& command, bool talksToProgrammer,
             const std::function<void(const QString& text)>& reportError);
    // A menu command is running (it may be pumping events in a wait).
    bool isCommandRunning() const { return commandDepth_ > 0; }
    // A command that talks to the programmer is running.
    bool isProgrammerBusy() const { return programmerCommands_ > 0; }
    // A close asked during a command: closeDue() when the outermost ends.
    void deferClose() { closeDeferred_ = true; }

    // The flows. Each may throw an Error that ends it.
    //
    // Fichier > Ouvrir once the file is chosen: the file is loaded, then
    // watched and read again whenever it changes on disk. A file that
    // cannot be opened at all (missing, a folder, not readable) leaves the
    // image on show as it was; one refused at a line is shown refused.
    Report open(const QString& path);
    // A file of Fichier > Fichiers récents that has vanished leaves the list.
    void forgetRecentFile(const QString& path);
    // The file on show changed on disk: it is read again.
    Report reloadChangedFile();
    // Tout and Vérifier take what the file holds now: a change on disk not
    // read yet (waiting to settle, or seen during a command) is read first.
    Report reloadIfChangedOnDisk();
    // The same when the change on disk is due to be read (the watcher's
    // reloadDue(), or before Tout and Vérifier), edits not saved put to
    // `ask` first: the file is read again unless they are kept. Kept, the
    // change is not announced again until the file changes anew, and a
    // save over the file asks first. goOn is false when `ask` cancelled.
    Settled takeChangeOnDisk(const std::function<ChangedFileAnswer()>& ask);
    // Tout: the image on show, when it may be programmed and has something
    // to program: words from its file, or configuration words set here.
    Report program(const ops::ProgrammingOptions& options, ops::StatusView& view);
    // The image in the tables programmed as it is, with `options`.
    Report programLoaded(const ops::ProgrammingOptions& options, ops::StatusView& view);
    Report erase();
    // Lire: the tables hold the chip, or as much of it as came.
    Report readBack(ops::StatusView& view);
    // Vérifier: the chip compared with the image on show, when there is one
    // that may be programmed.
    Report verify(ops::StatusView& view);
    Report verifyLoaded(ops::StatusView& view);
    // Vérifier l'effacement: the chip compared with an erased chip; the
    // image on show stays as it is.
    Report blankCheck(ops::StatusView& view);
    // Enregistrer sous: `choose` is given the name to offer and gives the
    // file to write, or nothing. The file on show, changed on disk since it
    // was read (assembled again), is written over only once
    // `overwriteChanged` agrees. Once written, that file is the image on
    // show (a complete read-back saved becomes a file image).
    using SaveChooser = std::function<std::optional<QString>(const QString& offered)>;
    using OverwriteQuestion = std::function<bool(const QString& path)>;
    Report save(const SaveChooser& choose, const OverwriteQuestion& overwriteChanged);
    Settled settleEdits(const std::function<EditsAnswer()>& ask, const SaveChooser& choose,
                        const OverwriteQuestion& overwriteChanged);
    // "Pas de fichier ouvert": what a command that needs an image says when
    // there is none.
    static Report noFile();

signals:
    // A command that talks to the programmer started (true) or the last one ended.
    void busyChanged(bool busy);
    // heading() changed.
    void headingChanged();
    // Where the image came from changed (a file or a read-back).
    void imageChanged();
    // held() changed.
    void heldChanged();
    // The tables are about to be blanked for a new file or a read-back: the
    // program memory is what is shown of it.
    void imageReplacing();
    // A file was opened or saved to: the next dialog starts beside it.
    void fileChosen(const QString& path);
    // The file on show changed on disk and may be read again now.
    void reloadDue();
    // The close deferred during a command may be carried out.
    void closeDue();
    // differences() changed.
    void differencesChanged();

private:
    class ProgrammerBusy;

    void setHeld(Held held);
    void setHeading(const QString& heading);
    void setModified(bool modified);
    void setConfigEdited();
    void startImage();
    // Loads `path` as the file on show: once it is open, `replace` makes
    // it the file on show and blanks the tables; loaded, the heading says
    // `heading`. A load that fails once the file is open leaves the heading
    // saying that the file was refused; one that could not open it leaves
    // everything as it was. Either error names the file.
    void loadFileOnShow(const QString& path, const QString& heading,
                        const std::function<void()>& replace);
    void endReadBack(bool complete, int blocksRead);
    void setDifferences(std::vector<ops::WordDifference> differences);
    // What a verification that compared words leaves: its differences.
    void keepDifferences(const ops::VerifyResult& result);
    void fileChangedOnDiskNow();
    void watchFileOnShow();
    void becomeSavedFile(const QString& path);
    void stopWatchingFile();

    // The names the original program gave them.
    bool fileopen = false;
    QString filename;
    QString portname;
    image::ImageTables tables_;
    std::unique_ptr<link::Programmer> ownProgrammer_;
    link::Programmer& programmer;
    link::LinkSettings linkSettings_;

    Held held_ = Held::Nothing;
    image::HexLoadReport loadReport_;
    int blocksRead_ = 0; // of the last read-back
    std::vector<ops::WordDifference> differences_;
    QString heading_;
    bool modified_ = false;
    // The configuration words were changed here since the file on show was
    // loaded, saved or not: they are then data to program, even when the
    // file gave none (a read-back gives every word).
    bool configEdited_ = false;
    QString savedname_;               // the file last saved to, offered by the next save
    bool savedReadBack_ = false;      // and it was saved from a read-back
    bool showsSavedReadBack_ = false; // filename is that read-back, not a file opened
    QString failedChoice_;            // the file the last save could not write

    FileChangeWatcher* fileWatch_ = nullptr;
    bool reloadPending_ = false;
    int commandDepth_ = 0;
    int programmerCommands_ = 0;
    bool closeDeferred_ = false;
};

} // namespace valdrix::session
