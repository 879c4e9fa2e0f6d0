#include "session/chipsession.h"

#include "common/error.h"
#include "common/settings.h"
#include "image/hexwriter.h"
#include "link/serialprogrammer.h"
#include "ops/deviceid.h"
#include "ops/operations.h"
#include "session/filewatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

#include <utility>

namespace valdrix::session {

namespace {

QString noFileText() {
    return QCoreApplication::translate("valdrix::session", "Pas de fichier ouvert");
}

QString fileHeading(const QString& name) {
    return QCoreApplication::translate("valdrix::session", "Fichier %1").arg(name);
}

// The part of a path after its last folder or drive separator.
QString fileNameOnly(const QString& path) {
    qsizetype cut = -1;
    for (const QChar separator : {u'/', u'\\', u':'})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

// A complete read-back gives every word of the chip.
image::HexLoadReport readBackReport() {
    image::HexLoadReport report;
    report.endRecord = true;
    report.programmableWords =
        std::uint64_t(chip::kProgramArea.words() + chip::kConfigArea.words());
    return report;
}

} // namespace

// Counts the commands that talk to the programmer, however they end: the
// first one's start and the last one's end are told (the window locks its
// menus meanwhile).
class ChipSession::ProgrammerBusy {
public:
    explicit ProgrammerBusy(ChipSession& session) : session_(session) {
        if (session_.programmerCommands_++ == 0)
            emit session_.busyChanged(true);
    }
    ~ProgrammerBusy() {
        if (--session_.programmerCommands_ == 0)
            emit session_.busyChanged(false);
    }
    ProgrammerBusy(const ProgrammerBusy&) = delete;
    ProgrammerBusy& operator=(const ProgrammerBusy&) = delete;

private:
    ChipSession& session_;
};

// The view a front end gives a flow, with the session's stop request: the
// operations look at it between frames.
class ChipSession::StoppableView final : public ops::StatusView {
public:
    StoppableView(ops::StatusView& shown, ops::StopRequest& stop) : shown_(shown), stop_(stop) {
        stop_.forgetHonoured();
    }
    void setHeadingText(const QString& text) override { shown_.setHeadingText(text); }
    void setStatusText(const QString& text) override { shown_.setStatusText(text); }
    void setStatusVisible(bool visible) override { shown_.setStatusVisible(visible); }
    void setProgressVisible(bool visible) override { shown_.setProgressVisible(visible); }
    void setProgressMaximum(int maximum) override { shown_.setProgressMaximum(maximum); }
    void setProgressPosition(int position) override { shown_.setProgressPosition(position); }
    int progressPosition() const override { return shown_.progressPosition(); }
    int progressMaximum() const override { return shown_.progressMaximum(); }
    ops::StopRequest* stopRequest() override { return &stop_; }

