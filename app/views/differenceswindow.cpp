#include "app/views/differenceswindow.h"

#include "app/desktop/desktopkeys.h"
#include "app/views/differencemarks.h"
#include "session/chipsession.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace valdrix::app {

namespace {

enum Column { Address, Expected, Read, ColumnCount };

} // namespace

void DifferencesModel::setDifferences(std::vector<ops::WordDifference> differences) {
    beginResetModel();
    differences_ = std::move(differences);
    endResetModel();
}

int DifferencesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(differences_.size());
}

int DifferencesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferencesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ops::WordDifference& difference = differences_[std::size_t(index.row())];
    if (role == Qt::AccessibleDescriptionRole || role == Qt::ToolTipRole)
        return ops::differenceLine(difference);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Address:
        return image::hex4(difference.address);
    case Expected:
        return image::hex4(difference.expected);
    case Read:
        return image::hex4(difference.read);
    default:
        return {};
    }
}

QVariant DifferencesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Address:
        return tr("Adresse");
    case Expected:
        return tr("Attendu");
    case Read:
        return tr("Lu");
    default:
        return {};
    }
}

DifferencesWindow::DifferencesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DifferencesWindow"));
    setWindowTitle(tr("Valdrix différences"));
    closeOnEscape(this);
    auto* layout = new QVBoxLayout(this);
    count_ = new QLabel(this);
    count_->setTextFormat(Qt::PlainText);
    layout->addWidget(count_);

    table_ = new QTableView(this);
    table_->setModel(&model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    // Ctrl+C in the table copies the rows, not the one cell an item view
    // copies by itself; the context menu offers the same.
    table_->installEventFilter(this);
    auto* copyRows = new QAction(tr("Copier"), table_);
    copyRows->setShortcut(QKeySequence::Copy);
    copyRows->setShortcutContext(Qt::WidgetShortcut);
    connect(copyRows, &QAction::triggered, this, &DifferencesWindow::copy);
    table_->addAction(copyRows);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);

    resize(320, 360);
    setDifferences({});
}

void DifferencesWindow::setDifferences(std::vector<ops::WordDifference> differences) {
    const auto count = qsizetype(differences.size());
    model_.setDifferences(std::move(differences));
    if (count == 0)
        count_->setText(tr("Aucune différence relevée par la dernière vérification"));
    else
        count_->setText(tr("%n mots différents à la dernière vérification", nullptr, int(count)));
}

bool DifferencesWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool copyKeys =
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
    if (watched != table_ || !copyKeys)
        return QWidget::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress)
        copy();
    return true;
}

QString DifferencesWindow::copiedText() const {
    const std::vector<ops::WordDifference>& differences = model_.differences();
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        for (int row = 0; row < int(differences.size()); ++row)
            rows.push_back(row);
    std::ranges::sort(rows);
    QString text;
    for (const int row : rows)
        text += ops::differenceLine(differences[std::size_t(row)]) + QLatin1Char('\n');
    return text;
}

void DifferencesWindow::copy() const {
    QGuiApplication::clipboard()->setText(copiedText());
}

namespace {

// The image table a main-window view shows, before any marks stand between.
AreaTableModel& tableOf(const QTableView& view) {
    return *qobject_cast<AreaTableModel*>(view.model());
}

} // namespace

DifferencesDisplay::DifferencesDisplay(session::ChipSession& session, QTableView* program,
                                       QTableView* config, QWidget* window)
    : QObject(window), session_(session), mainWindow_(window),
      programMarks_(markDifferencesIn(program, tableOf(*program))),
      configMarks_(markDifferencesIn(config, tableOf(*config))) {
    connect(&session_, &session::ChipSession::differencesChanged, this,
            &DifferencesDisplay::update);
    update();
}

void DifferencesDisplay::showWindow() {
    if (!window_) {
        window_ = new DifferencesWindow(mainWindow_);
        window_->setDifferences(session_.differences());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void DifferencesDisplay::update() {
    programMarks_->setDifferences(session_.differences());
    configMarks_->setDifferences(session_.differences());
    if (window_)
        window_->setDifferences(session_.differences());
}

} // namespace valdrix::app
