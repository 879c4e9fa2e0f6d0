#include "app/mainwindow.h"

#include "app/configwindow.h"
#include "app/copycells.h"
#include "app/desktopkeys.h"
#include "app/differenceswindow.h"
#include "app/disassemblywindow.h"
#include "app/errorhandler.h"
#include "app/filedialogs.h"
#include "app/filedrop.h"
#include "app/gotoaddress.h"
#include "app/messages.h"
#include "app/portmenu.h"
#include "app/questions.h"
#include "app/recentfiles.h"
#include "app/settledialog.h"
#include "app/sidescrollbar.h"
#include "app/unit2.h"
#include "app/windowplacement.h"
#include "app/wordcelldelegate.h"
#include "common/settings.h"
#include "link/serialprogrammer.h"
#include "ops/configedit.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>

#include <array>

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

// The texts are made when they are shown, once the language is installed.
QString programCaption() {
    return TForm1::tr("Valdrix mémoire programme");
}

QString configCaption() {
    return TForm1::tr("Valdrix configuration mémoire");
}

QString dataCaption() {
    return TForm1::tr("Valdrix mémoire EEPROM");
}

QString verifyAdvice() {
    return TForm1::tr("Cochez Programmer > Vérifier avant protection pour la vérifier avant de la "
                      "protéger.");
}