    // The blocks a read had taken when the stop ended it.
    std::optional<int> blocksWhenStopped() const { return stop_.blocksWhenStopped(); }

private:
    ops::StatusView& shown_;
    ops::StopRequest& stop_;
};

namespace {

const ops::ProgramPassResult* stoppedPass(const ops::ProgrammingResult& result) {
    if (result.program.kind == ops::ProgramPassResult::Kind::Stopped)
        return &result.program;
    if (result.protection && result.protection->kind == ops::ProgramPassResult::Kind::Stopped)
        return &*result.protection;
    return nullptr;
}

} // namespace

ChipSession::ChipSession(QObject* parent)
    : ChipSession(std::make_unique<link::SerialProgrammer>(), parent) {}

ChipSession::ChipSession(std::unique_ptr<link::Programmer> given, QObject* parent)
    : QObject(parent), ownProgrammer_(std::move(given)), programmer(*ownProgrammer_) {
    fileWatch_ = new FileChangeWatcher(this);
    connect(fileWatch_, &FileChangeWatcher::changed, this, &ChipSession::fileChangedOnDiskNow);
}

ChipSession::~ChipSession() {
    programmer.close();
}

void ChipSession::setPortName(const QString& name) {
    link::LinkSettings settings = linkSettings_;
    settings.port = name;
    setLinkSettings(settings);
}

void ChipSession::setLinkSettings(const link::LinkSettings& settings) {
    linkSettings_ = settings;
    programmer.configure(linkSettings_);
    linkSettings_.openNote.clear(); // handed over: the programmer drops it once used
}

void ChipSession::choosePort(const QString& name) {
    setPortName(name);
    programmer.close();
    settings::setPort(name);
}

void ChipSession::setVerifyAfterProgramming(bool verify) {
    settings::setVerifyAfterProgramming(verify);
}

void ChipSession::setVerifyBeforeProtect(bool verify) {
    settings::setVerifyBeforeProtect(verify);
}

void ChipSession::run(const std::function<void()>& command, bool talksToProgrammer,
                      const std::function<void(const QString& text)>& reportError) {
    {
        ++commandDepth_;
        std::optional<ProgrammerBusy> busy;
        if (talksToProgrammer) {
            if (programmerCommands_ == 0)
                stop_.clear();
            busy.emplace(*this);
        }
        try {
            command();
        } catch (const valdrix::Error& error) {
            reportError(error.text());
        } catch (const std::exception& error) {
            reportError(QString::fromUtf8(error.what()));
        } catch (...) {
            reportError(QCoreApplication::translate("valdrix::session", "Erreur inattendue"));
        }
        --commandDepth_;
    }
    if (closeDeferred_ && commandDepth_ == 0) {
        closeDeferred_ = false; // a close the user then cancels is not asked again
        emit closeDue();
    } else if (reloadPending_ && commandDepth_ == 0) {
        reloadPending_ = false;
        QTimer::singleShot(0, this, &ChipSession::fileChangedOnDiskNow);
    }
}

void ChipSession::setHeld(Held held) {
    const ImageOrigin before = std::exchange(origin_, ImageOrigin(held));
    if (isReadBack() != before.isReadBack())
        emit imageChanged();
    if (origin_ != before)
        emit heldChanged();
}

void ChipSession::setHeading(const QString& heading) {
    heading_ = heading;
    emit headingChanged();
}

QString ChipSession::heading() const {
    if (!modified_)
        return heading_;
    // "Fichier blink.hex (modifié)", a second line left below.
    qsizetype firstLineEnd = heading_.indexOf(QLatin1Char('\n'));
    if (firstLineEnd < 0)
        firstLineEnd = heading_.size();
    QString heading = heading_;
    return heading.insert(firstLineEnd, QLatin1Char(' ') + QCoreApplication::translate(
                                                               "valdrix::session", "(modifié)"));
}

void ChipSession::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit headingChanged();
}

// A change that leaves the word as it was does not modify the image.
void ChipSession::setConfigChoice(const ops::ConfigChoice& choice) {
    ConfigState state = configState();
    const std::uint16_t before = image_.config.word(choice.field->address);
    ops::applyConfigChoice(image_.config, choice);
    announceWord(image_.config, choice.field->address);
    if (image_.config.word(choice.field->address) != before) {
        recordConfigEdit(std::move(state));
        setConfigEdited();
    }
}

void ChipSession::setIdWord(int index, std::uint16_t word) {
    const std::uint32_t address = chip::kIdLocationsAddress + std::uint32_t(index);
    ConfigState state = configState();
    const std::uint16_t before = image_.config.word(address);
    ops::setIdWord(image_.config, index, word);
    announceWord(image_.config, address);
    if (image_.config.word(address) != before) {
        recordConfigEdit(std::move(state));
        setConfigEdited();
    }
}

ChipSession::ConfigState ChipSession::configState() const {
    return {image_.config, configEdited_, modified_};
}

void ChipSession::restoreConfigState(const ConfigState& state) {
    image_.config = state.config;
    configEdited_ = state.configEdited;
    emit rowsChanged(&image_.config, 0, image_.config.layout().rows - 1);
    setModified(state.modified);
    emit configHistoryChanged();
}

void ChipSession::recordConfigEdit(ConfigState before) {
    undoConfig_.push_back(std::move(before));
    redoConfig_.clear();
    emit configHistoryChanged();
}

void ChipSession::forgetConfigHistory() {
    if (undoConfig_.empty() && redoConfig_.empty())
        return;
    undoConfig_.clear();
    redoConfig_.clear();
    emit configHistoryChanged();
}

bool ChipSession::canRevertConfigEdits() const {
    if (undoConfig_.empty())
        return false;
    const ConfigState& first = undoConfig_.front();
    for (std::uint32_t offset = 0; offset < std::uint32_t(chip::kConfigArea.words()); ++offset) {
        const std::uint32_t address = chip::kConfigArea.base + offset;
        if (first.config.word(address) != image_.config.word(address) ||
            first.config.isGiven(address) != image_.config.isGiven(address))
            return true;
    }
    return false;
}

void ChipSession::undoConfigEdit() {
    if (undoConfig_.empty())
        return;
    redoConfig_.push_back(configState());
    const ConfigState state = std::move(undoConfig_.back());
    undoConfig_.pop_back();
    restoreConfigState(state);
}

void ChipSession::redoConfigEdit() {
    if (redoConfig_.empty())
        return;
    undoConfig_.push_back(configState());
    const ConfigState state = std::move(redoConfig_.back());
    redoConfig_.pop_back();
    restoreConfigState(state);
}

void ChipSession::revertConfigEdits() {
    if (!canRevertConfigEdits())
        return;
    const ConfigState first = undoConfig_.front();
    recordConfigEdit(configState());
    restoreConfigState(first);
}

void ChipSession::giveConfigWords(const std::vector<ops::ConfigChoice>& choices,
                                  const std::optional<ops::IdWords>& idWords) {
    if (choices.empty() && !idWords)
        return;
    for (const ops::ConfigChoice& choice : choices) {
        ops::applyConfigChoice(image_.config, choice);
        announceWord(image_.config, choice.field->address);
    }
    if (idWords) {
        ops::setIdWords(image_.config, *idWords);
        for (int i = 0; i < chip::kIdLocationCount; ++i)
            announceWord(image_.config, chip::kIdLocationsAddress + std::uint32_t(i));
    }
    setConfigEdited();
}

void ChipSession::announceWord(const image::ImageArea& area, std::uint32_t address) {
    const int row = int(address - area.layout().base) / chip::kWordsPerRow;
    emit rowsChanged(&area, row, row);
}

void ChipSession::announceWholeImage() {
    for (const image::ImageArea* area : {&image_.prog, &image_.config, &image_.data})
        emit rowsChanged(area, 0, area->layout().rows - 1);
}

void ChipSession::blankImage() {
    image_.blank();
    emit imageBlanked();
}

QString ChipSession::nameInTexts() const {
    return namedAsGiven_ ? fileName_ : fileNameOnly(fileName_);
}

void ChipSession::setConfigEdited() {
    configEdited_ = true;
    setModified(true);
}

ChipSession::Settled ChipSession::settleEdits(const std::function<EditsAnswer()>& ask,
                                              const SaveChooser& choose,
                                              const OverwriteQuestion& overwriteChanged) {
    if (!modified_)
        return {};
    switch (ask()) {
    case EditsAnswer::Discard:
        return {};
    case EditsAnswer::Cancel:
        return {false, {}};
    case EditsAnswer::Save:
        break;
    }
    // A save that throws ends the command that asked; one cancelled (the
    // dialog, or the question before a changed file is written over) keeps
    // the edits, and the image.
    Report report = save(choose, overwriteChanged);
    return {!modified_, report};
}

void ChipSession::startImage() {
    forgetConfigHistory();
    setModified(false);
    saveNames_.imageReplaced(); // a failed choice is offered again for its image only
    emit imageReplacing();
    blankImage();
}

Report ChipSession::noFile() {
    return {{warning(noFileText())}, Verdict::Failed};
}

Report ChipSession::open(const QString& path) {
    // Until the file is open, the image on show stays as it was.
    loadFileOnShow(path, fileHeading(fileNameOnly(path)), [this, path] {
        fileName_ = path;
        namedAsGiven_ = false;
        saveNames_.fileOpened();
        watchFileOnShow(); // a file that fails to load is read again once fixed
        emit fileChosen(fileName_);
        startImage();
    });
    settings::addRecentFile(QFileInfo(fileName_).absoluteFilePath());
    return {loadMessages(loadReport_, fileNameOnly(fileName_))};
}

Report ChipSession::openAsGiven(const QString& path) {
    fileName_ = path;
    namedAsGiven_ = true;
    programmable_ = false;
    setHeld(Held::RefusedFile);
    setDifferences({});
    configEdited_ = false;
    startImage();
    try {
        loadReport_ = image::loadHexFile(path, image_);
    } catch (...) {
        announceWholeImage();
        throw;
    }
    announceWholeImage();
    setHeld(Held::File);
    programmable_ = true;
    setHeading(fileHeading(fileNameOnly(fileName_)));
    return {loadMessages(loadReport_, nameInTexts())};
}

QString ChipSession::outsideChipWarning() const {
    return image::outsideChipWarning(loadReport_, nameInTexts());
}

void ChipSession::checkSomethingToProgram() const {
    if (!configEdited_)
        ops::checkSomethingToProgram(loadReport_, nameInTexts());
}

void ChipSession::forgetRecentFile(const QString& path) {
    settings::removeRecentFile(path);
}

Report ChipSession::reloadChangedFile() {
    if (fileWatch_->path().isEmpty())
        return {}; // the image no longer holds the file
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    loadFileOnShow(fileName_,
                   QCoreApplication::translate("valdrix::session", "Fichier %1 (rechargé à %2)")
                       .arg(fileNameOnly(fileName_), time),
                   [this] { blankImage(); });
    return {loadMessages(loadReport_, fileNameOnly(fileName_))};
}

Report ChipSession::reloadIfChangedOnDisk() {
    if (fileWatch_->changedSinceRead())
        return reloadChangedFile();
    return {};
}

ChipSession::Settled ChipSession::takeChangeOnDisk(const std::function<ChangedFileAnswer()>& ask) {
    if (modified_ && fileWatch_->changedSinceRead()) {
        switch (ask()) {
        case ChangedFileAnswer::Reload:
            break;
        case ChangedFileAnswer::KeepEdits:
            fileWatch_->markSeen();
            return {};
        case ChangedFileAnswer::Cancel:
            fileWatch_->markSeen();
            return {false, {}};
        }
    }
    return {true, reloadIfChangedOnDisk()};
}

void ChipSession::loadFileOnShow(const QString& path, const QString& heading,
                                 const std::function<void()>& replace) {
    bool replaced = false;
    try {
        loadReport_ = image::loadHexFile(path, image_, [&] {
            replaced = true;
            // Programming and saving refuse an image that did not load in full.
            programmable_ = false;
            setHeld(Held::RefusedFile);
            setDifferences({}); // they were the chip's against the image replaced
            setModified(false);
            configEdited_ = false;
            forgetConfigHistory();
            replace();
            fileWatch_->markRead();
        });
    } catch (const valdrix::Error& error) {
        const QString file = QDir::toNativeSeparators(path);
        if (replaced)
            announceWholeImage(); // the words of the records before the bad one
        if (!replaced)
            throw FileError(withFullStop(error.text()) + QLatin1Char('\n') +
                            QCoreApplication::translate("valdrix::session",
                                                        "Le fichier %1 n'a pas pu être ouvert : "
                                                        "l'image affichée ne change pas.")
                                .arg(file));
        setHeading(fileHeading(fileNameOnly(fileName_)) + QLatin1Char('\n') +
                   QCoreApplication::translate("valdrix::session",
                                               "Fichier refusé : il n'est ni programmé ni "
                                               "enregistré"));
        throw FileError(
            withFullStop(error.text()) + QLatin1Char('\n') +
            QCoreApplication::translate("valdrix::session", "Le fichier %1 est refusé.").arg(file));
    }
    announceWholeImage();
    setHeld(Held::File);
    programmable_ = true;
    setHeading(heading);
}

Report ChipSession::program(const ops::ProgrammingOptions& options, ops::StatusView& view) {
    if (!programmable_)
        return noFile();
    checkSomethingToProgram();
    return programAs(image_, options, view);
}

Report ChipSession::program(const ops::ProgrammingOptions& options, ops::StatusView& view,
                            const SerialPlan& serialPlan, qint64 serialNumber) {
    if (!programmable_)
        return noFile();
    if (const std::optional<QString> problem = serialPlacementProblem(serialPlan, image_))
        throw FileError(*problem);
    if (const std::optional<QString> problem = serialRangeProblem(serialPlan, serialNumber))
        throw FileError(*problem);
    image::ChipImage numbered = image_;
    writeSerial(serialPlan, serialNumber, numbered);
    return programAs(numbered, options, view);
}

Report ChipSession::programAs(const image::ChipImage& image, const ops::ProgrammingOptions& options,
                              ops::StatusView& view) {
    deviceIdRead_.reset();
    StoppableView stoppable(view, stop_);
    const ops::ProgrammingResult result = ops::programImage(programmer, image, stoppable, options);
    if (const ops::ProgramPassResult* stopped = stoppedPass(result))
        return stoppedReport(ops::programOutcome(*stopped));
    if (const std::optional<int> blocks = stoppable.blocksWhenStopped())
        return stoppedReport(
            ops::readStoppedOutcome(ops::StoppedRead::VerifyAfterProgramming, *blocks));
    if (result.verification) {
        keepDifferences(*result.verification);
        if (result.verification->kind != ops::VerifyResult::Kind::NoAnswer)
            deviceIdRead_ = result.verification->deviceId;
    }
    return withNotice(programmingReport(result, image));
}

Report ChipSession::withNotice(Report report) {
    if (const QString notice = programmer.takeNotice(); !notice.isEmpty())
        report.messages.push_back(warning(notice));
    return report;
}

Report ChipSession::erase() {
    return withNotice(eraseReport(ops::erase(programmer)));
}

Report ChipSession::readBack(ops::StatusView& view) {
    stopWatchingFile(); // the image will hold the chip, not the file
    // Until every block has come the image holds part of a chip, which must
    // never be programmed: an error that ends the read leaves it so.
    const bool fileWasOpen = std::exchange(programmable_, false);
    setHeld(Held::IncompleteReadBack);
    setDifferences({});
    startImage();
    int blocksRead = 0;
    bool complete = false;
    StoppableView stoppable(view, stop_);
    try {
        complete = ops::readBack(programmer, image_, stoppable, &blocksRead,
                                 [this](const image::ImageArea& area, int first, int last) {
                                     emit rowsChanged(&area, first, last);
                                 });
    } catch (...) {
        endReadBack(false, blocksRead);
        throw;
    }
    eepromRead_ = complete && programmer.isOpen() && (programmer.capabilities() & link::kEeprom);
    endReadBack(complete, blocksRead);
    if (stoppable.blocksWhenStopped())
        return stoppedReport(ops::readStoppedOutcome(ops::StoppedRead::Read, blocksRead));
    if (!complete)
        return withNotice(readReport(false, false, 0));
    programmable_ = fileWasOpen;
    loadReport_ = readBackReport();
    return withNotice(readReport(true, ops::readBackProtected(image_), ops::deviceIdOf(image_)));
}

// The heading says what the image holds: the result heading, or how far the
// read went, never the result heading over part of a chip.
void ChipSession::endReadBack(bool complete, int blocksRead) {
    blocksRead_ = blocksRead;
    setHeld(complete ? Held::ReadBack : Held::IncompleteReadBack);
    setHeading(complete ? ops::shownText(ops::kReadHeading)
                        : ops::incompleteReadHeading(blocksRead));
}

Report ChipSession::verify(ops::StatusView& view) {
    if (!programmable_)
        return noFile();
    StoppableView stoppable(view, stop_);
    const ops::VerifyResult result = ops::verifyChip(programmer, image_, stoppable);
    if (const std::optional<int> blocks = stoppable.blocksWhenStopped())
        return stoppedReport(ops::readStoppedOutcome(ops::StoppedRead::Verify, *blocks));
    keepDifferences(result);
    return withNotice(verifyReport(result));
}

Report ChipSession::blankCheck(ops::StatusView& view) {
    StoppableView stoppable(view, stop_);
    const ops::BlankCheckResult result = ops::blankCheck(programmer, stoppable);
    if (const std::optional<int> blocks = stoppable.blocksWhenStopped())
        return stoppedReport(ops::readStoppedOutcome(ops::StoppedRead::BlankCheck, *blocks));
    return withNotice(blankCheckReport(result));
}

// A verification that got no answer compared nothing: the differences
// found before stand.
void ChipSession::keepDifferences(const ops::VerifyResult& result) {
    if (result.kind != ops::VerifyResult::Kind::NoAnswer)
        setDifferences(result.differences);
}

void ChipSession::setDifferences(std::vector<ops::WordDifference> differences) {
    if (differences == differences_)
        return;
    differences_ = std::move(differences);
    emit differencesChanged();
}

QString ChipSession::nameToOffer() const {
    return saveNames_.toOffer(fileName_, origin_);
}

std::optional<QString> ChipSession::whyNotSavable() const {
    return session::whyNotSavable(origin_, fileNameOnly(fileName_), blocksRead_);
}

Report ChipSession::save(const SaveChooser& choose, const OverwriteQuestion& overwriteChanged) {
    if (!hasImage())
        return noFile();
    // Saved, part of a program would reopen as a whole one.
    if (const std::optional<QString> why = whyNotSavable())
        return {{warning(*why)}, Verdict::Failed};
    const std::optional<QString> chosen = choose(nameToOffer());
    if (!chosen)
        return {};
    // What was written there since it was read (a new build) is not lost
    // unasked.
    if (QFileInfo::exists(*chosen) && fileWatch_->changedSinceRead() &&
        sameFile(*chosen, fileWatch_->path()) && !(overwriteChanged && overwriteChanged(*chosen)))
        return {};
    // The error names the file chosen, and the next dialog offers it again.
    saveNames_.trying(*chosen);
    image::saveHexFile(*chosen, image_);
    setModified(false);
    forgetConfigHistory(); // the file now holds the edits
    saveNames_.saved(*chosen, isReadBack());
    emit fileChosen(*chosen);
    becomeSavedFile(*chosen);
    return {};
}

Report ChipSession::saveAsGiven(const QString& path, const Writer& write) {
    if (!hasImage())
        return noFile();
    if (const std::optional<QString> why = whyNotSavable())
        return {{warning(*why)}, Verdict::Failed};
    write(path, image_);
    setModified(false);
    forgetConfigHistory();
    saveNames_.saved(path, isReadBack());
    fileName_ = path;
    namedAsGiven_ = true;
    setHeld(Held::File);
    programmable_ = true;
    setHeading(fileHeading(fileNameOnly(fileName_)));
    return {};
}

// What the image holds is now that file, as if it had been opened: named by
// the heading, watched, kept among the recent files, and programmable.
void ChipSession::becomeSavedFile(const QString& path) {
    fileName_ = path;
    namedAsGiven_ = false;
    watchFileOnShow();
    setHeld(Held::File);
    programmable_ = true;
    settings::addRecentFile(QFileInfo(fileName_).absoluteFilePath());
    setHeading(fileHeading(fileNameOnly(fileName_)));
}

void ChipSession::watchFileOnShow() {
    reloadPending_ = false;
    fileWatch_->watch(fileName_);
}

void ChipSession::stopWatchingFile() {
    reloadPending_ = false;
    fileWatch_->stop();
}

bool ChipSession::fileChangedOnDisk() const {
    return fileWatch_->changedSinceRead();
}

void ChipSession::fileChangedOnDiskNow() {
    // A command may be pumping events in the middle of a wait: the image
    // is left alone until it ends.
    if (isCommandRunning()) {
        reloadPending_ = true;
        return;
    }
    emit reloadDue();
}

} // namespace valdrix::session
