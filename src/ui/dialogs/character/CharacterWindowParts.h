#pragma once
// What the character windows share: texts by id, their stroked captions,
// the frame and list tables of the quest log and the missions board, and
// the order row (by name or by level) under them. The close button, the drag strip
// and the Escape test are those of FormParts.

#include "base/GameTexts.h"

#include <QRect>
#include <QString>
#include <cstdint>

class MoveButton;
class QDialog;
class QEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class StrokeLabel;

namespace CharacterWindowParts {

// The text of that id; empty without a game state.
using GameTexts::Text;
// A key press bound (with its Control, Shift and Alt state) to that
// shortcut action.
bool IsShortcut(const QEvent *e, std::uint8_t action);
// Escape and action's shortcut, pressed while a list or a button of window
// has the keyboard, go to window itself: a list would take the letter for
// its search. Fields that take typing keep their keys. For the widgets
// window has now.
void RouteCloseKeys(QWidget *window, std::uint8_t action);
// The vocation's emblem for a character of that sex; 0 for another vocation.
int VocationEmblem(std::uint8_t vocation, std::uint8_t sex);
// A white stroked caption, plain text.
StrokeLabel *Caption(QWidget *window, const char *name, const QRect &at);
struct QuestFrame
{
    QLabel *background = nullptr;
    StrokeLabel *title = nullptr;
    MoveButton *move = nullptr;
    QPushButton *close = nullptr;
};
// The 583 x 445 frame of the quest log and the missions board: gives window
// that size, the ground picture, the centred title (that text, from
// titleTop), the drag strip and the close button.
QuestFrame MakeQuestFrame(QDialog *window, int backgroundImage, std::uint32_t titleText, int titleTop);
// A list table: no headers, no grid, no editing, one row selected at a
// time, the application font at 8 points, no horizontal scroll bar.
QTableWidget *ListTable(QWidget *window, const QRect &at, int columns, int rowHeight);

struct OrderRow
{
    QLabel *label = nullptr;
    QRadioButton *byName = nullptr;
    QRadioButton *byLevel = nullptr;
};
// The row "order: name / level" (texts 2606, 355, 213) at that place.
OrderRow MakeOrderRow(QWidget *window, const QRect &at);

} // namespace CharacterWindowParts
