#pragma once
// What the three NPC windows share: interface pictures by id, the close
// button and the drag strip of their frames, the NPC's name label, the
// NPC's name and portrait taken from its creature, and the Escape test of
// their event handlers.

#include <QPixmap>
#include <QRect>
#include <cstdint>

class MoveButton;
class QEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace NpcWindowParts {

// The interface image of that id; empty when the archive lacks it.
QPixmap Picture(int id);
// The 11 x 11 close button, flat, without focus.
QPushButton *CloseButton(QWidget *window, const QRect &at);
// The transparent strip that drags window.
MoveButton *MoveStrip(QWidget *window, const QRect &at);
// The NPC's name: plain text, bold 9 points, gold.
void StyleNameLabel(QLabel *label, const QRect &at);
// The name and portrait of the NPC's creature into name and avatar; nothing
// changes for a creature not in view, and the avatar only for a portrait
// that exists. True when a portrait was shown.
bool ShowNpc(std::uint32_t npcId, QLabel *name, QLabel *avatar);
// A key press of Escape.
bool IsEscape(const QEvent *e);

} // namespace NpcWindowParts
