// The item cell of the item windows: rarity frame, picture, broken veil,
// count or upgrade, overlay images and tier numeral.

#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemCellLook.h"
#include "data/ItemType.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

QFont CellFont(int pointSize)
{
    QFont font = QGuiApplication::font();
    font.setWeight(75);
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QColor ItemRarityColor(quint32 rarity)
{
    static const QColor colours[] = {
        QColor(150, 150, 150), QColor(0, 180, 0), QColor(50, 100, 255),
        QColor(140, 45, 205), QColor(250, 190, 0), QColor(185, 35, 35),
    };
    return colours[rarity];
}

QString ItemTierNumeral(quint8 tier)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    return QString::fromLatin1(numerals[tier - 1]);
}

namespace {

// Null until SetSource is called; Current then returns false and leaves the options untouched.
ItemCellOptions::Source g_optionsSource = nullptr;

} // namespace

void ItemCellOptions::SetSource(Source source) { g_optionsSource = source; }

bool ItemCellOptions::Current(ItemCellOptions &options) { return g_optionsSource && g_optionsSource(options); }

void Item::DrawIcon(QPainter *painter) const
{
    ItemCellOptions options;
    if (!ItemCellOptions::Current(options))
        return;
    DrawIcon(painter, options);
}

// Paints from the bottom up: rarity, picture, veil, numbers, overlays, tier. The order matters
// because each layer may cover the ones before it.
void Item::DrawIcon(QPainter *painter, const ItemCellOptions &options) const
{
    if (!painter)
        return;
    // Paired with the restore at the end, so the pens, fonts and render hints set here do not leak
    // into the caller's painting.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);

    // A type with durability 0 never counts as broken, whatever the attribute says.
    const bool broken = m_type && m_type->durability != 0 && GetAttributeValue(AttrDurability) == 0;

    const quint32 rarity = GetAttributeValue(AttrRarity);
    // Rarity 0 gets no frame, and the upper bound keeps the colour lookup inside its array.
    if (options.rarity && rarity >= 1 && rarity <= 5) {
        const QColor colour = ItemRarityColor(rarity);
        if (!broken) {
            // Alpha 51 of 255 tints the cell at 20 percent; a broken item keeps the frame lines
            // but loses this tint.
            QColor fill = colour;
            fill.setAlpha(51);
            painter->fillRect(QRect(3, 3, 32, 32), fill);
        }
        painter->setPen(QPen(colour, 1, Qt::SolidLine));
        // The lines run along the outermost pixels of the 32 pixel cell, 3 to 34, which the
        // picture drawn next also covers: they show only where it is transparent.
        painter->drawLine(3, 3, 3, 34);
        painter->drawLine(3, 3, 34, 3);
        painter->drawLine(3, 34, 34, 34);
        painter->drawLine(34, 3, 34, 34);
    }

    if (const QPixmap *picture = GetPixmap()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(3, 3, 32, 32), *picture);
    }

    // The veil covers pixels 4 to 33, one less on each side than the cell, so the frame line stays
    // undimmed.
    if (broken)
        painter->fillRect(QRect(4, 4, 30, 30), QColor(0, 0, 0, 170));

    const QRect countRect(11, 23, 22, 12);
    if (IsStackable()) {
        painter->setFont(CellFont(7));
        painter->setPen(QColor(230, 230, 230));
        painter->drawText(countRect, Qt::AlignRight, QString::number(m_count));
    }
    const quint32 upgrade = GetAttributeValue(AttrUpgrade);
    // The attribute is one higher than the upgrade shown: 4 draws "+3", while 0 and 1 draw
    // nothing.
    if (options.level && upgrade > 1) {
        painter->setFont(CellFont(7));
        painter->setPen(QColor(250, 250, 250));
        painter->drawText(countRect, Qt::AlignRight, QStringLiteral("+%1").arg(upgrade - 1));
    }

    if (m_type && m_type->overlay) {
        if (const QImage *image = ImageArchive::Instance().GetImage(108))
            painter->drawImage(2, 2, *image);
    }
    if (IsLockMarked()) {
        if (const QImage *image = ImageArchive::Instance().GetImage(1174))
            painter->drawImage(2, 2, *image);
    }

    // The range test is what ItemTierNumeral relies on; tier 0, the default, draws no numeral.
    if (options.tier && m_type && m_type->tier >= 1 && m_type->tier <= 9) {
        painter->setFont(CellFont(6));
        painter->setPen(QColor(250, 250, 250));
        painter->drawText(QRect(12, 4, 22, 12), Qt::AlignRight, ItemTierNumeral(m_type->tier));
    }
    painter->restore();
}
