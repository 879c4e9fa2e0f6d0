#pragma once

// The chip session: the image on show (its words, the only copy), the link to the programmer, and
// what both front ends need to know of them: where the image came from, whether it may be
// programmed or saved, the heading that says what it is, the port, the running commands. Its flows
// (open, program, erase, read back, verify, save) return what is to be told; the window shows it in
// message boxes, the command line prints it.
//
// Everything runs on the user-interface thread: a chip command waits for the
// programmer in SerialLink's waits, which pump events, so a menu command may
// start while another one waits. run() counts them; a close or a reload of
// the file asked meanwhile is carried out when the outermost one returns.

#include "image/chipimage.h"
#include "image/hexloader.h"
#include "link/programmer.h"
#include "ops/configedit.h"
#include "ops/programming.h"
#include "ops/statusview.h"
#include "ops/stoprequest.h"
#include "session/imageorigin.h"
#include "session/report.h"
#include "session/savenames.h"
#include "session/serialnumber.h"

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
    // What the image holds (session/imageorigin.h).
    using Held = session::Held;

    // On the serial line.
    explicit ChipSession(QObject* parent = nullptr);
    // Through the programmer `given` (tests give an in-process one).
    explicit ChipSession(std::unique_ptr<link::Programmer> given, QObject* parent = nullptr);
    ~ChipSession() override;

    // The image on show; the views draw it, the session alone changes it,
    // and says what it changed (imageBlanked, rowsChanged).
    const image::ChipImage& image() const { return image_; }
    // The programmer the commands go through, for the tests of the line.
    link::Programmer& activeProgrammer() { return programmer; }

    Held held() const { return origin_.held(); }
    const ImageOrigin& origin() const { return origin_; }
    bool hasImage() const { return origin_.hasImage(); }
    bool isReadBack() const { return origin_.isReadBack(); }
    // The last complete read-back read the data EEPROM too (our own
    // firmware's extension).
    bool eepromRead() const { return eepromRead_; }
    bool isComplete() const { return origin_.isComplete(); }
    // The blocks the last read-back gave.
    int blocksRead() const { return blocksRead_; }
    // An image that may be programmed: a file that loaded, or a complete
    // read-back after one.
    bool isProgrammable() const { return programmable_; }
    // The image on show was changed here (its configuration) since it was
    // loaded, read back or saved.
    bool isModified() const { return modified_; }
    // Voir > Configuration: one field set, or one ID location, in the
    // image at once; the image is then modified.
    void setConfigChoice(const ops::ConfigChoice& choice);
    void setIdWord(int index, std::uint16_t word);
    // Voir > Configuration's history of those edits since the image was
    // loaded, read back or saved: undo (Ctrl+Z) and redo (Ctrl+Maj+Z) one
    // edit, or go back to the words the image came with ("Revenir au
    // fichier", itself undone as an edit). Each tells the rows it changed and
    // configHistoryChanged().
    bool canUndoConfigEdit() const { return !undoConfig_.empty(); }
    bool canRedoConfigEdit() const { return !redoConfig_.empty(); }
    // The configuration is not the one the image came with.
    bool canRevertConfigEdits() const;
    void undoConfigEdit();
    void redoConfigEdit();
    void revertConfigEdits();
    // The command line's --config and --id, on the file as it loaded: they
    // are configuration words to program, even where the file had them.
    void giveConfigWords(const std::vector<ops::ConfigChoice>& choices,
                         const std::optional<ops::IdWords>& idWords);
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
    QString fileName() const { return fileName_; }
    // What the image holds, in words: "Fichier blink.hex", "LECTURE ...";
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

    QString portName() const { return linkSettings_.port; }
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
    // Stops the programmer command running once the frame on the wire is
    // answered (ops/stoprequest.h); its report then says how far it went
    // (Verdict::Stopped). Safe from a signal handler. The window's
    // commands start with no stop asked (run() clears it); the command line
    // asks one with Ctrl+C, and a stop asked before a command stops it after
    // its first frame.
    void requestStop() noexcept { stop_.request(); }
    bool isStopRequested() const noexcept { return stop_.requested(); }
    // A close asked during a command: closeDue() when the outermost ends.
    void deferClose() { closeDeferred_ = true; }

    // The flows. Each may throw an Error that ends it.
    //
    // Fichier > Ouvrir once the file is chosen: the file is loaded, then
    // watched and read again whenever it changes on disk. A file that
    // cannot be opened at all (missing, a folder, not readable) leaves the
    // image on show as it was; one refused at a line is shown refused.
    Report open(const QString& path);
    // The command line's open: the file is loaded as the image on show,
    // neither watched nor kept among the recent files; its errors are the
    // loader's own, and its texts (warnings, nothing to program) name the
    // file as `path` gives it.
    Report openAsGiven(const QString& path);
    // The warning about data outside the chip in the last load, empty when
    // there was none.
    QString outsideChipWarning() const;
    // Throws FileError "Le fichier <name> ne contient aucune donnée à
    // programmer" when the image has nothing to program: neither words from
    // its file nor configuration words set here.
    void checkSomethingToProgram() const;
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
    // The same with a serial number: the chip gets the image with the
    // number's words (session/serialnumber.h), the image on show stays the
    // file's. Throws FileError, before anything is sent, when the number
    // cannot go where the plan puts it.
    Report program(const ops::ProgrammingOptions& options, ops::StatusView& view,
                   const SerialPlan& serialPlan, qint64 serialNumber);
    // The device ID the last programming read back (its verification);
    // nothing when it read none.
    std::optional<std::uint16_t> deviceIdRead() const { return deviceIdRead_; }
    Report erase();
    // Lire: the image holds the chip, or as much of it as came.
    Report readBack(ops::StatusView& view);
    // Vérifier: the chip compared with the image on show, when there is one
    // that may be programmed.
    Report verify(ops::StatusView& view);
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
    // The command line's --read file: the image written by `write` to
    // `path`, which is then the file on show, neither watched nor kept among
    // the recent files. Refused as save() refuses (no image, a refused file,
    // a read that did not finish).
    using Writer = std::function<void(const QString& path, const image::ChipImage& image)>;
    Report saveAsGiven(const QString& path, const Writer& write);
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
    // The image is about to be blanked for a new file or a read-back: the
    // program memory is what is shown of it.
    void imageReplacing();
    // Every word of the image was made blank.
    void imageBlanked();
    // Rows `firstRow` to `lastRow` of `area`, one of image(), changed.
    void rowsChanged(const image::ImageArea* area, int firstRow, int lastRow);
    // A file was opened or saved to: the next dialog starts beside it.
    void fileChosen(const QString& path);
    // The file on show changed on disk and may be read again now.
    void reloadDue();
    // The close deferred during a command may be carried out.
    void closeDue();
    // differences() changed.
    void differencesChanged();
    // What may be undone, redone or reverted changed.
    void configHistoryChanged();

