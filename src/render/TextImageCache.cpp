/*
 * Turns short texts into QImages and keeps finished records in an id-ordered map. UpdateText
 * passes its slot to Refresh, which returns the record while the arguments still match and
 * otherwise calls GetText; GetText leaves the measuring and drawing to Render. A cached record
 * points back to the cache through widget, and EraseText and Clear cut that link before they drop
 * the record. WrapOption serves both measuring and drawing of wrapped text, so the two break lines
 * alike.
 */
#include "render/TextImageCache.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QTextOption>
#include <climits>
#include <cmath>

namespace {

int LineWidth(const QFontMetrics &fm, const QString &text)
{
    // The huge box keeps the measurement from being limited by any real width. TextSingleLine
    // treats a line break as a space, so a text of several lines is measured as one long line.
    return fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), Qt::TextSingleLine, text).width();
}

QTextOption WrapOption(int alignment)
{
    // QTextOption takes only alignment, so other flags such as TextWordWrap are masked out here.
    QTextOption option(Qt::Alignment(alignment & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Wrapped text breaks a word wider than the box inside it, as the height
// measured for it counts on; the framework's word wrap would let it run
// past both edges.
void DrawText(QPainter &p, const QRect &box, int alignment, const QString &text)
{
    if (!(alignment & Qt::TextWordWrap)) {
        p.drawText(box, alignment, text);
        return;
    }
    p.drawText(QRectF(box), text, WrapOption(alignment));
}

// The height wrapped text takes as DrawText lays it out in a box of width.
int WrappedHeight(const QFont &font, int width, int alignment, const QString &text)
{
    // A painter needs a device to measure with; nothing is drawn on this one.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(font);
    // Rounded up so that a fractional height does not lose its last pixel row.
    return int(std::ceil(p.boundingRect(QRectF(0, 0, width, INT_MAX / 4), text, WrapOption(alignment)).height()));
}

} // namespace

TextImageCache::TextImageCache(QObject *parent) : QObject(parent) {}

TextImageCache::~TextImageCache()
{
    Clear();
}

void TextImageCache::Clear()
{
    // Records outlive the cache in their owners; they must not call back.
    for (auto &entry : m_texts)
        entry.second->widget.clear();
    m_texts.clear();
}

uint32_t TextImageCache::NextFreeId() const
{
    // Relies on the map being sorted by id: the first gap ends the search. Ids 1, 2 and 4 give 3,
    // an empty map gives 1. 0 is never returned, since GetText reads it as a request for a new
    // record.
    uint32_t next = 1;
    for (const auto &entry : m_texts) {
        if (entry.first < next)
            continue;
        if (entry.first != next)
            break;
        ++next;
    }
    return next;
}

std::shared_ptr<GLGameText> TextImageCache::GetText(uint32_t id, const QString &text, uint8_t bold,
                                                    int size, uint8_t outline, const QColor &colour,
                                                    const QRect &rect, int alignment, uint8_t keep,
                                                    uint8_t shrink)
{
    if (id != 0) {
        auto it = m_texts.find(id);
        if (it == m_texts.end())
            return {};
        std::shared_ptr<GLGameText> record = it->second;
        // A changed text is rendered into the same record, so everyone who shares it sees the new
        // image. keep plays no part on this path.
        if (!record->Matches(text, bold, size, outline, colour, rect, alignment, shrink))
            Render(*record, text, bold, size, outline, colour, rect, alignment, shrink);
        return record;
    }
    auto record = std::make_shared<GLGameText>();
    if (keep == 1) {
        record->id = NextFreeId();
        record->widget = this;
        m_texts[record->id] = record;
    }
    Render(*record, text, bold, size, outline, colour, rect, alignment, shrink);
    return record;
}

std::shared_ptr<GLGameText> TextImageCache::Refresh(const std::shared_ptr<GLGameText> &current,
                                                    const QString &text, uint8_t bold, int size,
                                                    uint8_t outline, const QColor &colour,
                                                    const QRect &rect, int alignment, uint8_t keep,
                                                    uint8_t shrink)
{
    // A matching record is returned even if this cache does not hold it, which saves a render.
    if (current && current->Matches(text, bold, size, outline, colour, rect, alignment, shrink))
        return current;
    // A record cached by another view (or by none) cannot be re-used by id here.
    const uint32_t id = (current && current->widget == this) ? current->id : 0;
    std::shared_ptr<GLGameText> result =
        GetText(id, text, bold, size, outline, colour, rect, alignment, keep, shrink);
    // Only a non-zero id can come back empty, so this second call with id 0 yields a record.
    if (!result)  // the id was erased meanwhile: start a new record
        result = GetText(0, text, bold, size, outline, colour, rect, alignment, keep, shrink);
    return result;
}

std::shared_ptr<GLGameText> TextImageCache::UpdateText(std::shared_ptr<GameText> &slot,
                                                       const QString &text, uint8_t bold, int size,
                                                       uint8_t outline, const QColor &colour,
                                                       const QRect &rect, int alignment,
                                                       uint8_t keep, uint8_t shrink)
{
    // The cast gives null for an empty slot or a record of another type, and Refresh then starts a
    // new record.
    auto result = Refresh(std::dynamic_pointer_cast<GLGameText>(slot), text, bold, size, outline,
                          colour, rect, alignment, keep, shrink);
    slot = result;
    return result;
}

std::shared_ptr<GLGameText> TextImageCache::UpdateText(std::shared_ptr<TextImage> &slot,
                                                       const QString &text, uint8_t bold, int size,
                                                       uint8_t outline, const QColor &colour,
                                                       const QRect &rect, int alignment,
                                                       uint8_t keep, uint8_t shrink)
{
    auto result = Refresh(std::dynamic_pointer_cast<GLGameText>(slot), text, bold, size, outline,
                          colour, rect, alignment, keep, shrink);
    slot = result;
    return result;
}

QImage TextImageCache::MakeTextImage(const QString &text, uint8_t bold, int size, uint8_t outline,
                                     const QColor &colour, const QRect &rect, int alignment,
                                     uint8_t shrink)
{
    // With keep 0 the record takes no id and dies on return; the image survives because QImage
    // shares its pixel data by reference count.
    auto record = GetText(0, text, bold, size, outline, colour, rect, alignment, 0, shrink);
    return record ? record->image : QImage();
}

void TextImageCache::EraseText(uint32_t id)
{
    auto it = m_texts.find(id);
    if (it == m_texts.end())
        return;
    // Cut before the erase, which may release the last reference to the record.
    it->second->widget.clear();
    m_texts.erase(it);
}

void TextImageCache::EraseRecord(uint32_t id, const GLGameText *record)
{
    // A freed id may already belong to another record: if 3 was erased and given out again, a late
    // call from the old owner must leave the new entry alone. Unlike EraseText, this does not
    // touch the record's widget.
    auto it = m_texts.find(id);
    if (it != m_texts.end() && it->second.get() == record)
        m_texts.erase(it);
}

void TextImageCache::Render(GLGameText &record, const QString &text, uint8_t bold, int size,
                            uint8_t outline, const QColor &colour, const QRect &rect,
                            int alignment, uint8_t shrink)
{
    ++m_renders;
    record.text = text;
    record.bold = bold;
    record.pointSize = size;
    record.outline = outline;
    record.colour = colour;
    record.rectangle = rect;
    // askedRect keeps the box as the caller gave it, while rectangle is replaced below by the
    // measured one.
    record.askedRect = rect;
    record.alignment = alignment;

    QFont font = m_hasFont ? m_font : QGuiApplication::font();
    font.setWeight(bold ? 75 : 50);
    // Qt rejects point sizes of 0 or less, hence the lower limit of 1.
    font.setPointSize(qMax(1, size));

    QRect r = rect;
    // Shrinking gives up bold first, then one point at a time. A bold 9 point text that stays too
    // wide is tried at normal weight in 9, 8 and 7 points and then left at 7. A font that starts
    // below 7 points keeps its size. Width 0 means no limit, so there is nothing to fit.
    if (shrink == 1 && r.width() > 0) {
        int points = font.pointSize();
        while (LineWidth(QFontMetrics(font), text) > r.width()) {
            if (font.weight() >= 58) {
                font.setWeight(50);
            } else {
                if (points - 1 < 7)
                    break;
                font.setPointSize(--points);
            }
        }
    }

    // A zero side asks for measuring. The height is worked out anew in either case, so a given
    // height does not survive a zero width.
    if (r.width() == 0 || r.height() == 0) {
        const QFontMetrics fm(font);
        const bool zeroWidth = r.width() == 0;
        const int measureWidth = zeroWidth ? 1000 : r.width();
        const QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int lineHeight =
            fm.boundingRect(QRect(0, 0, measureWidth, 30), 0, QStringLiteral("A")).height();
        int lines = int(parts.size());
        int widest = 0;
        for (const QString &part : parts) {
            const int w = LineWidth(fm, part);
            // Adds the extra lines a long part needs: at width 100 a part 250 wide adds 250 / 100
            // = 2 and counts as three lines. Empty text has no parts and counts as zero lines.
            lines += w / measureWidth;
            widest = qMax(widest, w);
        }
        r.setHeight(lineHeight * lines);
        // Broken at its words a long line may take more lines than its
        // width counts; none of them is cut off.
        if (!zeroWidth && (alignment & Qt::TextWordWrap))
            r.setHeight(qMax(r.height(), WrappedHeight(font, measureWidth, alignment, text)));
        if (zeroWidth)
            r.setWidth(widest);
    }
    record.rectangle = r;

    // A negative side would make an invalid image, so it counts as 0. The two extra pixels leave a
    // border of one pixel on each side for the outline: a 100 x 20 box gives a 102 x 22 image.
    const int w = qMax(0, r.width());
    const int h = qMax(0, r.height());
    QImage image(w + 2, h + 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the image is copied
        // into the record.
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        if (outline) {
            p.setPen(QPen(Qt::black, 1));
            // The text itself sits at (1, 1); these are its right, left, lower and upper
            // neighbours. They are drawn first so that the coloured text covers the middle.
            static const QPoint shifts[4] = {{2, 1}, {0, 1}, {1, 2}, {1, 0}};
            for (const QPoint &s : shifts)
                DrawText(p, QRect(s.x(), s.y(), w + 1, h + 1), alignment, text);
        }
        p.setPen(QPen(colour, 1));
        DrawText(p, QRect(1, 1, w + 1, h + 1), alignment, text);
    }
    record.image = image;
}
