#include "app/mainwindow.h"

#include "app/configwindow.h"
#include "app/errorhandler.h"
#include "app/filewatch.h"
#include "app/messages.h"
#include "app/portmenu.h"
#include "app/recentfiles.h"
#include "app/savedialog.h"
#include "app/unit2.h"
#include "app/windowplacement.h"
#include "app/wordcelldelegate.h"
#include "common/error.h"
#include "common/settings.h"
#include "image/hexloader.h"
#include "image/hexwriter.h"
#include "ops/deviceid.h"
#include "ops/operations.h"
#include "ops/outcome.h"
#include "ops/programming.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QTime>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

namespace valdrix::app {

namespace {

constexpr QSize kOuterSize(479, 463);

// Where the tables are shown, and how their cells are drawn: a 47-pixel
// column or a 16-pixel row plus its one-pixel grid line.
constexpr QPoint kViewPlace(16, 24);
constexpr int kDataViewHeight = 324;
constexpr int kColumnSection = 48;
constexpr int kRowSection = 17;

constexpr QRect kProgGeometry(16, 24, 433, 324);
constexpr QRect kConfigGeometry(48, 184, 430, 33);
constexpr QRect kDataGeometry(48, 144, 433, 36);

constexpr QPoint kFileLabelPlace(16, 352);
constexpr QPoint kStatusLabelPlace(140, 376);
constexpr QRect kProgressGeometry(139, 392, 190, 16);

// Column headings: "Adresse" over the labels, "Data 1" .. "Data 8" over the
// words, one a column.
constexpr QPoint kAddressHeadingPlace(20, 8);
constexpr int kFirstDataHeadingLeft = 72;
constexpr int kHeadingTop = 8;

const QString kProgramCaption = QStringLiteral("Valdrix mémoire programme");
const QString kConfigCaption = QStringLiteral("Valdrix configuration mémoire");
const QString kDataCaption = QStringLiteral("Valdrix mémoire EEPROM");
const QString kNoFile = QStringLiteral("Pas de fichier ouvert");
const QString kEepromNotRead =
    QStringLiteral("EEPROM non lue : le programmateur n'a pas de commande pour la lire");

QString fileHeading(const QString& name) {
    return QStringLiteral("Fichier ") + name;
}

// The message that ends a chip command.
void tell(const ops::Outcome& outcome) {
    showMessage(outcome.kind == ops::Outcome::Kind::Warning ? MessageKind::Warning
                                                            : MessageKind::Information,
                outcome.text);
}

// The part of a path after its last folder or drive separator.
QString fileNameOnly(const QString& path) {
    qsizetype cut = -1;
    for (const QChar separator : {u'/', u'\\', u':'})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

QLabel* hiddenLabel(QWidget* parent, const QString& text, QPoint topLeft) {
    auto* label = new QLabel(parent);
    // File names may hold "<" or "&": never taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->move(topLeft);
    setLabelText(label, text);
    label->hide();
    return label;
}

// Menu texts have no access key and must keep none: should anything (a
// desktop's accelerator manager, for one) rewrite a text, it is put back.
void keepPlainText(QAction* action) {
    const QString text = action->text();
    QObject::connect(action, &QAction::changed, action, [action, text] {
        if (action->text() != text)
            action->setText(text);
    });
}

} // namespace

// Keeps the commands that would disturb a programmer command disabled while
// one runs, however it ends; and when it ends, its status and progress bar
// go (a port that cannot be opened ends a command before it hides them).
class TForm1::ProgrammerBusy {
public:
    explicit ProgrammerBusy(TForm1& window) : window_(window) {
        if (window_.programmerCommands_++ == 0) {
            setEnabled(false);
            window_.showHeading();
        }
    }
    ~ProgrammerBusy() {
        if (--window_.programmerCommands_ == 0) {
            window_.statusView.setStatusVisible(false);
            window_.statusView.setProgressVisible(false);
            window_.showHeading();
            setEnabled(true);
        }
    }
    ProgrammerBusy(const ProgrammerBusy&) = delete;
    ProgrammerBusy& operator=(const ProgrammerBusy&) = delete;

private:
    void setEnabled(bool enabled) {
        for (QAction* item :
             {window_.Ouvrir1, window_.Enregistrersous1, window_.Tout1, window_.Effacer1,
              window_.Lire1, window_.Verifier1, window_.Verifierapres1, window_.Verifieravant1,
              window_.IDlocations1, window_.Data2, window_.Programme2})
            item->setEnabled(enabled);
        for (QMenu* submenu :
             std::initializer_list<QMenu*>{window_.Fichiersrecents1, window_.Port1})
            submenu->menuAction()->setEnabled(enabled);
    }
    TForm1& window_;
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdrix"));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    createMenu();
    createWidgets();
    statusView = WidgetStatusView(Label1, Label2, ProgressBar1);
    placeOnFirstShow(this, kOuterSize);
    setUpDesktopHabits();
    FormCreate();
}

TForm1::~TForm1() {
    // The views go with the window, after the tables they show.
    for (QTableView* table : {tableauprog, tableauconfig, tableaudata})
        table->setModel(nullptr);
    comport.close();
}

void TForm1::FormCreate() {
    fileopen = false;
    setPortName(QStringLiteral("COM1"));
}

void TForm1::setPortName(const QString& name) {
    portname = name;
    comport.setPortName(portname);
}

void TForm1::setAboutBox(TForm2* aboutBox) {
    Form2 = aboutBox;
}

void TForm1::setAboutBoxMaker(std::function<TForm2*()> make) {
    makeAboutBox_ = std::move(make);
}

void TForm1::setFileChooser(FileChooser chooser) {
    chooseFile_ = std::move(chooser);
}

void TForm1::setSaveChooser(FileChooser chooser) {
    chooseSaveFile_ = std::move(chooser);
}

void TForm1::createMenu() {
    Fichier1 = menuBar()->addMenu(QStringLiteral("Fichier"));
    Ouvrir1 = addCommand(Fichier1, QStringLiteral("Ouvrir"), &TForm1::Ouvrir1Click);
    Enregistrersous1 =
        addCommand(Fichier1, QStringLiteral("Enregistrer sous"), &TForm1::Enregistrersous1Click);
    Fichiersrecents1 = new RecentFilesMenu(this);
    Fichier1->addMenu(Fichiersrecents1);
    Fichier1->addSeparator();
    Quitter1 = addCommand(Fichier1, QStringLiteral("Quitter"), &TForm1::Quitter1Click);
    Programmer1 = menuBar()->addMenu(QStringLiteral("Programmer"));
    Tout1 = addCommand(Programmer1, QStringLiteral("Tout"), &TForm1::Tout1Click);
    Effacer1 = addCommand(Programmer1, QStringLiteral("Effacer"), &TForm1::Effacer1Click);
    Lire1 = addCommand(Programmer1, QStringLiteral("Lire"), &TForm1::Lire1Click);
    Verifier1 = addCommand(Programmer1, QStringLiteral("Vérifier"), &TForm1::Verifier1Click);
    Verifierapres1 = addOption(QStringLiteral("Vérifier après programmation"),
                               settings::verifyAfterProgramming(), &TForm1::Verifierapres1Click);
    Verifieravant1 = addOption(QStringLiteral("Vérifier avant protection"),
                               settings::verifyBeforeProtect(), &TForm1::Verifieravant1Click);
    Programmer1->addSeparator();
    Port1 = new PortMenu([this] { return portname; }, this);
    Programmer1->addMenu(Port1);
    Voir1 = menuBar()->addMenu(QStringLiteral("Voir"));
    IDlocations1 = addCommand(Voir1, QStringLiteral("Config ID"), &TForm1::IDlocations1Click);
    Data2 = addCommand(Voir1, QStringLiteral("Data"), &TForm1::Data2Click);
    Programme2 = addCommand(Voir1, QStringLiteral("Programme"), &TForm1::Programme2Click);
    Configuration1 =
        addCommand(Voir1, QStringLiteral("Configuration"), &TForm1::Configuration1Click);
    Aide1 = menuBar()->addMenu(QStringLiteral("Aide"));
    Apropos2 = addCommand(Aide1, QStringLiteral("A propos"), &TForm1::Apropos2Click);

    for (QMenu* menu : std::initializer_list<QMenu*>{Fichier1, Fichiersrecents1, Programmer1, Port1,
                                                     Voir1, Aide1})
        keepPlainText(menu->menuAction());
}

QAction* TForm1::addCommand(QMenu* menu, const QString& text, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setShortcut(QKeySequence());
    keepPlainText(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// A checkable item of the Programmer menu, remembered in the settings.
QAction* TForm1::addOption(const QString& text, bool checked, void (TForm1::*handler)(bool)) {
    QAction* option = Programmer1->addAction(text);
    option->setCheckable(true);
    option->setChecked(checked);
    keepPlainText(option);
    connect(option, &QAction::triggered, this, handler);
    return option;
}

QTableView* TForm1::createTable(image::ImageTable& model, const QRect& geometry) {
    auto* table = new QTableView(centralWidget());
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    table->horizontalHeader()->setDefaultSectionSize(kColumnSection);
    table->verticalHeader()->setDefaultSectionSize(kRowSection);
    // The model comes once the headers are hidden: a shown header would
    // measure the text of its sections for a size no one sees.
    table->setModel(&model);
    table->setItemDelegate(new WordCellDelegate(table));
    table->setGeometry(geometry);
    table->hide();
    return table;
}

void TForm1::createWidgets() {
    setCentralWidget(new QWidget(this));
    QWidget* area = centralWidget();

    Label3 = hiddenLabel(area, QStringLiteral("Adresse"), kAddressHeadingPlace);
    const std::array<QLabel**, 8> dataHeadings{&Label4, &Label5, &Label6,  &Label7,
                                               &Label8, &Label9, &Label10, &Label11};
    for (int word = 0; word < int(dataHeadings.size()); ++word)
        *dataHeadings[std::size_t(word)] =
            hiddenLabel(area, QStringLiteral("Data %1").arg(word + 1),
                        {kFirstDataHeadingLeft + kColumnSection * word, kHeadingTop});

    tableauprog = createTable(tables_.prog, kProgGeometry);
    tableauconfig = createTable(tables_.config, kConfigGeometry);
    // Its two rows fill its 33 pixels but for the last grid line: they are
    // shown whole and need no scroll bar.
    tableauconfig->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableaudata = createTable(tables_.data, kDataGeometry);

    Label1 = hiddenLabel(area, QString(), kFileLabelPlace);
    Label2 = hiddenLabel(area, QString(), kStatusLabelPlace);

    ProgressBar1 = new QProgressBar(area);
    ProgressBar1->setGeometry(kProgressGeometry);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
}

void TForm1::runCommand(const std::function<void()>& command, bool talksToProgrammer) {
    {
        ++commandDepth_;
        std::optional<ProgrammerBusy> busy;
        if (talksToProgrammer)
            busy.emplace(*this);
        try {
            command();
        } catch (const valdrix::Error& error) {
            reportError(error.text());
        } catch (const std::exception& error) {
            reportError(QString::fromUtf8(error.what()));
        } catch (...) {
            reportError(QStringLiteral("Erreur inattendue"));
        }
        --commandDepth_;
    }
    if (ending_ && commandDepth_ == 0)
        close();
    else if (reloadPending_ && commandDepth_ == 0) {
        reloadPending_ = false;
        QTimer::singleShot(0, this, &TForm1::fileChangedOnDisk);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A command is pumping events: it goes on to its end, and the window
    // closes when it returns.
    if (commandDepth_ > 0) {
        ending_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

image::HexLoadReport TForm1::draw(bool skipfile, const QString& name) {
    Label1->show();
    for (QLabel* heading :
         {Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11})
        heading->show();
    setWindowTitle(kProgramCaption);
    tables_.blank();
    tableauprog->show();
    if (skipfile)
        return {};
    return image::loadHexFile(name, tables_);
}

namespace {

// A file that loaded without its end-of-file record may have been cut short;
// one with data outside the chip may be meant for another one.
void warnAboutLoad(const image::HexLoadReport& report, const QString& path) {
    for (const QString& warning : image::loadWarnings(report, fileNameOnly(path)))
        showMessage(MessageKind::Warning, warning);
}

// A complete read-back gives every word of the chip.
image::HexLoadReport readBackReport() {
    image::HexLoadReport report;
    report.endRecord = true;
    report.programmableWords =
        std::uint64_t(image::kProgramLayout.words() + image::kConfigLayout.words());
    return report;
}

} // namespace

void TForm1::Ouvrir1Click() {
    runCommand(
        [this] {
            const FileChooser& choose = chooseFile_ ? chooseFile_ : FileChooser(chooseHexFile);
            const std::optional<QString> chosen = choose(this, filename);
            if (!chosen)
                return;
            loadChosenFile(*chosen);
        },
        false);
}

void TForm1::loadChosenFile(const QString& path) {
    tableauconfig->hide();
    tableaudata->hide();
    filename = path;
    setReadBackShown(false);
    watchFileOnShow(); // a file that fails to load is read again once fixed
    rememberDialogFolder(filename);
    loadReport_ = loadFileOnShow(fileHeading(fileNameOnly(filename)),
                                 [this] { return draw(false, filename); });
    const image::HexLoadReport& report = loadReport_;
    settings::addRecentFile(QFileInfo(filename).absoluteFilePath());
    warnAboutLoad(report, filename);
}

void TForm1::reloadChangedFile() {
    if (fileWatch_->path().isEmpty())
        return; // the tables no longer hold the file
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    loadReport_ = loadFileOnShow(
        QStringLiteral("Fichier %1 (rechargé à %2)").arg(fileNameOnly(filename), time), [this] {
            tables_.blank();
            return image::loadHexFile(filename, tables_);
        });
    const image::HexLoadReport& report = loadReport_;
    warnAboutLoad(report, filename);
}

image::HexLoadReport TForm1::loadFileOnShow(const QString& heading,
                                            const std::function<image::HexLoadReport()>& load) {
    // Programming and saving refuse an image that did not load in full.
    fileopen = false;
    held_ = Held::RefusedFile;
    fileWatch_->markRead();
    image::HexLoadReport report;
    try {
        report = load();
    } catch (const valdrix::Error& error) {
        setHeading(fileHeading(fileNameOnly(filename)) + QStringLiteral("\nFichier refusé : il "
                                                                        "n'est ni programmé ni "
                                                                        "enregistré"));
        throw FileError(
            withFullStop(error.text()) +
            QStringLiteral("\nLe fichier %1 est refusé.").arg(QDir::toNativeSeparators(filename)));
    }
    held_ = Held::File;
    fileopen = true;
    setHeading(heading);
    return report;
}

void TForm1::setHeading(const QString& heading) {
    heading_ = heading;
    showHeading();
}

void TForm1::showHeading() {
    const bool readBack = held_ == Held::ReadBack || held_ == Held::IncompleteReadBack;
    const bool eepromLine = readBack && !tableaudata->isHidden() && programmerCommands_ == 0;
    setLabelText(Label1, eepromLine ? heading_ + QLatin1Char('\n') + kEepromNotRead : heading_);
}

void TForm1::reloadIfChangedOnDisk() {
    if (fileWatch_->changedSinceRead())
        reloadChangedFile();
}

void TForm1::Quitter1Click() {
    runCommand([this] { close(); }, false);
}

namespace {

bool sameFile(const QString& one, const QString& other) {
    const QFileInfo a(one);
    const QFileInfo b(other);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

// A name for a read-back beside `opened`, never `opened` itself.
QString readBackNameBeside(const QString& opened) {
    const QDir folder = QFileInfo(opened).dir();
    QString name = folder.filePath(QStringLiteral("lecture.hex"));
    for (int n = 2; sameFile(name, opened); ++n)
        name = folder.filePath(QStringLiteral("lecture-%1.hex").arg(n));
    return name;
}

} // namespace

// The name the save dialog starts with. For a file: the file saved to last,
// else the file on show. For a read-back, never a file that holds a program
// (the file opened, or a copy of a file saved and perhaps opened since),
// which a read of a protected or blank chip would spoil: the file a read-back
// was saved to last, else a new name beside the file opened.
QString TForm1::nameToOffer() const {
    if (!readBackShown_)
        return savedname_.isEmpty() ? filename : savedname_;
    if (savedReadBack_ && !savedname_.isEmpty() &&
        (filename.isEmpty() || !sameFile(savedname_, filename)))
        return savedname_;
    return filename.isEmpty() ? QString() : readBackNameBeside(filename);
}

std::optional<QString> TForm1::whyNotSavable() const {
    switch (held_) {
    case Held::RefusedFile:
        return QStringLiteral("Le fichier %1 a été refusé : les tableaux n'en montrent qu'une "
                              "partie, qui n'est pas enregistrée.")
            .arg(fileNameOnly(filename));
    case Held::IncompleteReadBack:
        return QStringLiteral("La lecture est incomplète (%1) : les tableaux ne montrent qu'une "
                              "partie du circuit, qui n'est pas enregistrée.")
            .arg(ops::blocksOutOfReadBack(blocksRead_));
    case Held::Nothing:
    case Held::File:
    case Held::ReadBack:
        break;
    }
    return std::nullopt;
}

void TForm1::Enregistrersous1Click() {
    runCommand(
        [this] {
            if (!anyTableShown()) {
                showMessage(MessageKind::Warning, kNoFile);
                return;
            }
            // Saved, part of a program would reopen as a whole one.
            if (const std::optional<QString> why = whyNotSavable()) {
                showMessage(MessageKind::Warning, *why);
                return;
            }
            const FileChooser& choose =
                chooseSaveFile_ ? chooseSaveFile_ : FileChooser(chooseSaveFile);
            const std::optional<QString> chosen = choose(this, nameToOffer());
            if (!chosen)
                return;
            image::saveHexFile(*chosen, tables_);
            savedname_ = *chosen;
            savedReadBack_ = readBackShown_;
            rememberDialogFolder(savedname_);
        },
        false);
}

void TForm1::Tout1Click() {
    runCommand(
        [this] {
            reloadIfChangedOnDisk();
            if (!fileopen) {
                showMessage(MessageKind::Warning, kNoFile);
                return;
            }
            ops::checkSomethingToProgram(loadReport_, fileNameOnly(filename));
            const ops::ProgrammingResult result =
                ops::programImage(programmer, tables_, statusView,
                                  {Verifierapres1->isChecked(), Verifieravant1->isChecked()});
            ops::Outcome outcome = ops::programmingOutcome(result, tables_);
            if (ops::programmingVerdict(result) == ops::ProgrammingVerdict::Unverifiable)
                outcome.text += QStringLiteral("\nCochez Programmer > Vérifier avant protection "
                                               "pour la vérifier avant de la protéger.");
            tell(outcome);
            if (result.verification &&
                result.verification->kind != ops::VerifyResult::Kind::NoAnswer)
                warnAboutDevice(result.verification->deviceId);
        },
        true);
}

void TForm1::Effacer1Click() {
    runCommand([this] { tell(ops::eraseOutcome(ops::erase(programmer))); }, true);
}

void TForm1::Lire1Click() {
    runCommand(
        [this] {
            stopWatchingFile(); // the tables will hold the chip, not the file
            tableauconfig->hide();
            tableaudata->hide();
            // Until every block has come the tables hold part of a chip, which
            // must never be programmed: an error that ends the read leaves it so.
            const bool fileWasOpen = std::exchange(fileopen, false);
            setReadBackShown(true);
            held_ = Held::IncompleteReadBack;
            draw(true, filename);
            int blocksRead = 0;
            bool complete = false;
            try {
                complete = ops::readBack(programmer, tables_, statusView, &blocksRead);
            } catch (...) {
                endReadBack(false, blocksRead);
                throw;
            }
            endReadBack(complete, blocksRead);
            if (complete) {
                fileopen = fileWasOpen;
                loadReport_ = readBackReport();
            }
            tell(ops::readOutcome(complete, complete && ops::readBackProtected(tables_)));
            if (complete)
                warnAboutDevice(ops::deviceIdOf(tables_));
        },
        true);
}

// Label1 says what the tables hold: the result label, or how far the read
// went, never the result label over part of a chip.
void TForm1::endReadBack(bool complete, int blocksRead) {
    blocksRead_ = blocksRead;
    held_ = complete ? Held::ReadBack : Held::IncompleteReadBack;
    setHeading(complete ? QString::fromUtf8(ops::kReadHeading)
                        : ops::incompleteReadHeading(blocksRead));
}

void TForm1::Verifier1Click() {
    runCommand(
        [this] {
            reloadIfChangedOnDisk();
            if (!fileopen) {
                showMessage(MessageKind::Warning, kNoFile);
                return;
            }
            verifyAndReport();
        },
        true);
}

void TForm1::Verifierapres1Click(bool checked) {
    runCommand([checked] { settings::setVerifyAfterProgramming(checked); }, false);
}

void TForm1::Verifieravant1Click(bool checked) {
    runCommand([checked] { settings::setVerifyBeforeProtect(checked); }, false);
}

void TForm1::verifyAndReport() {
    const ops::VerifyResult result = ops::verifyChip(programmer, tables_, statusView);
    const bool verified = result.kind == ops::VerifyResult::Kind::Match && !result.programProtected;
    showMessage(verified ? MessageKind::Information : MessageKind::Warning,
                ops::verifyMessage(result));
    if (result.kind != ops::VerifyResult::Kind::NoAnswer)
        warnAboutDevice(result.deviceId);
}

void TForm1::warnAboutDevice(std::uint16_t deviceId) {
    if (const std::optional<QString> warning = ops::deviceWarning(deviceId))
        showMessage(MessageKind::Warning, *warning);
}

bool TForm1::anyTableShown() const {
    return !tableauprog->isHidden() || !tableauconfig->isHidden() || !tableaudata->isHidden();
}

void TForm1::showView(QTableView* table, const QString& caption, const QRect& place) {
    if (!anyTableShown()) {
        showMessage(MessageKind::Warning, kNoFile);
        return;
    }
    setWindowTitle(caption);
    for (QTableView* other : {tableauprog, tableauconfig, tableaudata})
        if (other != table)
            other->hide();
    table->setGeometry(place);
    table->show();
    showHeading();
}

void TForm1::Programme2Click() {
    runCommand([this] { showView(tableauprog, kProgramCaption, tableauprog->geometry()); }, false);
}

void TForm1::IDlocations1Click() {
    runCommand(
        [this] {
            showView(tableauconfig, kConfigCaption,
                     QRect(kViewPlace, tableauconfig->geometry().size()));
        },
        false);
}

void TForm1::Data2Click() {
    runCommand(
        [this] {
            showView(tableaudata, kDataCaption,
                     QRect(kViewPlace, QSize(tableaudata->width(), kDataViewHeight)));
        },
        false);
}

void TForm1::Configuration1Click() {
    runCommand(
        [this] {
            if (!anyTableShown()) {
                showMessage(MessageKind::Warning, kNoFile);
                return;
            }
            if (!configWindow_) {
                configWindow_ = new ConfigWindow(tables_.config, this);
                configWindow_->setReadBack(readBackShown_);
            }
            configWindow_->show();
            configWindow_->raise();
            configWindow_->activateWindow();
        },
        false);
}

// What the configuration window says of the device ID follows where the
// image came from.
void TForm1::setReadBackShown(bool readBack) {
    readBackShown_ = readBack;
    if (configWindow_)
        configWindow_->setReadBack(readBack);
}

void TForm1::Apropos2Click() {
    runCommand(
        [this] {
            if (!Form2 && makeAboutBox_)
                Form2 = makeAboutBox_();
            if (!Form2)
                return;
            Form2->show();
            Form2->raise();
            Form2->activateWindow();
        },
        false);
}

} // namespace valdrix::app
