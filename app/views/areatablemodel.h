#pragma once

// One area of the session's image as the window shows it: a read-only table
// of nine columns, the row label (the word address of the row) in column 0
// and the eight words of the row in columns 1 to 8, each as four upper-case
// hexadecimal digits. The text is made when a view asks for it; the words
// stay the session's.

#include "image/chipimage.h"
#include "image/hextext.h"
#include "session/chipsession.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>

namespace valdrix::app {

inline constexpr int kColumns = 9; // label + eight words

class AreaTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    AreaTableModel(const session::ChipSession& session, const image::ImageArea& area,
                   QObject* parent = nullptr);

    const chip::AreaLayout& layout() const { return area_.layout(); }
    static QString blankLabel(const chip::AreaLayout& layout, int row);

    // Whether (column, row) is a cell of this table.
    bool contains(int column, int row) const;
    // The text of a cell; outside the table, an empty text.
    QString cell(int column, int row) const;
    // The word at a word address of the area (the blank word outside it),
    // and its cell's text (an empty text outside it).
    std::uint16_t wordValue(std::uint32_t address) const { return area_.word(address); }
    QString word(std::uint32_t address) const;

    // QAbstractTableModel: read-only, selectable cells.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The session's rows changed: one dataChanged for the batch.
    void rowsChanged(const image::ImageArea* area, int firstRow, int lastRow);

    const image::ImageArea& area_;
};

// The three tables of the window, over the session's image.
struct ImageModels {
    explicit ImageModels(const session::ChipSession& session)
        : prog(session, session.image().prog), config(session, session.image().config),
          data(session, session.image().data) {}

    AreaTableModel prog;
    AreaTableModel config;
    AreaTableModel data;
};

} // namespace valdrix::app
