#pragma once
// The painter of the two creature lists (the battle list and the party
// list): one 34-pixel row per listed record with its picture, name, icons
// and health bar, scrolled by a first row. Only the rows in view, plus one
// cut off by the bottom edge, are painted; their ids are kept in paint order,
// so that the pointer always names the record painted under it. The scroll
// bar follows the number of listed records. A list says through three
// overrides how many records it walks, which of them it lists and what each
// row shows. User-interface thread only.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;
class QPixmap;
class QScrollBar;

class CreatureListPainter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;

    // What one row shows.
    struct Row
    {
        uint32_t id = 0;
        QString text;
        const QPixmap *picture = nullptr;  // scaled into 32 x 32; none drawn when null
        bool hovered = false;
        bool target = false;
        int healthPercent = 0;
        // Images at their own size: (image id, left edge), top at the row + 8.
        std::array<std::pair<int, int>, 3> icons{};
        int iconCount = 0;
        void AddIcon(int imageId, int x) { icons[size_t(iconCount++)] = {imageId, x}; }
    };

    CreatureListPainter(QWidget *parent, int alpha);
    ~CreatureListPainter() override;

    // The bar set at paint time; not owned.
    void SetScrollBar(QScrollBar *bar);
    // Sets the scroll position and repaints.
    void SetFirstRow(int row);
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    // Clamped to 0..255; repaints when it changes.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_alpha; }
    // The ids of the rows painted last, top to bottom.
    const std::vector<uint32_t> &GetRowIds() const { return m_rowIds; }
    // The id of the row painted at y; 0 for none.
    uint32_t IdAt(int y) const;
    int GetPaintCount() const { return m_paints; }
    // The row the index'th record gets when it is painted now; false when
    // nothing can be painted or the record is not listed.
    bool DescribeRow(std::size_t index, Row &row);

    // Rows a height shows, the last one cut off: height / 34 rounded up.
    static int VisibleRowsFor(int height);
    // The scroll bar's maximum for that many listed records.
    static int ScrollMaximum(int listed, int visibleRows);
    // The red bar's width: 140 pixels for 100 percent, never more.
    static int HealthBarWidth(int percent);

protected:
    // False when there is nothing to paint from (no game state): the paint
    // stops before it starts. Called first by every paint.
    virtual bool PrepareWalk() = 0;
    virtual std::size_t RecordCount() const = 0;
    virtual bool IsListed(std::size_t index) const = 0;
    virtual void FillRow(std::size_t index, Row &row) = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PaintRow(QPainter &p, int y, const Row &row);
    void FollowListedCount(int listed);

    QPointer<QScrollBar> m_scrollBar;
    int m_firstRow = 0;
    int m_visibleRows = 0;
    int m_lastListed = 0;
    std::vector<uint32_t> m_rowIds;
    std::vector<uint32_t> m_paintedIds;  // filled by the paint under way
    int m_alpha;
    int m_paints = 0;
};
