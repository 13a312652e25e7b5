#pragma once
// The context menu's entries pressed with the mouse, as a player chooses one.

#include "ui/dialogs/popups/dlg_menu_context.h"

#include <QListWidget>
#include <QTest>

// A press with the mouse on the shown menu's entry of that option, and its
// release when asked; false when the menu has none.
inline bool PressMenuEntry(dlg_menu_context &menu, int option, bool release = false)
{
    QListWidget *list = menu.List();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *entry = list->item(i);
        if (entry->data(dlg_menu_context::OptionRole).toInt() != option)
            continue;
        const QPoint at = list->visualItemRect(entry).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (release)
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    return false;
}
