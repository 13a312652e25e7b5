/*
 * Paints one friend row and answers its mouse presses. The highlight is a flag in each row and not
 * the table's own selection, so a left press clears the flag on the table's rows, sets it here and
 * lets the event travel on to the table. A double-click hands the row's name to the chat model.
 */
#include "ui/dialogs/social/VipItem.h"

#include "ui/dialogs/social/ChatModel.h"
#include "ui/widgets/Skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <iterator>

namespace {

constexpr uint8_t kPrivateChannel = 8;
constexpr uint8_t kNoFriend = 4;
// The position is the mark, so the order matters: mark 3 gives 710, mark 10 gives 717, and mark 11
// is past the end and gives 0.
constexpr int kMarkImages[] = {0, 711, 712, 710, 715, 719, 716, 718, 714, 713, 717};

} // namespace

VipItem::VipItem(QTableWidget *table, QWidget *parent) : QWidget(parent), m_table(table) {}

VipItem::~VipItem() = default;

int VipItem::MarkImage(uint8_t mark) { return mark < std::size(kMarkImages) ? kMarkImages[mark] : 0; }

QColor VipItem::NameColour(uint8_t relation, uint8_t online)
{
    // The online state counts for relation 2 alone, green when online and grey when not.
    switch (relation) {
    case 0: return QColor(70, 170, 230);
    case 1: return QColor(230, 130, 40);
    case 2: return online ? QColor(100, 230, 120) : QColor(120, 120, 120);
    default: return QColor(0, 255, 0);
    }
}

void VipItem::mousePressEvent(QMouseEvent *event)
{
    // Only a left press chooses a row: another button would make this row
    // the one edit and delete act on while the highlight stays on the last.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A null table ends the loop at once, and a cell that holds no VipItem is passed over.
    for (int row = 0; m_table && row < m_table->rowCount(); ++row)
        if (auto *item = qobject_cast<VipItem *>(m_table->cellWidget(row, 0)); item && item->selected) {
            item->selected = 0;
            item->update();
        }
    selected = 1;
    update();
    // Passed on, so the table makes the row current.
    event->ignore();
}

void VipItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the press before the double-click, so a left double-click has already chosen the
    // row by now.
    ChatModel::Instance().OpenChannel(kPrivateChannel, name);
    event->accept();
}

void VipItem::enterEvent(QEvent *event) { QWidget::enterEvent(event); }

void VipItem::leaveEvent(QEvent *event) { QWidget::leaveEvent(event); }

void VipItem::paintEvent(QPaintEvent *)
{
    if (relation == kNoFriend)
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setFont(Skin::AppFont(75, 8));
    if (selected) {
        // The fade ends 50 pixels beyond the row, so some shade is left at the right edge: in a
        // row 150 wide, alpha there is about 64 of 255.
        QLinearGradient shade(0, 0, width() + 50, 0);
        shade.setColorAt(0, QColor(60, 60, 60, 255));
        shade.setColorAt(1, QColor(60, 60, 60, 0));
        p.fillRect(rect(), shade);
    }
    if (const int image = MarkImage(mark))
        Skin::DrawAt(p, QPoint(0, 1), image);
    const QRect box(20, 2, 150, 18);
    const int flags = Qt::AlignLeft | Qt::TextSingleLine;
    p.setPen(Qt::black);
    // Four black copies, each one pixel off, make the outline. The coloured name comes last so
    // that it covers their middle.
    for (const QPoint &offset : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        p.drawText(box.translated(offset), flags, name);
    p.setPen(NameColour(relation, online));
    p.drawText(box, flags, name);
}
