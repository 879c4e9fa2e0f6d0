#pragma once

// A table's vertical scroll bar, beside the table instead of inside it: the
// table's nine columns fill its width (432 of its 433 pixels), so a scroll
// bar inside would cover the last one and make the table scroll sideways.
// The table keeps its own scroll bar hidden, still scrolled by the wheel and
// the keys; the one beside it follows it both ways, follows the table's
// place and size, and shows when the table does and has rows to scroll.

class QScrollBar;
class QTableView;

namespace valdrix::app {

// Made a sibling of `table`, in its parent.
QScrollBar* addSideScrollBar(QTableView* table);

// The one given to `table`; nullptr when it has none.
QScrollBar* sideScrollBarOf(const QTableView* table);

} // namespace valdrix::app
