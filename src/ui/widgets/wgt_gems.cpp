/*
 * Paints the gems it was given one below the other, and formats attribute lines for both the strip
 * and the tooltip. HeightFor and paintEvent use the same 20 and 14 pixel steps; change one and the
 * other must follow, or the strip no longer fits its lines.
 */
#include "ui/widgets/wgt_gems.h"

#include "core/GameState.h"
#include "data/ItemAttTypeInfo.h"
#include "data/ItemTypeDatabase.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

wgt_gems::wgt_gems(QWidget *parent)
    : QWidget(parent)
{
}

// Gems with three and one attributes need 48 + 20 = 68 pixels. A gem without attributes still
// takes 20.
int wgt_gems::HeightFor(const std::vector<gemData> &gems)
{
    int height = 0;
    for (const gemData &gem : gems)
        height += 20 + 14 * std::max(0, int(gem.attributes.size()) - 1);
    return height;
}

void wgt_gems::paintEvent(QPaintEvent *)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    QPainter painter(this);
    QFont font = QApplication::font();
    font.setWeight(50);
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 255));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Sums the extra line heights of the gems drawn so far. After a first gem with three
    // attributes it is 28, so the second starts at 20 + 28 = 48.
    int c = 0;
    for (size_t i = 0; i < m_gems.size(); ++i) {
        const gemData &gem = m_gems[i];
        const ItemType *type = ItemTypeDatabase::Instance().FindType(gem.gemTypeId);
        const QPixmap *picture = type ? type->GetPixmap() : nullptr;
        // A gem that cannot be drawn keeps its block, empty.
        if (!picture)
            continue;
        const int top = 20 * int(i);
        painter.drawPixmap(QRect(1, top + c + 2, 16, 16),
                           picture->scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        int offset = c;
        bool first = true;
        for (const auto &[id, value] : gem.attributes) {
            // The offset advances before the info is looked up, so an attribute without info
            // leaves an empty line.
            offset = first ? c : offset + 14;
            first = false;
            c = offset;
            const std::shared_ptr<ItemAttTypeInfo> info = GetItemAttTypeInfo(id);
            if (!info)
                continue;
            painter.drawText(21, top + offset + 14, FormatAttributeLine(state->GetText(info->textId), *info, value));
        }
    }
}

// At a scale other than 1, a value of 250 gives "02.50" and 12345 gives "123.45".
QString FormatAttributeLine(const QString &label, const ItemAttTypeInfo &info, quint32 value)
{
    const QString number = info.scale == 1
        ? QString::number(value)
        : QStringLiteral("%1").arg(double(float(value) * 0.01f), 5, 'f', 2, QLatin1Char('0'));
    return QStringLiteral("%1 : %2").arg(label, number) + info.suffix;
}
