#include "app/views/copycells.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <map>
#include <set>

namespace valdrix::app {

namespace {

constexpr int kAddressColumn = 0;

class CopyKey final : public QObject {
public:
    explicit CopyKey(QTableView* table) : QObject(table), table_(table) {
        table->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != table_)
            return false;
        const bool isKey =
            event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        if (!isKey || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        // Taken here, before any shortcut of the window and before the
        // view's own copy of the current cell alone.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            if (const QString text = selectedCellsText(*table_); !text.isEmpty())
                QGuiApplication::clipboard()->setText(text);
        return true;
    }

private:
    QTableView* table_;
};

} // namespace

QString selectedCellsText(const QTableView& table) {
    const QItemSelectionModel* selection = table.selectionModel();
    if (!selection || !table.model())
        return {};
    std::map<int, std::set<int>> columnsOfRow;
    for (const QModelIndex& index : selection->selectedIndexes())
        columnsOfRow[index.row()].insert(index.column());
    QStringList lines;
    for (const auto& [row, columns] : columnsOfRow) {
        QStringList words{table.model()->index(row, kAddressColumn).data().toString()};
        for (const int column : columns)
            if (column != kAddressColumn)
                words << table.model()->index(row, column).data().toString();
        lines << words.join(u' ');
    }
    return lines.join(u'\n');
}

void copyCellsOnCopyKey(QTableView* table) {
    new CopyKey(table);
}

} // namespace valdrix::app
