#pragma once
// The game view's text images: renders short texts with an optional
// one-pixel outline into premultiplied images and keeps them, by small
// numeric id, for owners that only remember the id. A text is rendered
// again only when one of its arguments changes. Main thread only.

#include "render/GLGameText.h"

#include <QFont>
#include <QObject>
#include <map>
#include <memory>

class TextImageCache : public QObject
{
    Q_OBJECT
public:
    explicit TextImageCache(QObject *parent = nullptr);
    ~TextImageCache() override;

    // id 0 makes a new record (entered under a new id when keep is 1);
    // another id re-uses the cached record, empty when there is none.
    std::shared_ptr<GLGameText> GetText(uint32_t id, const QString &text, uint8_t bold, int size,
                                        uint8_t outline, const QColor &colour, const QRect &rect,
                                        int alignment, uint8_t keep, uint8_t shrink);
    // Returns the slot's record when it matches, else asks GetText with the
    // slot's id and stores the result in the slot.
    std::shared_ptr<GLGameText> UpdateText(std::shared_ptr<GameText> &slot, const QString &text,
                                           uint8_t bold, int size, uint8_t outline,
                                           const QColor &colour, const QRect &rect, int alignment,
                                           uint8_t keep, uint8_t shrink);
    std::shared_ptr<GLGameText> UpdateText(std::shared_ptr<TextImage> &slot, const QString &text,
                                           uint8_t bold, int size, uint8_t outline,
                                           const QColor &colour, const QRect &rect, int alignment,
                                           uint8_t keep, uint8_t shrink);
    QImage MakeTextImage(const QString &text, uint8_t bold, int size, uint8_t outline,
                         const QColor &colour, const QRect &rect, int alignment, uint8_t shrink);
    void EraseText(uint32_t id);
    // Erases id only while it still names this record (ids are reused).
    void EraseRecord(uint32_t id, const GLGameText *record);
    void Clear();

    bool Contains(uint32_t id) const { return m_texts.count(id) != 0; }
    int Count() const { return int(m_texts.size()); }
    // Number of texts rendered since construction; a still scene adds none.
    quint64 RenderCount() const { return m_renders; }

    // The font texts are drawn with; the application font unless set.
    void SetBaseFont(const QFont &font) { m_font = font; m_hasFont = true; }

private:
    uint32_t NextFreeId() const;
    std::shared_ptr<GLGameText> Refresh(const std::shared_ptr<GLGameText> &current, const QString &text,
                                        uint8_t bold, int size, uint8_t outline, const QColor &colour,
                                        const QRect &rect, int alignment, uint8_t keep, uint8_t shrink);
    void Render(GLGameText &record, const QString &text, uint8_t bold, int size, uint8_t outline,
                const QColor &colour, const QRect &rect, int alignment, uint8_t shrink);

    std::map<uint32_t, std::shared_ptr<GLGameText>> m_texts;
    quint64 m_renders = 0;
    QFont m_font;
    bool m_hasFont = false;
};