QString eepromNotRead() {
    return TForm1::tr("EEPROM non lue : le programmateur n'a pas de commande pour la lire");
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

// Menu texts keep the access keys given here, and only those: should
// anything (a desktop's accelerator manager, for one) rewrite a text, it is
// put back, so that the letters stay those of app/accesskeys.h. The text
// kept is the one the item was made with, already translated: the language
// is installed before the window is made and never changes.
void keepPlainText(QAction* action) {
    const QString text = action->text();
    QObject::connect(action, &QAction::changed, action, [action, text] {
        if (action->text() != text)
            action->setText(text);
    });
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Valdrix"));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    createMenu();
    createWidgets();
    statusView = WidgetStatusView(Label1, Label2, ProgressBar1);
    connect(&session_, &session::ChipSession::busyChanged, this, &TForm1::programmerBusyChanged);
    connect(&session_, &session::ChipSession::headingChanged, this, &TForm1::showHeading);
    connect(&session_, &session::ChipSession::imageReplacing, this, &TForm1::draw);
    // What the configuration window says of the device ID follows where the
    // image came from.
    connect(&session_, &session::ChipSession::imageChanged, this, [this] {
        if (configWindow_)
            configWindow_->setReadBack(session_.isReadBack());
    });
    connect(&session_, &session::ChipSession::fileChosen, this, &rememberDialogFolder);
    connect(&session_, &session::ChipSession::closeDue, this, &TForm1::close);
    // Items that need an image are greyed out until one is on show.
    connect(&session_, &session::ChipSession::heldChanged, this,
            [this] { applyNeeds(*this, session_); });
    applyNeeds(*this, session_);
    placeOnFirstShow(this, kOuterSize, FirstSize::IsTheSmallest);
    setUpDesktopHabits();
    link::LinkSettings line = session_.linkSettings();
    line.settleMs = settings::settleMs(); // --settle, when given, replaces it
    session_.setLinkSettings(line);
    FormCreate();
}

TForm1::~TForm1() {
    // The views go with the window, after the tables they show; the
    // disassembly window, which reads the program table, goes before it.
    for (QTableView* table : {tableauprog, tableauconfig, tableaudata})
        table->setModel(nullptr);
    delete findChild<DisassemblyWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void TForm1::setTrace(link::WireTrace* trace) {
    link::LinkSettings line = session_.linkSettings();
    line.trace = trace;
    session_.setLinkSettings(line);
}

link::SerialLink& TForm1::serialLink() {
    return dynamic_cast<link::SerialProgrammer&>(session_.activeProgrammer()).serialLink();
}

void TForm1::FormCreate() {
    setPortName(QStringLiteral("COM1"));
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

void TForm1::setEditsQuestion(EditsQuestion question) {
    askAboutEdits_ = std::move(question);
}

void TForm1::setProtectionQuestion(ProtectionQuestion question) {
    askToProtect_ = std::move(question);
}

void TForm1::setChangedFileQuestion(ChangedFileQuestion question) {
    askAboutChangedFile_ = std::move(question);
}

void TForm1::setOverwriteQuestion(OverwriteQuestion question) {
    askToOverwrite_ = std::move(question);
}

void TForm1::setAddressAsker(AddressAsker asker) {
    askAddress_ = std::move(asker);
}

void TForm1::createMenu() {
    // The access keys (the '&' in each text) are listed in app/accesskeys.h.
    Fichier1 = menuBar()->addMenu(tr("&Fichier"));
    Ouvrir1 = addCommand(Fichier1, tr("&Ouvrir"), &TForm1::Ouvrir1Click, Need::IdleProgrammer);
    Enregistrersous1 =
        addCommand(Fichier1, tr("&Enregistrer sous…"), &TForm1::Enregistrersous1Click, Need::Image);
    Fichiersrecents1 = new RecentFilesMenu(this);
    Fichier1->addMenu(Fichiersrecents1);
    declareNeed(Fichiersrecents1->menuAction(), Need::IdleProgrammer);
    Fichier1->addSeparator();
    Quitter1 = addCommand(Fichier1, tr("&Quitter"), &TForm1::Quitter1Click, Need::Nothing);
    Programmer1 = menuBar()->addMenu(tr("&Programmer"));
    Tout1 = addCommand(Programmer1, tr("&Tout"), &TForm1::Tout1Click, Need::IdleProgrammer);
    Effacer1 =
        addCommand(Programmer1, tr("&Effacer"), &TForm1::Effacer1Click, Need::IdleProgrammer);
    Lire1 = addCommand(Programmer1, tr("&Lire"), &TForm1::Lire1Click, Need::IdleProgrammer);
    Verifier1 = addCommand(Programmer1, tr("&Vérifier"), &TForm1::Verifier1Click, Need::Image);
    Verifiereffacement1 = addCommand(Programmer1, tr("Vérifier l'e&ffacement"),
                                     &TForm1::Verifiereffacement1Click, Need::IdleProgrammer);
    Verifierapres1 = addOption(tr("Vérifier &après programmation"),
                               settings::verifyAfterProgramming(), &TForm1::Verifierapres1Click);
    Verifieravant1 = addOption(tr("Vérifier avant p&rotection"), settings::verifyBeforeProtect(),
                               &TForm1::Verifieravant1Click);
    Programmer1->addSeparator();
    Port1 = new PortMenu([this] { return session_.portName(); }, this);
    Programmer1->addMenu(Port1);
    declareNeed(Port1->menuAction(), Need::IdleProgrammer);
    Voir1 = menuBar()->addMenu(tr("&Voir"));
    IDlocations1 =
        addCommand(Voir1, tr("&Config ID"), &TForm1::IDlocations1Click, Need::IdleProgrammer);
    Data2 = addCommand(Voir1, tr("&Data"), &TForm1::Data2Click, Need::IdleProgrammer);
    Programme2 =
        addCommand(Voir1, tr("&Programme"), &TForm1::Programme2Click, Need::IdleProgrammer);
    Configuration1 =
        addCommand(Voir1, tr("Co&nfiguration"), &TForm1::Configuration1Click, Need::ImageToShow);
    Allera1 = addCommand(Voir1, tr("&Aller à l'adresse…"), &TForm1::Allera1Click, Need::Image);
    Desassemblage1 =
        addCommand(Voir1, tr("Dé&sassemblage"), &TForm1::Desassemblage1Click, Need::ImageToShow);
    Differences1 = addCommand(Voir1, tr("Di&fférences"), &TForm1::Differences1Click, Need::Nothing);
    markViewsAsAGroup();
    Aide1 = menuBar()->addMenu(tr("&Aide"));
    Apropos2 = addCommand(Aide1, tr("&A propos"), &TForm1::Apropos2Click, Need::Nothing);

    for (QMenu* menu : std::initializer_list<QMenu*>{Fichier1, Fichiersrecents1, Programmer1, Port1,
                                                     Voir1, Aide1})
        keepPlainText(menu->menuAction());
}

QAction* TForm1::addCommand(QMenu* menu, const QString& text, void (TForm1::*handler)(),
                            Need need) {
    QAction* action = menu->addAction(text);
    declareNeed(action, need);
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
    declareNeed(option, Need::IdleProgrammer);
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

    Label3 = hiddenLabel(area, tr("Adresse"), kAddressHeadingPlace);
    const std::array<QLabel**, 8> dataHeadings{&Label4, &Label5, &Label6,  &Label7,
                                               &Label8, &Label9, &Label10, &Label11};
    for (int word = 0; word < int(dataHeadings.size()); ++word)
        *dataHeadings[std::size_t(word)] =
            hiddenLabel(area, tr("Data %1").arg(word + 1),
                        {kFirstDataHeadingLeft + kColumnSection * word, kHeadingTop});

    tableauprog = createTable(tables().prog, kProgGeometry);
    tableauconfig = createTable(tables().config, kConfigGeometry);
    // Its two rows fill its 33 pixels but for the last grid line: they are
    // shown whole and need no scroll bar.
    tableauconfig->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableaudata = createTable(tables().data, kDataGeometry);
    differences_ = new DifferencesDisplay(session_, tableauprog, tableauconfig, this);
    // The scroll bars stand beside the tables, so that the eight columns of
    // words are seen whole and never scroll sideways.
    for (QTableView* table : {tableauprog, tableaudata})
        addSideScrollBar(table);
    for (QTableView* table : {tableauprog, tableauconfig, tableaudata})
        copyCellsOnCopyKey(table);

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
    session_.run(command, talksToProgrammer, [](const QString& text) { reportError(text); });
}

void TForm1::runProgrammerCommand(const std::function<session::Report()>& flow) {
    runCommand([this, flow] { tell(flow()); }, true);
}

void TForm1::runOnFileAsItIsNow(const std::function<session::Report()>& flow) {
    runCommand(
        [this, flow] {
            // Edits are not thrown away by a reload the user did not ask for.
            if (!takeChangeOnDisk(true))
                return;
            tell(flow());
        },
        true);
}

void TForm1::tell(const session::Report& report) {
    for (const ops::Outcome& outcome : report.outcomes)
        showMessage(outcome.kind == ops::Outcome::Kind::Warning ? MessageKind::Warning
                                                                : MessageKind::Information,
                    outcome.text);
}

// While a programmer command runs, the actions that would disturb it are
// disabled and the pointer over the window says that it works (the first
// wait, up to 4 s for an erase, shows nothing else); when it ends, its
// status and progress bar go (a port that cannot be opened ends a command
// before it hides them).
void TForm1::programmerBusyChanged(bool busy) {
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        statusView.setStatusVisible(false);
        statusView.setProgressVisible(false);
    }
    showHeading();
    applyNeeds(*this, session_);
    updateConfigEditing();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A command is pumping events: it goes on to its end, and the window
    // closes when it returns.
    if (session_.isCommandRunning()) {
        session_.deferClose();
        event->ignore();
        return;
    }
    // Only a question answered and a save done let the window close: an
    // error that ends the command (a save refused) keeps it open.
    bool goOn = false;
    runCommand([this, &goOn] { goOn = settleEdits(); }, false);
    if (!goOn) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::draw() {
    tableauconfig->hide();
    tableaudata->hide();
    Label1->show();
    for (QLabel* heading :
         {Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11})
        heading->show();
    setWindowTitle(programCaption());
    tableauprog->show();
    markViewOnShow();
}

void TForm1::Ouvrir1Click() {
    runCommand(
        [this] {
            const FileChooser& choose = chooseFile_ ? chooseFile_ : FileChooser(chooseHexFile);
            if (const std::optional<QString> chosen = choose(this, fileName()))
                loadChosenFile(*chosen);
        },
        false);
}

void TForm1::loadChosenFile(const QString& path) {
    if (settleEdits())
        tell(session_.open(path));
}

void TForm1::reloadChangedFile() {
    runCommand([this] { takeChangeOnDisk(false); }, false);
}

void TForm1::showHeading() {
    const bool eepromLine =
        session_.isReadBack() && !tableaudata->isHidden() && !session_.isProgrammerBusy();
    const QString heading = session_.heading();
    setLabelText(Label1, eepromLine ? heading + QLatin1Char('\n') + eepromNotRead() : heading);
}

void TForm1::Quitter1Click() {
    runCommand([this] { close(); }, false);
}

void TForm1::Enregistrersous1Click() {
    runCommand([this] { tell(session_.save(saveChooser(), overwriteQuestion())); }, false);
}

ops::ProgrammingOptions TForm1::programmingOptions() const {
    return {Verifierapres1->isChecked(), Verifieravant1->isChecked()};
}

namespace {

// The window's own way to verify a protected image: the option to tick.
session::Report withVerifyAdvice(session::Report report) {
    if (report.programUnverified)
        report.outcomes.front().text += QLatin1Char('\n') + verifyAdvice();
    return report;
}

} // namespace

void TForm1::Tout1Click() {
    runOnFileAsItIsNow([this] {
        if (session_.isProgrammable() && !protectionConfirmed())
            return session::Report{};
        return withVerifyAdvice(session_.program(programmingOptions(), statusView));
    });
}

void TForm1::Effacer1Click() {
    runProgrammerCommand([this] { return session_.erase(); });
}

void TForm1::Lire1Click() {
    runProgrammerCommand([this] {
        if (!settleEdits())
            return session::Report{};
        return session_.readBack(statusView);
    });
}

void TForm1::Verifier1Click() {
    runOnFileAsItIsNow([this] { return session_.verify(statusView); });
}

void TForm1::Verifiereffacement1Click() {
    runProgrammerCommand([this] { return session_.blankCheck(statusView); });
}

void TForm1::Verifierapres1Click(bool checked) {
    runCommand([this, checked] { session_.setVerifyAfterProgramming(checked); }, false);
}

void TForm1::Verifieravant1Click(bool checked) {
    runCommand([this, checked] { session_.setVerifyBeforeProtect(checked); }, false);
}

void TForm1::showView(QTableView* table, const QString& caption, const QRect& place) {
    markViewOnShow(); // an item chosen without an image is not left checked
    if (!session_.hasImage())
        return tell(session::ChipSession::noFile());
    setWindowTitle(caption);
    for (QTableView* other : {tableauprog, tableauconfig, tableaudata})
        if (other != table)
            other->hide();
    table->setGeometry(place);
    table->show();
    markViewOnShow();
    showHeading();
}

void TForm1::markViewsAsAGroup() {
    views_ = new QActionGroup(this);
    views_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* view : {IDlocations1, Data2, Programme2}) {
        view->setCheckable(true);
        views_->addAction(view);
    }
}

void TForm1::markViewOnShow() {
    const std::pair<QAction*, QTableView*> views[] = {
        {IDlocations1, tableauconfig}, {Data2, tableaudata}, {Programme2, tableauprog}};
    for (const auto& [item, table] : views)
        item->setChecked(!table->isHidden());
}

int TForm1::extraHeight() const {
    return std::max(0, height() - minimumHeight());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOutForSize();
}

void TForm1::layOutForSize() {
    const int extra = extraHeight();
    tableauprog->resize(kProgGeometry.width(), kProgGeometry.height() + extra);
    if (tableaudata->pos() == kViewPlace) // Voir > Data has shown it
        tableaudata->resize(tableaudata->width(), kDataViewHeight + extra);
    Label1->move(kFileLabelPlace + QPoint(0, extra));
    Label2->move(kStatusLabelPlace + QPoint(0, extra));
    ProgressBar1->move(kProgressGeometry.topLeft() + QPoint(0, extra));
}

void TForm1::Programme2Click() {
    runCommand([this] { showView(tableauprog, programCaption(), tableauprog->geometry()); }, false);
}

void TForm1::IDlocations1Click() {
    runCommand(
        [this] {
            showView(tableauconfig, configCaption(),
                     QRect(kViewPlace, tableauconfig->geometry().size()));
        },
        false);
}

void TForm1::Data2Click() {
    runCommand(
        [this] {
            showView(
                tableaudata, dataCaption(),
                QRect(kViewPlace, QSize(tableaudata->width(), kDataViewHeight + extraHeight())));
        },
        false);
}

void TForm1::Configuration1Click() {
    runCommand(
        [this] {
            if (!session_.hasImage())
                return tell(session::ChipSession::noFile());
            if (!configWindow_) {
                makeConfigWindow();
                centreOver(configWindow_, this);
            }
            configWindow_->show();
            configWindow_->raise();
            configWindow_->activateWindow();
        },
        false);
}

void TForm1::Differences1Click() {
    runCommand([this] { differences_->showWindow(); }, false);
}

void TForm1::Desassemblage1Click() {
    runCommand([this] { showDisassembly(*this); }, false);
}

void TForm1::Allera1Click() {
    runCommand(
        [this] {
            if (!session_.hasImage())
                return tell(session::ChipSession::noFile());
            const AddressAsker& ask = askAddress_ ? askAddress_ : AddressAsker(askWordAddress);
            const std::optional<QString> typed = ask(this);
            if (!typed)
                return;
            const std::optional<WordCell> cell = cellOfWordAddress(*typed);
            if (!cell)
                return showMessage(MessageKind::Warning, notAWordAddressText(*typed));
            const std::array<void (TForm1::*)(), 3> viewOfArea{
                &TForm1::Programme2Click, &TForm1::IDlocations1Click, &TForm1::Data2Click};
            (this->*viewOfArea[std::size_t(cell->area)])();
            QTableView* table = std::array{tableauprog, tableauconfig, tableaudata}[cell->area];
            const QModelIndex index = table->model()->index(cell->row, cell->column);
            table->setCurrentIndex(index);
            table->scrollTo(index);
            table->setFocus();
        },
        false);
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

// Desktop habits: keyboard shortcuts and F10, the port and recent-file
// submenus, dropped files, and the reload of the file on show when it
// changes on disk.

void TForm1::setUpDesktopHabits() {
    setMenuShortcut(Ouvrir1, kOpenKeys);
    setMenuShortcut(Enregistrersous1, kSaveAsKeys);
    setMenuShortcut(Quitter1, kQuitKeys);
    setMenuShortcut(Tout1, kProgramKeys);
    setMenuShortcut(Effacer1, kEraseKeys);
    setMenuShortcut(Lire1, kReadKeys);
    setMenuShortcut(Verifier1, kVerifyKeys);
    setMenuShortcut(Allera1, kGoToKeys);
    setMenuShortcut(Apropos2, kAboutKeys);
    openMenuBarOnF10(this);

    connect(Port1, &PortMenu::portChosen, this, &TForm1::choosePort);
    connect(Port1, &PortMenu::settleChosen, this, [this](int ms) { chooseSettleMs(session_, ms); });
    connect(Fichiersrecents1, &RecentFilesMenu::fileChosen, this, &TForm1::openRecentFile);

    // A drop is taken when Fichier > Ouvrir could be chosen.
    new HexFileDrop(
        this, [this] { return Ouvrir1->isEnabled() && !isCommandRunning(); },
        [this](const QString& path) { openFile(path); });

    // The file on show changed on disk: it is read again now, or when the
    // running command ends.
    connect(&session_, &session::ChipSession::reloadDue, this, &TForm1::reloadChangedFile);
}

void TForm1::choosePort(const QString& name) {
    session_.choosePort(name);
}

void TForm1::openFile(const QString& path) {
    runCommand([this, path] { loadChosenFile(path); }, false);
}

void TForm1::openRecentFile(const QString& path) {
    runCommand(
        [this, path] {
            if (!QFileInfo::exists(path)) {
                session_.forgetRecentFile(path);
                showMessage(MessageKind::Warning, vanishedRecentFileText(path));
                return;
            }
            loadChosenFile(path);
        },
        false);
}

// Voir > Configuration as an editor: each change goes into the tables
// through the session, which marks the image modified.
void TForm1::makeConfigWindow() {
    configWindow_ = new ConfigWindow(tables().config, this);
    configWindow_->setReadBack(session_.isReadBack());
    connect(configWindow_, &ConfigWindow::settingChosen, this, [this](int field, int setting) {
        runCommand(
            [this, field, setting] {
                const chip::ConfigField& chosen = chip::configFields()[std::size_t(field)];
                session_.setConfigChoice({&chosen, &chosen.settings[std::size_t(setting)]});
            },
            false);
    });
    connect(configWindow_, &ConfigWindow::idWordEdited, this, [this](int index, int word) {
        runCommand([this, index, word] { session_.setIdWord(index, std::uint16_t(word)); }, false);
    });
    updateConfigEditing();
}

// Editable with an image on show, and not while a command talks to the
// programmer (it reads the tables as it writes the chip).
void TForm1::updateConfigEditing() {
    if (configWindow_)
        configWindow_->setEditable(session_.hasImage() && !session_.isProgrammerBusy());
}

session::ChipSession::SaveChooser TForm1::saveChooser() {
    FileChooser choose = chooseSaveFile_ ? chooseSaveFile_ : FileChooser(chooseSaveFile);
    return [this, choose](const QString& offered) {
        return choose(this, outsideSamplesFolder(offered));
    };
}

session::ChipSession::OverwriteQuestion TForm1::overwriteQuestion() {
    OverwriteQuestion ask =
        askToOverwrite_ ? askToOverwrite_ : OverwriteQuestion(askToOverwriteChangedFile);
    return [this, ask](const QString& path) { return ask(this, path); };
}

bool TForm1::settleEdits() {
    const EditsQuestion& ask = askAboutEdits_ ? askAboutEdits_ : EditsQuestion(askAboutEdits);
    const session::ChipSession::Settled settled =
        session_.settleEdits([&] { return ask(this); }, saveChooser(), overwriteQuestion());
    tell(settled.report);
    return settled.goOn;
}

bool TForm1::takeChangeOnDisk(bool canCancel) {
    const ChangedFileQuestion& ask =
        askAboutChangedFile_ ? askAboutChangedFile_ : ChangedFileQuestion(askAboutChangedFile);
    const session::ChipSession::Settled taken =
        session_.takeChangeOnDisk([&] { return ask(this, session_.fileName(), canCancel); });
    tell(taken.report);
    return taken.goOn;
}

bool TForm1::protectionConfirmed() {
    const std::optional<QString> warning = ops::protectionWarning(tables().config);
    if (!warning)
        return true;
    const ProtectionQuestion& ask =
        askToProtect_ ? askToProtect_ : ProtectionQuestion(app::askToProtect);
    return ask(this, *warning);
}

} // namespace valdrix::app
