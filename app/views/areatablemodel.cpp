#include "app/views/areatablemodel.h"

#include "image/hextext.h"

namespace valdrix::app {

AreaTableModel::AreaTableModel(const session::ChipSession& session, const image::ImageArea& area,
                               QObject* parent)
    : QAbstractTableModel(parent), area_(area) {
    // A blank image: every cell changed, as if the table were new.
    connect(&session, &session::ChipSession::imageBlanked, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&session, &session::ChipSession::rowsChanged, this, &AreaTableModel::rowsChanged);
}

QString AreaTableModel::blankLabel(const chip::AreaLayout& layout, int row) {
    return image::hex4(layout.base + chip::kWordsPerRow * row);
}

bool AreaTableModel::contains(int column, int row) const {
    return column >= 0 && column < kColumns && row >= 0 && row < layout().rows;
}

QString AreaTableModel::cell(int column, int row) const {
    if (!contains(column, row))
        return {};
    if (column == 0)
        return image::hex4(area_.rowAddress(row));
    return image::hex4(area_.rowWord(row, column - 1));
}

QString AreaTableModel::word(std::uint32_t address) const {
    if (!layout().contains(address))
        return {};
    return image::hex4(area_.word(address));
}

void AreaTableModel::rowsChanged(const image::ImageArea* area, int firstRow, int lastRow) {
    if (area != &area_ || firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, kColumns - 1), {Qt::DisplayRole});
}

int AreaTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout().rows;
}

int AreaTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant AreaTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !contains(index.column(), index.row()))
        return {};
    return cell(index.column(), index.row());
}

Qt::ItemFlags AreaTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace valdrix::app
