/*
 * Gives list tables their common look, empties them and reads the id stored with a row. RowId
 * depends on whoever fills the table putting the id into column 0 under IdRole.
 */
#include "ui/widgets/RowTable.h"

#include "ui/widgets/Skin.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace RowTable {

void Apply(QTableWidget *table, QAbstractItemView::SelectionMode mode)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(mode);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Skin::PrepareScrollBar(table->verticalScrollBar());
    table->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

void Clear(QTableWidget *table)
{
    table->setCurrentItem(nullptr);
    // Going backwards, a removal never shifts a row still to be visited.
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        for (int column = 0; column < table->columnCount(); ++column)
            if (QWidget *cell = table->cellWidget(row, column)) {
                table->removeCellWidget(row, column);
                // Deleted at once, so no cell widget outlives its row.
                delete cell;
            }
        table->removeRow(row);
    }
}

uint32_t RowId(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = row >= 0 ? table->item(row, 0) : nullptr;
    // A missing item and an item without a number in that role both give 0, like no row.
    return item ? item->data(IdRole).toUInt() : 0;
}

} // namespace RowTable
