/*
 * Holds the drawing, naming and asking helpers that the equipment windows call as free functions.
 * They keep no state, and those that take an item accept null and give an empty result, so callers
 * need not test an empty cell first.
 */
#include "ui/dialogs/equipment/EquipmentWindowParts.h"

#include "data/EquipStat.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace EquipmentWindowParts {

namespace {

// Holds the level plus one, so both 0 and 1 mean an item that has not been upgraded.
constexpr std::uint8_t kUpgradeLevelAttribute = 45;

} // namespace

void DrawOutlined(QPainter &p, const QRect &rect, int flags, int pointSize, bool bold, const QColor &colour,
                  const QString &text, bool shrink)
{
    QFont font = Skin::AppFont(bold ? QFont::Bold : QFont::Normal, pointSize);
    if (shrink) {
        // Stops at one point even if the text is still too wide, so the loop ends for a rectangle
        // of zero or negative width.
        while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > rect.width())
            font.setPointSize(font.pointSize() - 1);
    }
    // Font and pen are restored at the end, so a caller may go on painting with its own.
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    // The text is drawn four times in black, shifted one pixel each way, and then once in colour
    // on top. The coloured pass must come last or the black would cover it.
    for (const QPoint &d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        p.drawText(rect.translated(d), flags, text);
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

QString Name(const Item *item)
{
    const ItemType *type = item ? item->GetType() : nullptr;
    return type ? Text(type->nameTextId) : QString();
}

QString NameWithLevel(const Item *item)
{
    const QString name = Name(item);
    const quint32 level = item ? item->GetAttributeValue(kUpgradeLevelAttribute) : 0;
    // An attribute value of 8 gives "[+7] " before the name; a value of 1 gives the name alone.
    return level > 1 ? QStringLiteral("[+%1] %2").arg(level - 1).arg(name) : name;
}

std::uint8_t StatAttribute(char equipTypeChar)
{
    const std::uint8_t stat = EquipStatAttribute(equipTypeChar);
    // The lookup gives 0 for a kind it does not know, and that falls back to 21.
    return stat != 0 ? stat : 21;
}

QPixmap ScaledPicture(const Item *item, const QSize &size, Qt::AspectRatioMode mode)
{
    const QPixmap *picture = item ? item->GetPixmap() : nullptr;
    if (!picture || picture->isNull())
        return QPixmap();
    return picture->scaled(size, mode, Qt::SmoothTransformation);
}

void Ask(const QString &text, const QObject *owner, const std::function<void(bool yes)> &answer)
{
    // The answer function is copied into the handler, because the box may be answered after the
    // caller's reference is gone. Any button other than Yes counts as no.
    const auto yes = [answer](MESSAGEBOX_BUTTON button) { answer(button == MESSAGEBOX_BUTTON::YES); };
    dlg_messagebox::Ask(owner, yes, Text(189), text, int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO),
                        int(MESSAGEBOX_BUTTON::NO));
}

} // namespace EquipmentWindowParts
