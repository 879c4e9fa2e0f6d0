#include "app/window/mainwindow.h"

// The three views of the image (program memory, configuration, EEPROM): their
// tables, headings and places, the Voir items that show them, and the
// windows that show the image otherwise (Désassemblage, Différences).

#include "app/dialogs/messages.h"
#include "app/views/copycells.h"
#include "app/views/differenceswindow.h"
#include "app/views/disassemblywindow.h"
#include "app/views/eeprombyteswindow.h"
#include "app/views/sidescrollbar.h"
#include "app/views/wordcelldelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>

#include <array>

namespace valdrix::app {

using session::Command;

namespace {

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
constexpr QPoint kSerialLabelPlace(400, 352); // beside the file's label
constexpr QPoint kStatusLabelPlace(140, 376);
constexpr QRect kProgressGeometry(139, 392, 190, 16);

// Column headings: "Adresse" over the labels, "Data 1" .. "Data 8" over the
// words, one a column.
constexpr QPoint kAddressHeadingPlace(20, 8);
constexpr int kFirstDataHeadingLeft = 72;
constexpr int kHeadingTop = 8;

// The texts are made when they are shown, once the language is installed.
QString programCaption() {
    return MainWindow::tr("Valdrix mémoire programme");
}

QString configCaption() {
    return MainWindow::tr("Valdrix configuration mémoire");
}

QString dataCaption() {
    return MainWindow::tr("Valdrix mémoire EEPROM");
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

// The word's cell in the program-memory table as its view has it (the view
// may show the table through a proxy): row of eight, column after the label.
QModelIndex cellOf(const QTableView& view, const AreaTableModel& program, std::uint32_t address) {
    const std::uint32_t offset = address - program.layout().base;
    return view.model()->index(int(offset / chip::kWordsPerRow),
                               int(offset % chip::kWordsPerRow) + 1);
}

// Shows the word in the main window's program-memory table, as Voir >
// Programme does, its cell selected; not while a programmer command runs.
void showWordInTable(MainWindow& window, std::uint32_t address) {
    if (!window.programViewAction->isEnabled() || window.isCommandRunning())
        return;
    window.onProgramView();
    const QModelIndex cell = cellOf(*window.programMemoryTable, window.tables().prog, address);
    window.programMemoryTable->selectionModel()->setCurrentIndex(
        cell, QItemSelectionModel::ClearAndSelect);
    window.programMemoryTable->scrollTo(cell);
    window.raise();
    window.activateWindow();
}

// Voir > Désassemblage of `window`: its disassembly window, made the first
// time and shown; "Pas de fichier ouvert" without an image. An activated
// line shows the Programme view with the word's cell selected.
void showDisassembly(MainWindow& window) {
    if (!window.chipSession().hasImage()) {
        for (const ops::Message& outcome : session::ChipSession::noFile().messages)
            showMessage(MessageKind::Warning, outcome.text);
        return;
    }
    auto* shown = window.findChild<DisassemblyWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown) {
        shown = new DisassemblyWindow(window.tables().prog, &window);
        QObject::connect(shown, &DisassemblyWindow::wordActivated, &window,
                         [&window](std::uint32_t address) { showWordInTable(window, address); });
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace

QTableView* MainWindow::createTable(AreaTableModel& model, const QRect& geometry) {
    auto* table = new QTableView(formArea_);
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

void MainWindow::createWidgets() {
    // The original form's client area, at its own size, inside the window's
    // central widget, which centres it when the window is wider.
    setCentralWidget(new QWidget(this));
    formArea_ = new QWidget(centralWidget());
    formArea_->setObjectName(QStringLiteral("formArea"));
    QWidget* area = formArea_;

    addressHeading = hiddenLabel(area, tr("Adresse"), kAddressHeadingPlace);
    for (int word = 0; word < int(wordHeadings.size()); ++word)
        wordHeadings[std::size_t(word)] =
            hiddenLabel(area, tr("Data %1").arg(word + 1),
                        {kFirstDataHeadingLeft + kColumnSection * word, kHeadingTop});

    programMemoryTable = createTable(tables().prog, kProgGeometry);
    configTable = createTable(tables().config, kConfigGeometry);
    // Its two rows fill its 33 pixels but for the last grid line: they are
    // shown whole and need no scroll bar.
    configTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dataTable = createTable(tables().data, kDataGeometry);
    differences_ = new DifferencesDisplay(session_, programMemoryTable, configTable, this);
    // The scroll bars stand beside the tables, so that the eight columns of
    // words are seen whole and never scroll sideways.
    for (QTableView* table : {programMemoryTable, dataTable})
        addSideScrollBar(table);
    for (QTableView* table : {programMemoryTable, configTable, dataTable})
        copyCellsOnCopyKey(table);

    headingLabel = hiddenLabel(area, QString(), kFileLabelPlace);
    serialLabel = hiddenLabel(area, QString(), kSerialLabelPlace);
    statusLabel = hiddenLabel(area, QString(), kStatusLabelPlace);

    progressBar = new QProgressBar(area);
    progressBar->setGeometry(kProgressGeometry);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->hide();
}

void MainWindow::draw() {
    configTable->hide();
    dataTable->hide();
    headingLabel->show();
    addressHeading->show();
    for (QLabel* heading : wordHeadings)
        heading->show();
    setWindowTitle(programCaption());
    programMemoryTable->show();
    markViewOnShow();
}

void MainWindow::showView(QTableView* table, const QString& caption, const QRect& place) {
    markViewOnShow(); // an item chosen without an image is not left checked
    if (!session_.hasImage())
        return tell(session::ChipSession::noFile());
    setWindowTitle(caption);
    for (QTableView* other : {programMemoryTable, configTable, dataTable})
        if (other != table)
            other->hide();
    table->setGeometry(place);
    table->show();
    markViewOnShow();
    showHeading();
}

int MainWindow::extraHeight() const {
    return std::max(0, height() - minimumHeight());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOutForSize();
}

void MainWindow::layOutForSize() {
    // Wider than at first, the window shows the original form centred, not
    // beside two thirds of empty grey; taller, the table takes the height.
    const int extraWidth = std::max(0, width() - minimumWidth());
    formArea_->setGeometry(extraWidth / 2, 0, centralWidget()->width() - extraWidth,
                           centralWidget()->height());
    const int extra = extraHeight();
    programMemoryTable->resize(kProgGeometry.width(), kProgGeometry.height() + extra);
    if (dataTable->pos() == kViewPlace) // Voir > Data has shown it
        dataTable->resize(dataTable->width(), kDataViewHeight + extra);
    headingLabel->move(kFileLabelPlace + QPoint(0, extra));
    serialLabel->move(kSerialLabelPlace + QPoint(0, extra));
    statusLabel->move(kStatusLabelPlace + QPoint(0, extra));
    progressBar->move(kProgressGeometry.topLeft() + QPoint(0, extra));
}

void MainWindow::onProgramView() {
    runCommand(Command::ViewProgram, [this] {
        showView(programMemoryTable, programCaption(), programMemoryTable->geometry());
    });
}

void MainWindow::onConfigView() {
    runCommand(Command::ViewIdLocations, [this] {
        showView(configTable, configCaption(), QRect(kViewPlace, configTable->geometry().size()));
    });
}

void MainWindow::onDataView() {
    runCommand(Command::ViewData, [this] {
        showView(dataTable, dataCaption(),
                 QRect(kViewPlace, QSize(dataTable->width(), kDataViewHeight + extraHeight())));
    });
}

void MainWindow::onDifferences() {
    runCommand(Command::Differences, [this] { differences_->showWindow(); });
}

void MainWindow::onEepromBytes() {
    runCommand(Command::EepromBytes, [this] {
        if (!session_.hasImage())
            return tell(session::ChipSession::noFile());
        auto* shown = findChild<EepromBytesWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!shown)
            shown = new EepromBytesWindow(tables().data, this);
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
}

void MainWindow::onDisassembly() {
    runCommand(Command::Disassembly, [this] { showDisassembly(*this); });
}

} // namespace valdrix::app
