#include "app/views/eeprombyteswindow.h"

#include "app/desktop/desktopkeys.h"
#include "image/hextext.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace valdrix::app {

EepromBytesModel::EepromBytesModel(const AreaTableModel& data, QObject* parent)
    : QAbstractTableModel(parent), data_(&data) {
    // Any change of the data table: every row of bytes may show it.
    const auto changed = [this] {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    };
    connect(&data, &QAbstractItemModel::dataChanged, this, changed);
    connect(&data, &QAbstractItemModel::modelReset, this, changed);
}

std::uint8_t EepromBytesModel::byteAt(int offset) const {
    return std::uint8_t(data_->wordValue(data_->layout().base + std::uint32_t(offset)));
}

int EepromBytesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !data_ ? 0 : data_->layout().words() / kBytesPerRow;
}

int EepromBytesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kCharactersColumn + 1;
}

// Printable ASCII as it is, anything else a dot.
QString EepromBytesModel::characters(int row) const {
    QString text;
    for (int column = 0; column < kBytesPerRow; ++column) {
        const std::uint8_t byte = byteAt(row * kBytesPerRow + column);
        text += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QLatin1Char('.');
    }
    return text;
}

QVariant EepromBytesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !data_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int row = index.row();
    if (index.column() == 0)
        return image::hex4(data_->layout().base + std::uint32_t(row * kBytesPerRow));
    if (index.column() == kCharactersColumn)
        return characters(row);
    const std::uint8_t byte = byteAt(row * kBytesPerRow + index.column() - 1);
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QVariant EepromBytesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return tr("Adresse");
    if (section == kCharactersColumn)
        return tr("Caractères");
    return QString(QLatin1Char("0123456789ABCDEF"[section - 1]));
}

EepromBytesWindow::EepromBytesWindow(const AreaTableModel& eeprom, QWidget* parent)
    : QWidget(parent, Qt::Window), bytes_(new EepromBytesModel(eeprom, this)),
      view_(new QTableView(this)) {
    setObjectName(QStringLiteral("EepromBytesWindow"));
    setWindowTitle(tr("Valdrix octets EEPROM"));
    closeOnEscape(this);
    view_->setModel(bytes_);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->verticalHeader()->hide();
    view_->setAccessibleName(tr("Octets de l'EEPROM de données"));
    // Rows one line high, columns as wide as their contents.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Wide enough for every column, and a third of the rows.
    view_->resizeColumnsToContents();
    int width = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < bytes_->columnCount(); ++column)
        width += view_->columnWidth(column);
    resize(width, view_->horizontalHeader()->sizeHint().height() +
                      view_->verticalHeader()->defaultSectionSize() * 16);
}

} // namespace valdrix::app
