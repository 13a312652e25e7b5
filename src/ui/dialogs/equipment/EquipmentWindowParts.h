#pragma once
// What the equipment service windows share: texts by id, the window manager
// that shows and hides them, outlined row texts, the item's name with its
// upgrade level, and the attribute that holds an equipment kind's stat.

#include "base/GameTexts.h"

#include <QColor>
#include <QRect>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Item;
class QObject;
class QPainter;

namespace EquipmentWindowParts {

// The text of that id; empty without a game state.
using GameTexts::Text;
// text over a one-pixel black outline in the application font; with shrink
// the point size falls until the text fits the rectangle's width.
void DrawOutlined(QPainter &p, const QRect &rect, int flags, int pointSize, bool bold, const QColor &colour,
                  const QString &text, bool shrink);

// The item type's name text, after "[+n] " when its upgrade level
// (attribute 45, level + 1) is above 1; empty without an item or type.
QString NameWithLevel(const Item *item);
// The name text alone.
QString Name(const Item *item);

// The attribute holding the stat of an equipment kind ('S' 20, 'P' 21,
// 'A' 22, 'F' 23, 'E' 24, 'W' 25, 'D' 26, 'L' 27, any other 21).
std::uint8_t StatAttribute(char equipTypeChar);

// The picture of the item scaled to size (aspect ratio kept, smooth); empty
// without one.
QPixmap ScaledPicture(const Item *item, const QSize &size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

// Asks through the shared message box (title text 189, Yes and No, the
// focus on No), taking its answer over for owner: answer runs once the
// box is answered, with whether it was Yes.
void Ask(const QString &text, const QObject *owner, const std::function<void(bool yes)> &answer);

} // namespace EquipmentWindowParts
