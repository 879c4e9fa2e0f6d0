#pragma once

// Voir > Octets EEPROM: the data EEPROM of the image on show as the chip
// keeps it, one byte a cell (two digits, FF where nothing was written), 16
// a row after the address, and a column of their characters, so that a
// text written with gpasm's "de" reads as text. The Data table of the main
// window, one 14-bit word a cell as it always was, stays as it is; this
// window follows it as it changes.

#include "app/views/areatablemodel.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QTableView;

namespace valdrix::app {

class EepromBytesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBytesPerRow = 16;
    // Address, the 16 bytes, the characters.
    static constexpr int kCharactersColumn = kBytesPerRow + 1;

    explicit EepromBytesModel(const AreaTableModel& data, QObject* parent = nullptr);

    // The byte at `offset` from the start of the EEPROM: the low byte of its
    // word (each word of the data area holds one byte).
    std::uint8_t byteAt(int offset) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString characters(int row) const;

    // The data table. The main window may destroy it before this window,
    // whose view still asks for its rows meanwhile: then there are none.
    QPointer<const AreaTableModel> data_;
};

class EepromBytesWindow : public QWidget {
    Q_OBJECT
public:
    explicit EepromBytesWindow(const AreaTableModel& eeprom, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    EepromBytesModel* model() const { return bytes_; }

private:
    EepromBytesModel* bytes_;
    QTableView* view_;
};

} // namespace valdrix::app
