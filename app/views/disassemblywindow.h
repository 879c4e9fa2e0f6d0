#pragma once

// Voir > Désassemblage: the program memory on show (a file or a read-back)
// as instructions of the PIC, one line a word that is not blank: address,
// word, mnemonic and operands, as gputils' gpdasm writes them and as
// `valdrix --disassemble` prints them (chip/disassembler.h). The window
// follows the program-memory table as it changes; activating a line (Enter
// or a double click) shows its word in the main window's table.

#include "app/views/areatablemodel.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QSortFilterProxyModel;
class QTableView;

namespace valdrix::app {

// Every word of program memory, a row each, as the four columns of a
// listing. Follows `program`, which outlives it.
class DisassemblyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Address, Word, Mnemonic, Operands, ColumnCount };

    explicit DisassemblyModel(const AreaTableModel& program, QObject* parent = nullptr);

    std::uint32_t addressOf(int row) const;
    // The word of the row, unless the listing leaves it out (blank).
    std::optional<std::uint16_t> listedWord(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void tableChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    const AreaTableModel& program_;
};

class DisassemblyWindow : public QWidget {
    Q_OBJECT
public:
    explicit DisassemblyWindow(const AreaTableModel& program, QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    // The lines on show, as `valdrix --disassemble` prints them.
    QStringList lines() const;
    // The word address of a row of view().
    std::uint32_t addressAt(int row) const;

signals:
    // The user activated the line of this word.
    void wordActivated(std::uint32_t address);

private:
    void copySelection() const;

    DisassemblyModel* words_;
    QSortFilterProxyModel* listed_; // the words not left out
    QTableView* view_;
};

} // namespace valdrix::app
