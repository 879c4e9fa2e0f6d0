#include "app/views/differencemarks.h"

#include "app/views/wordcelldelegate.h"

#include <QTableView>

namespace valdrix::app {

DifferenceMarks::DifferenceMarks(AreaTableModel& table, QObject* parent)
    : QIdentityProxyModel(parent), layout_(table.layout()) {
    setSourceModel(&table);
}

void DifferenceMarks::setDifferences(const std::vector<ops::WordDifference>& differences) {
    QHash<std::uint32_t, std::uint32_t> marked;
    for (const ops::WordDifference& difference : differences)
        if (layout_.contains(difference.address))
            marked.insert(difference.address, difference.read);
    if (marked == marked_)
        return;
    marked_ = std::move(marked);
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1),
                         {kMarkedCellRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

std::optional<std::uint32_t> DifferenceMarks::addressOf(const QModelIndex& index) const {
    if (!index.isValid() || index.column() < 1 || index.column() > chip::kWordsPerRow)
        return std::nullopt;
    return layout_.base + std::uint32_t(index.row() * chip::kWordsPerRow + index.column() - 1);
}

QVariant DifferenceMarks::data(const QModelIndex& index, int role) const {
    if (role != kMarkedCellRole && role != Qt::ToolTipRole && role != Qt::AccessibleDescriptionRole)
        return QIdentityProxyModel::data(index, role);
    const std::optional<std::uint32_t> address = addressOf(index);
    const auto read = address ? marked_.constFind(*address) : marked_.constEnd();
    if (read == marked_.constEnd())
        return QIdentityProxyModel::data(index, role);
    if (role == kMarkedCellRole)
        return true;
    return tr("Lu sur le chip : %1").arg(image::hex4(*read));
}

DifferenceMarks* markDifferencesIn(QTableView* view, AreaTableModel& table) {
    auto* marks = new DifferenceMarks(table, view);
    view->setModel(marks);
    return marks;
}

} // namespace valdrix::app
