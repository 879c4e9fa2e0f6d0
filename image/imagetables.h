#pragma once

// The chip image, held as text in three tables of nine columns: column 0 is
// the row label (the word address of the row), columns 1 to 8 are the eight
// words of the row. The tables are Qt item models so that the main window can
// show them directly; they are the only copy of the image.

#include "chip/pic16f88.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace valdrix::image {

// The memory map is the chip's (chip/pic16f88.h); the tables follow it.
// Still named here for app/mainwindow.cpp only; new code says chip::kProgramArea.
inline constexpr chip::AreaLayout kProgramLayout = chip::kProgramArea;
inline constexpr chip::AreaLayout kConfigLayout = chip::kConfigArea;

inline constexpr int kColumns = 9; // label + eight words
// chip::kBlankWord as a table shows it.
inline constexpr const char* kBlankWordText = "3FFF";

// The value of one hexadecimal digit of either case; nullopt for any other
// character.
constexpr std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return std::uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return std::uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return std::uint8_t(c - 'a' + 10);
    return std::nullopt;
}

// Value of a text that must be a hexadecimal number: one to eight hexadecimal
// digits of either case and nothing else. Anything else throws
// ConversionError "'$<text>' n'est pas une valeur entière correcte".
std::uint32_t hexValue(const QString& text);
// "'$<text>' n'est pas une valeur entière correcte": a cell or label that is
// not a number, or not one that fits where it goes.
QString notAnIntegerText(const QString& text);

// Upper-case hexadecimal, zero-padded to at least four digits.
QString hex4(std::uint32_t value);

class ImageTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImageTable(const chip::AreaLayout& layout, QObject* parent = nullptr);

    const chip::AreaLayout& layout() const { return layout_; }

    // Label 8 x row from the area's base, words 3FFF.
    void blank();
    static QString blankLabel(const chip::AreaLayout& layout, int row);

    // Whether (column, row) is a cell of this table.
    bool contains(int column, int row) const;

    // Writes outside the table (column > 8, row >= rows, negative) change
    // nothing. Each write is announced to the views (dataChanged) at once,
    // unless DeferredUpdates gathers them.
    void setCell(int column, int row, const QString& text);

    // While it lives, the cells written are announced together: one
    // dataChanged for the rows written since the last flush(), at each
    // flush() and at its end, so that a view redraws them once, not once a
    // cell.
    class DeferredUpdates {
    public:
        explicit DeferredUpdates(ImageTable& table);
        ~DeferredUpdates();
        DeferredUpdates(const DeferredUpdates&) = delete;
        DeferredUpdates& operator=(const DeferredUpdates&) = delete;
        void flush();

    private:
        ImageTable& table_;
    };
    // Outside the table: an empty text.
    QString cell(int column, int row) const;
    // The cell's text read with hexValue(); throws ConversionError.
    std::uint32_t cellValue(int column, int row) const;

    // The cell of the word at a word address of this table's area (an
    // empty text outside it), and its value (throws ConversionError).
    QString word(std::uint32_t address) const;
    std::uint32_t wordValue(std::uint32_t address) const;

    // QAbstractTableModel: read-only, selectable cells.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static constexpr int kNoRow = 1 << 30;

    void announcePending();

    chip::AreaLayout layout_;
    QVector<QString> cells_;      // rows x kColumns, row major
    QVector<QString> blankCells_; // the same grid, blank
    int deferring_ = 0;           // DeferredUpdates alive
    int pendingTop_ = kNoRow;     // rows written and not yet announced
    int pendingBottom_ = -1;
};

// The three tables of the image.
struct ImageTables {
    ImageTable prog{chip::kProgramArea};
    ImageTable config{chip::kConfigArea};
    ImageTable data{chip::kDataArea};

    // Program memory, then configuration, then EEPROM.
    void blank();
};

} // namespace valdrix::image
