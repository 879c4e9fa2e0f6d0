#pragma once

// Ctrl+C in a memory table: the cells selected, as text. Each row of the
// selection is a line that starts with the row's address, then its selected
// words, separated by spaces:
//
//   0000 018A 3000 008A
//   0008 2811 0000 0000

#include <QString>

class QTableView;

namespace valdrix::app {

QString selectedCellsText(const QTableView& table);

// The copy key of the desktop (Ctrl+C) puts selectedCellsText() on the
// clipboard; nothing selected, nothing changes.
void copyCellsOnCopyKey(QTableView* table);

} // namespace valdrix::app