private:
    class ProgrammerBusy;
    class StoppableView;

    void setHeld(Held held);
    void setHeading(const QString& heading);
    void setModified(bool modified);
    void setConfigEdited();
    // The configuration area and what follows from its edits, as an undo
    // step keeps them.
    struct ConfigState {
        image::ImageArea config;
        bool configEdited;
        bool modified;
    };
    ConfigState configState() const;
    void restoreConfigState(const ConfigState& state);
    // An edit is about to change the configuration: `before` is its undo step.
    void recordConfigEdit(ConfigState before);
    void forgetConfigHistory();
    void startImage();
    void blankImage();
    // Every row of the image changed (a file loaded into it).
    void announceWholeImage();
    void announceWord(const image::ImageArea& area, std::uint32_t address);
    // The name the texts give the file on show.
    QString nameInTexts() const;
    // Loads `path` as the file on show: once it is open, `replace` makes
    // it the file on show and blanks the image; loaded, the heading says
    // `heading`. A load that fails once the file is open leaves the heading
    // saying that the file was refused; one that could not open it leaves
    // everything as it was. Either error names the file.
    void loadFileOnShow(const QString& path, const QString& heading,
                        const std::function<void()>& replace);
    void endReadBack(bool complete, int blocksRead);
    void setDifferences(std::vector<ops::WordDifference> differences);
    // Tout, of `image`: the image on show, or it with a serial number.
    Report programAs(const image::ChipImage& image, const ops::ProgrammingOptions& options,
                     ops::StatusView& view);
    // What a verification that compared words leaves: its differences.
    void keepDifferences(const ops::VerifyResult& result);
    void fileChangedOnDiskNow();
    void watchFileOnShow();
    void becomeSavedFile(const QString& path);
    void stopWatchingFile();

    bool programmable_ = false;
    QString fileName_;
    image::ChipImage image_;
    std::unique_ptr<link::Programmer> ownProgrammer_;
    link::Programmer& programmer;
    link::LinkSettings linkSettings_;

    ImageOrigin origin_;
    image::HexLoadReport loadReport_;
    int blocksRead_ = 0; // of the last read-back
    bool eepromRead_ = false;
    // The programmer's notice of the command that just ended (the line back
    // at 19200 baud), as a warning after its messages.
    Report withNotice(Report report);
    std::vector<ops::WordDifference> differences_;
    QString heading_;
    bool modified_ = false;
    bool namedAsGiven_ = false; // opened by the command line: texts name the path
    // The configuration words were changed here since the file on show was
    // loaded, saved or not: they are then data to program, even when the
    // file gave none (a read-back gives every word).
    bool configEdited_ = false;
    SaveNames saveNames_;

    FileChangeWatcher* fileWatch_ = nullptr;
    bool reloadPending_ = false;
    int commandDepth_ = 0;
    int programmerCommands_ = 0;
    bool closeDeferred_ = false;
    std::optional<std::uint16_t> deviceIdRead_;
    ops::StopRequest stop_;
    std::vector<ConfigState> undoConfig_;
    std::vector<ConfigState> redoConfig_;
};

} // namespace valdrix::session
