/*
 * Builds the frame around a creature list and merges its refresh requests. A request sets flags
 * and queues the subclass's slot, which calls RunUpdate; that rebuilds the list if asked to and
 * repaints the painter. Scrolling takes another path: a wheel event over the painter goes to the
 * scroll bar, whose new value becomes the painter's first row. A subclass has to call BuildForm
 * before the list can show; until then m_painter is null, which the refresh, opacity and scroll
 * code allows for.
 */
#include "ui/widgets/CreatureListWindow.h"

#include "core/GameState.h"
#include "ui/widgets/CreatureListPainter.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kWidth = 206;
constexpr int kHeight = 331;
constexpr int kMinimumHeight = 100;

} // namespace

// Only the pointer updateSlot is kept, so the text must outlive the window, as a string literal
// does. It is the bare method name, without the SLOT macro, because invokeMethod looks it up by
// that name.
CreatureListWindow::CreatureListWindow(QWidget *parent, int alpha, const char *updateSlot)
    : QWidget(parent), m_updateSlot(updateSlot), m_alpha(std::clamp(alpha, 0, 255))
{
}

CreatureListWindow::~CreatureListWindow() = default;

void CreatureListWindow::BuildForm(uint32_t titleText, CreatureListPainter *painter, QWidget *buttonRow)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::ClickFocus);
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    resize(kWidth, kHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedHeight(22);
    pb_Title = new MoveButton(widget);
    pb_Title->setObjectName(QStringLiteral("pb_Title"));
    pb_Title->setGeometry(0, 0, kWidth, 20);
    pb_Title->setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    pb_Title->setFocusPolicy(Qt::NoFocus);
    pb_Title->target = this;
    lbl_title = new QLabel(widget);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setGeometry(3, 1, 192, 20);
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    lbl_title->setFont(Skin::AppFont(75, 8));
    // The label lies over pb_Title; letting the mouse through leaves the strip draggable where the
    // text is.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (const GameState *state = GameState::Current())
        lbl_title->setText(state->GetText(titleText));
    // Made after pb_Title and the label, so it is stacked above both and gets its own clicks.
    pb_close = FormParts::CloseButton(widget, "pb_close", QRect(186, 7, 11, 11));
    layout->addWidget(widget);

    if (buttonRow)
        layout->addWidget(buttonRow);

    widget_list = new QWidget(this);
    widget_list->setObjectName(QStringLiteral("widget_list"));
    // Inside the window's 3-pixel frame.
    auto *list = new QHBoxLayout(widget_list);
    list->setContentsMargins(3, 0, 3, 0);
    list->setSpacing(0);
    m_painter = painter;
    m_painter->setParent(widget_list);
    list->addWidget(m_painter, 1);
    verticalScrollBar = new QScrollBar(Qt::Vertical, widget_list);
    verticalScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    verticalScrollBar->setFixedWidth(13);
    verticalScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    verticalScrollBar->setRange(0, 0);
    list->addWidget(verticalScrollBar);
    m_painter->SetScrollBar(verticalScrollBar);
    m_painter->installEventFilter(this);
    // The list takes whatever height the fixed strips leave: at the first size, without a button
    // row, 331 - 22 - 5 = 304 pixels, which the painter counts as 9 visible rows.
    layout->addWidget(widget_list, 1);

    pb_resize = new ResizeButton(this);
    pb_resize->setObjectName(QStringLiteral("pb_resize"));
    pb_resize->setFixedHeight(5);
    pb_resize->setStyleSheet(QString::fromLatin1(Skin::ButtonStyle()));
    pb_resize->setFocusPolicy(Qt::NoFocus);
    pb_resize->target = this;
    pb_resize->cursorShape = Qt::SizeVerCursor;
    layout->addWidget(pb_resize);
}

void CreatureListWindow::RequestUpdate(bool rebuild)
{
    // The flag is set before posting, so the refresh that answers this request finds it, whether
    // it is posted now or was already queued.
    if (rebuild)
        m_rebuild.store(1);
    PostUpdate();
}

void CreatureListWindow::PostUpdate()
{
    // exchange returns the old value, so only the change from 0 to 1 posts: three calls in a row
    // read 0, 1, 1 and queue one refresh.
    if (m_updatePending.exchange(1) == 0)
        QMetaObject::invokeMethod(this, m_updateSlot, Qt::QueuedConnection);
}

void CreatureListWindow::RunUpdate()
{
    // Cleared before any work, so that a request made during Rebuild queues a further refresh
    // instead of being taken for part of this one. It is cleared for a hidden window too;
    // otherwise no later request could post.
    m_updatePending.store(0);
    if (!isVisible())
        return;
    if (m_rebuild.exchange(0) != 0) {
        ++m_rebuilds;
        Rebuild();
    }
    if (m_painter)
        m_painter->update();
}

void CreatureListWindow::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (m_painter)
        m_painter->SetOpacity(alpha);
    update();
}

bool CreatureListWindow::event(QEvent *event)
{
    if (FormParts::IsEscape(event))
        return m_escapeHandled;
    return QWidget::event(event);
}

bool CreatureListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the list scrolls it, as the scroll bar's own does.
    if (watched == m_painter && event->type() == QEvent::Wheel && verticalScrollBar) {
        // The bar handles the event at once and reports its new value, which scrolls the painter.
        // Returning true then keeps the painter from handling the same wheel step again.
        QCoreApplication::sendEvent(verticalScrollBar, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CreatureListWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode writes m_alpha straight into the window's pixels, so repeated paints do not
    // build up opacity.
    p.fillRect(rect(), QColor(54, 38, 42, m_alpha));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(0, 0, width(), 21), QColor(80, 50, 50));
    Skin::PaintFrame(p, rect());
}

void CreatureListWindow::on_pb_close_clicked() { hide(); }

void CreatureListWindow::on_verticalScrollBar_valueChanged(int value)
{
    if (m_painter)
        m_painter->SetFirstRow(value);
}
