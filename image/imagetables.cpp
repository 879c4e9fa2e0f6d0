#include "image/imagetables.h"

#include "common/error.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace valdrix::image {

namespace {

constexpr int kMaxHexDigits = 8; // an unsigned 32-bit value

// The text that every word cell of a blank image holds, shared by all cells.
const QString& blankWordText() {
    static const QString text = QString::fromLatin1(kBlankWordText);
    return text;
}

} // namespace

QString notAnIntegerText(const QString& text) {
    return QCoreApplication::translate("valdrix::image",
                                       "'%1' n'est pas une valeur entière correcte")
        .arg("$" + text);
}

std::uint32_t hexValue(const QString& text) {
    const auto notANumber = [&] { return ConversionError(notAnIntegerText(text)); };
    if (text.isEmpty() || text.size() > kMaxHexDigits) {
        throw notANumber();
    }
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const auto digit = c.unicode() < 0x80 ? hexDigitValue(char(c.unicode())) : std::nullopt;
        if (!digit) {
            throw notANumber();
        }
        value = value << 4 | *digit;
    }
    return value;
}

QString hex4(std::uint32_t value) {
    // Written straight into the text: a read-back makes four thousand of them.
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    char16_t text[8];
    int length = 4;
    while (length < 8 && (value >> (4 * length)) != 0)
        ++length;
    for (int i = length - 1; i >= 0; --i, value >>= 4)
        text[i] = digits[value & 0xF];
    return QString(reinterpret_cast<const QChar*>(text), length);
}

ImageTable::ImageTable(const chip::AreaLayout& layout, QObject* parent)
    : QAbstractTableModel(parent), layout_(layout) {
    cells_.reserve(layout_.rows * kColumns);
    for (int row = 0; row < layout_.rows; ++row) {
        cells_.append(blankLabel(layout_, row));
        for (int column = 1; column < kColumns; ++column) {
            cells_.append(blankWordText());
        }
    }
    blankCells_ = cells_;
}

QString ImageTable::blankLabel(const chip::AreaLayout& layout, int row) {
    return hex4(layout.base + chip::kWordsPerRow * row);
}

void ImageTable::blank() {
    beginResetModel();
    // The blank grid is kept from construction: assigning it shares its
    // storage, so blanking costs nothing until the next cell is written.
    cells_ = blankCells_;
    endResetModel();
}

bool ImageTable::contains(int column, int row) const {
    return column >= 0 && column < kColumns && row >= 0 && row < layout_.rows;
}

void ImageTable::setCell(int column, int row, const QString& text) {
    if (!contains(column, row)) {
        return;
    }
    cells_[row * kColumns + column] = text;
    if (deferring_ > 0) {
        pendingTop_ = std::min(pendingTop_, row);
        pendingBottom_ = std::max(pendingBottom_, row);
        return;
    }
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ImageTable::announcePending() {
    if (pendingTop_ > pendingBottom_)
        return;
    const QModelIndex topLeft = index(pendingTop_, 0);
    const QModelIndex bottomRight = index(pendingBottom_, kColumns - 1);
    pendingTop_ = kNoRow;
    pendingBottom_ = -1;
    emit dataChanged(topLeft, bottomRight, {Qt::DisplayRole});
}

ImageTable::DeferredUpdates::DeferredUpdates(ImageTable& table) : table_(table) {
    ++table_.deferring_;
}

ImageTable::DeferredUpdates::~DeferredUpdates() {
    if (--table_.deferring_ == 0)
        table_.announcePending();
}

void ImageTable::DeferredUpdates::flush() {
    table_.announcePending();
}

QString ImageTable::cell(int column, int row) const {
    if (!contains(column, row)) {
        return {};
    }
    return cells_[row * kColumns + column];
}

std::uint32_t ImageTable::cellValue(int column, int row) const {
    return hexValue(cell(column, row));
}

QString ImageTable::word(std::uint32_t address) const {
    if (!layout_.contains(address)) {
        return {};
    }
    const std::uint32_t offset = address - layout_.base;
    return cell(int(offset % chip::kWordsPerRow) + 1, int(offset / chip::kWordsPerRow));
}

std::uint32_t ImageTable::wordValue(std::uint32_t address) const {
    return hexValue(word(address));
}

int ImageTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout_.rows;
}

int ImageTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ImageTable::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !contains(index.column(), index.row())) {
        return {};
    }
    return cells_[index.row() * kColumns + index.column()];
}

Qt::ItemFlags ImageTable::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ImageTables::blank() {
    prog.blank();
    config.blank();
    data.blank();
}

} // namespace valdrix::image
