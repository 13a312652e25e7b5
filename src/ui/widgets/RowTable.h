#pragma once
// The look of the game's list tables whose rows are painted by cell widgets
// or plain items: no headers, no grid, no editing, whole rows selected; the
// vertical scroll bar always shown in the framework's common style, the
// horizontal one never, neither with a context menu. Rebuilding removes
// every row together with its items and cell widgets.

#include <QAbstractItemView>

class QTableWidget;

namespace RowTable {

void Apply(QTableWidget *table, QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);
// The table loses its current item first, so its change handlers run on an
// empty table; then the rows go, last to first.
void Clear(QTableWidget *table);
// The id a row's column-0 item carries in role 257; 0 for no row.
uint32_t RowId(const QTableWidget *table, int row);
constexpr int IdRole = Qt::UserRole + 1;

} // namespace RowTable
