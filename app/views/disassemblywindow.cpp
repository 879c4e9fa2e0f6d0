#include "app/views/disassemblywindow.h"

#include "app/desktop/desktopkeys.h"
#include "app/dialogs/messages.h"
#include "chip/disassembler.h"
#include "common/error.h"
#include "image/hextext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace valdrix::app {

namespace {

constexpr QSize kInitialSize(420, 480);

// Four upper-case digits, as the memory tables show addresses and words
// (the lines copied keep gpdasm's lower case, see lines()).
QString hexText(std::uint32_t value) {
    return image::hex4(value);
}

// The rows of DisassemblyModel whose word is listed.
class ListedWords : public QSortFilterProxyModel {
public:
    ListedWords(DisassemblyModel& words, QObject* parent)
        : QSortFilterProxyModel(parent), words_(words) {
        setSourceModel(&words);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        return words_.listedWord(sourceRow).has_value();
    }

private:
    DisassemblyModel& words_;
};

} // namespace

DisassemblyModel::DisassemblyModel(const AreaTableModel& program, QObject* parent)
    : QAbstractTableModel(parent), program_(program) {
    connect(&program_, &QAbstractItemModel::dataChanged, this, &DisassemblyModel::tableChanged);
    connect(&program_, &QAbstractItemModel::modelAboutToBeReset, this,
            &DisassemblyModel::beginResetModel);
    connect(&program_, &QAbstractItemModel::modelReset, this, &DisassemblyModel::endResetModel);
}

std::uint32_t DisassemblyModel::addressOf(int row) const {
    return program_.layout().base + std::uint32_t(row);
}

std::optional<std::uint16_t> DisassemblyModel::listedWord(int row) const {
    const std::uint16_t word = program_.wordValue(addressOf(row));
    if (chip::leftOutOfListing(word))
        return std::nullopt;
    return word;
}

// A change of cells in rows top to bottom of the table is one of their
// words, eight a row.
void DisassemblyModel::tableChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    const int first = topLeft.row() * chip::kWordsPerRow;
    const int last = std::min(rowCount(), (bottomRight.row() + 1) * chip::kWordsPerRow) - 1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1), {Qt::DisplayRole});
}

int DisassemblyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : program_.layout().words();
}

int DisassemblyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DisassemblyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    if (role == Qt::ToolTipRole)
        return index.column() == Address
                   ? tr("Entrée ou double clic : montre ce mot dans la mémoire programme")
                   : QVariant();
    const std::optional<std::uint16_t> word = listedWord(index.row());
    if (!word)
        return {};
    switch (index.column()) {
    case Address:
        return hexText(addressOf(index.row()));
    case Word:
        return hexText(*word);
    case Mnemonic:
        return QString::fromLatin1(chip::disassemble(*word).mnemonic);
    case Operands:
        return QString::fromStdString(chip::disassemble(*word).operands);
    }
    return {};
}

QVariant DisassemblyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Address:
        return tr("Adresse");
    case Word:
        return tr("Mot");
    case Mnemonic:
        return tr("Instruction");
    case Operands:
        return tr("Opérandes");
    }
    return {};
}

DisassemblyWindow::DisassemblyWindow(const AreaTableModel& program, QWidget* parent)
    : QWidget(parent, Qt::Window), words_(new DisassemblyModel(program, this)),
      listed_(new ListedWords(*words_, this)), view_(new QTableView(this)) {
    setObjectName(QStringLiteral("DisassemblyWindow"));
    setWindowTitle(tr("Valdrix désassemblage"));
    closeOnEscape(this);
    resize(kInitialSize);

    view_->setModel(listed_);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setShowGrid(false);
    view_->verticalHeader()->hide();
    // A row one text line high: 4096 of them are scrolled through.
    view_->verticalHeader()->setMinimumSectionSize(1);
    view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(view_->font()).height() + 2);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setAccessibleName(tr("Désassemblage de la mémoire programme"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    connect(view_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit wordActivated(addressAt(index.row())); });

    // Ctrl+C, and the context menu, copy the lines selected as text.
    auto* copy = new QAction(tr("Copier"), view_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &DisassemblyWindow::copySelection);
    view_->addAction(copy);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

std::uint32_t DisassemblyWindow::addressAt(int row) const {
    return words_->addressOf(listed_->mapToSource(listed_->index(row, 0)).row());
}

QStringList DisassemblyWindow::lines() const {
    QStringList lines;
    for (int row = 0; row < listed_->rowCount(); ++row) {
        const int wordRow = listed_->mapToSource(listed_->index(row, 0)).row();
        if (const std::optional<std::uint16_t> word = words_->listedWord(wordRow))
            lines << QString::fromStdString(
                chip::listingLine(std::uint16_t(words_->addressOf(wordRow)), *word));
    }
    return lines;
}

void DisassemblyWindow::copySelection() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    const QStringList all = lines();
    QString text;
    for (int row : rows)
        text += all.value(row) + QLatin1Char('\n');
    QApplication::clipboard()->setText(text);
}

} // namespace valdrix::app
