#pragma once
// The rows of the character sheet: small painted widgets placed as cell
// widgets of its row table, each with a caption text on the left and its
// value on the right, and the row height the table gives it. The stamina,
// timer and emblem rows read their value when they paint. Rows paint only
// while the main window and its game state exist. User-interface thread
// only; the table that adopts a row owns it.

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>

class QTimer;

class piWidget : public QWidget
{
    Q_OBJECT

public:
    piWidget(std::uint32_t captionId, int rowHeight);

    std::uint32_t CaptionId() const { return captionId; }
    int RowHeight() const { return rowHeight; }

protected:
    // The row's font and hints, the caption in its colour left in
    // (5, 0, 200, height), then the values' pen.
    void PaintCaption(QPainter &p) const;
    QString Caption() const;

    std::uint32_t captionId;
    int rowHeight;
};

// A caption, a value and an optional signed extra number (0: none).
class piWidgetInfo : public piWidget
{
public:
    piWidgetInfo(std::uint32_t captionId, const QString &value, int extra);
    piWidgetInfo(std::uint32_t captionId, int value, int extra);

    void SetValue(const QString &text, int extraNumber);
    const QString &Value() const { return value; }
    int Extra() const { return extra; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString value;
    int extra;
};

// An info row that may own one child widget, deleted with it.
class piWidgetInfoBtn : public piWidgetInfo
{
    Q_OBJECT

public:
    using piWidgetInfo::piWidgetInfo;
    ~piWidgetInfoBtn() override;

    QWidget *child = nullptr;
};

// Level, bonus and a progress bar with its percent; the value in the tooltip.
class piWidgetPerc : public piWidget
{
    Q_OBJECT

public:
    piWidgetPerc(std::uint32_t captionId, std::uint32_t valueLow, std::uint32_t valueHigh, std::uint8_t percent,
                 std::uint16_t level, std::uint16_t bonus);

    std::uint64_t Value() const { return value; }
    std::uint8_t Percent() const { return percent; }
    std::uint16_t Level() const { return level; }
    std::uint16_t Bonus() const { return bonus; }
    // The tooltip's text: the caption, " : " and text 2950 with the value.
    QString TooltipText() const;
    // The width of the bar's fill in a row of that width.
    static int FillWidth(std::uint8_t percent, int width);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    std::uint64_t value;
    std::uint8_t percent;
    std::uint16_t level;
    std::uint16_t bonus;
};

// A section heading.
class piWidgetTittle : public piWidget
{
    Q_OBJECT

public:
    explicit piWidgetTittle(std::uint32_t captionId);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A caption and two values in columns.
class piWidgetTable2 : public piWidget
{
    Q_OBJECT

public:
    piWidgetTable2(std::uint32_t captionId, const QString &first, const QString &second);

    const QString &First() const { return first; }
    const QString &Second() const { return second; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString first;
    QString second;
};

// The stamina as hours and minutes over a coloured bar.
class piWidgetStamina : public piWidget
{
public:
    explicit piWidgetStamina(std::uint32_t captionId);

    static QString Text(std::uint16_t stamina);
    static QColor FillColour(std::uint16_t stamina);
    static int FillWidth(std::uint16_t stamina);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A countdown to an end time (system milliseconds, 0 none), repainted
// every second.
class piWidgetTimer : public piWidget
{
    Q_OBJECT

public:
    piWidgetTimer(std::uint32_t captionId, std::uint64_t endMs);

    // "-" once the end has passed, else "[Nd ]hh:mm:ss" of what is left.
    static QString Text(std::uint64_t endMs, std::int64_t nowMs);
    QString Text() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void slot_timer_timeout();

private:
    std::uint64_t endMs;
    QTimer *timer;
};

// The emblems the player holds, each in its own slot with its tooltip.
class piWidgetEmblems : public piWidget
{
    Q_OBJECT

public:
    explicit piWidgetEmblems(std::uint32_t captionId);

    static constexpr int kSlots = 6;
    // The emblem's flag bit, image and tooltip text of that slot.
    static std::uint32_t Bit(int slot);
    static int Image(int slot);
    static std::uint32_t TooltipTextId(int slot);
    // The held emblem's slot under a point of the row, else -1.
    static int SlotAt(const QPoint &at, std::uint32_t flags);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;
};

// A push button that shows its text in the game tooltip.
class piQPushButton : public QPushButton
{
public:
    piQPushButton(const QString &caption, const QString &tooltipText);

protected:
    bool event(QEvent *e) override;

private:
    QString tooltipText;
};
