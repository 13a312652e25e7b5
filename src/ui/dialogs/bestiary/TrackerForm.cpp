/*
 * Builds a frameless window around a painted list and keeps the list, its scroll bar and the
 * opacity in step. The list reports its scroll range by signal, the window sets it on the bar, and
 * the bar's value returns to the list as its first row. BuildForm makes these connections and must
 * run before a range is set. Update requests meet in two atomic flags that a queued call reads.
 */
#include "ui/dialogs/bestiary/TrackerForm.h"

#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QColor kSheet(54, 38, 42);

} // namespace

int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

// -------------------------------------------------------------- TrackerList

TrackerList::TrackerList(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("widget_list")); }

void TrackerList::SetFirstRow(int row)
{
    firstRow = row;
    update();
}

// Stores alpha as given; TrackerWindow clamps it before passing it on.
void TrackerList::SetOpacity(int alpha)
{
    if (alpha == opacity)
        return;
    opacity = alpha;
    update();
}

void TrackerList::FillBackground(QPainter &p) const
{
    // Source mode writes the sheet's alpha over the old pixels instead of blending with them; what
    // is painted afterwards needs normal blending back.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QColor sheet = kSheet;
    sheet.setAlpha(opacity);
    p.fillRect(rect(), sheet);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
}

void TrackerList::CountedRows(int rows, int reach)
{
    // visibleRows is rounded up, so its last row may be cut off; the extra step lets the final row
    // scroll fully into view. With 10 visible, 25 rows give 16, 10 rows give 1 and 9 rows give 0,
    // unless reach is larger.
    const int maximum = std::max(visibleRows <= rows ? rows - visibleRows + 1 : 0, reach);
    if (rows == lastRowCount && maximum == lastMaximum)
        return;
    lastRowCount = rows;
    lastMaximum = maximum;
    emit signal_scrollRange(firstRow, maximum);
}

void TrackerList::resizeEvent(QResizeEvent *)
{
    // Rows counted as 34 pixels each, single precision.
    visibleRows = int(std::ceil(float(height()) * 0.029411765f));
    // Forgetting the count makes the next CountedRows that has rows report again, even if the
    // maximum comes out the same.
    lastRowCount = 0;
    update();
}

// ------------------------------------------------------------ TrackerWindow

TrackerWindow::TrackerWindow(QWidget *parent, int alpha, const char *name) : QDialog(parent), opacity(ClampAlpha(alpha))
{
    setObjectName(QLatin1String(name));
}

void TrackerWindow::BuildForm(TrackerList *list, QWidget *rowAboveList, const QString &title)
{
    m_list = list;
    list->SetOpacity(opacity);
    FormParts::MakeFrameless(this, Qt::Dialog);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    resize(206, 331);
    setMinimumSize(206, 100);
    setMaximumWidth(206);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(3, 0, 3, 0);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumHeight(22);
    widget->setMaximumSize(206, 23);
    lbl_title = FormParts::Label(widget, "lbl_title", QRect(3, 1, 192, 20), QStringLiteral("color: rgb(230, 230, 230);"), true);
    lbl_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setText(title);
    pb_move = FormParts::Mover(widget, "pb_move", QRect(0, 0, 206, 20), this);
    // Made after the drag strip, which covers the same spot, so that it lies on top and gets the
    // clicks.
    pb_close = FormParts::CloseButton(widget, "pb_close", QRect(186, 7, 11, 11));
    verticalLayout->addWidget(widget);
    if (rowAboveList)
        verticalLayout->addWidget(rowAboveList);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    verticalScrollBar = new QScrollBar(Qt::Vertical, this);
    verticalScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    verticalScrollBar->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    verticalScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    verticalScrollBar->setMaximum(0);
    horizontalLayout->addWidget(list);
    horizontalLayout->addWidget(verticalScrollBar);
    verticalLayout->addLayout(horizontalLayout);

    pb_resize = new ResizeButton(this);
    pb_resize->setObjectName(QStringLiteral("pb_resize"));
    pb_resize->setFixedHeight(5);
    pb_resize->setFocusPolicy(Qt::NoFocus);
    pb_resize->setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    pb_resize->target = this;
    verticalLayout->addWidget(pb_resize);

    connect(pb_close, &QPushButton::clicked, this, &TrackerWindow::on_pb_close_clicked);
    connect(verticalScrollBar, &QScrollBar::valueChanged, this, &TrackerWindow::on_verticalScrollBar_valueChanged);
    connect(list, &TrackerList::signal_scrollRange, this, &TrackerWindow::SetScrollRange);
}

void TrackerWindow::SetOpacity(int alpha)
{
    // Clamped before comparing, so 300 on a window already at 255 changes nothing.
    alpha = ClampAlpha(alpha);
    if (alpha == opacity)
        return;
    opacity = alpha;
    if (m_list)
        m_list->SetOpacity(alpha);
    update();
}

void TrackerWindow::SetScrollRange(int value, int maximum)
{
    // The maximum goes first because the bar limits a value to its current range: row 12 would be
    // cut to 0 while the maximum is still 0.
    verticalScrollBar->setMaximum(maximum);
    verticalScrollBar->setValue(value);
}

void TrackerWindow::QueueUpdate(bool rebuild)
{
    // Marked before the queue test, so a rebuild request that finds a call already queued is still
    // seen by that call.
    if (rebuild)
        rebuildPending.store(1);
    if (updateQueued.exchange(1) != 0)
        return;
    ++m_posted;
    QMetaObject::invokeMethod(this, &TrackerWindow::processTrackerUpdate, Qt::QueuedConnection);
}

void TrackerWindow::processTrackerUpdate()
{
    // Cleared before the work, so a request made during it posts a new call. The return for a
    // hidden window comes before rebuildPending is taken, which keeps the mark.
    updateQueued.store(0);
    if (!isVisible() || !m_list)
        return;
    if (rebuildPending.exchange(0) == 1) {
        m_list->RebuildRows();
        ++m_rebuilds;
    }
    m_list->update();
}

void TrackerWindow::on_verticalScrollBar_valueChanged(int value)
{
    if (m_list)
        m_list->SetFirstRow(value);
}

void TrackerWindow::on_pb_close_clicked() { hide(); }

void TrackerWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor sheet = kSheet;
    sheet.setAlpha(opacity);
    FormParts::PaintSheet(p, size(), sheet);
}
