#pragma once

// The words a verification found different, marked in the memory views: a
// proxy between an image table and its view that gives each differing cell
// the marked role (the cell delegate draws it so, in the palette's colours)
// and the word the chip gave as tool tip and accessible description. The
// cells still show the image's word.

#include "app/views/areatablemodel.h"
#include "ops/verification.h"

#include <QHash>
#include <QIdentityProxyModel>

#include <cstdint>
#include <optional>
#include <vector>

class QTableView;

namespace valdrix::app {

class DifferenceMarks : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit DifferenceMarks(AreaTableModel& table, QObject* parent = nullptr);

    // Marks the differences that fall in this table's area, and only them.
    void setDifferences(const std::vector<ops::WordDifference>& differences);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The word address of a word cell; nothing for a row label.
    std::optional<std::uint32_t> addressOf(const QModelIndex& index) const;

    chip::AreaLayout layout_;
    QHash<std::uint32_t, std::uint32_t> marked_; // address, word read
};

// Puts marks between `view` and `table`, which it shows: the view's model
// becomes the marks, which the view owns.
DifferenceMarks* markDifferencesIn(QTableView* view, AreaTableModel& table);

} // namespace valdrix::app
