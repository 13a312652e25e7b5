/*
 * Builds the widgets the item windows share and paints their ground. MakeForm calls MakeTitleBar
 * and SetupItemTable and stacks the results in one column, to which AddHeightButton can then
 * append a strip for resizing; MakeTitleStrip and MakeCellGrid serve windows laid out by fixed
 * geometry. The functions keep nothing between calls: the widgets belong to their Qt parents, and
 * the returned pointers are for the caller's use. The object names given here decide which slots
 * connectSlotsByName finds, so a window calls it after building its form.
 */
#include "ui/dialogs/items/ItemWindowForm.h"

#include "data/Item.h"
#include "data/ItemType.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ItemWindowForm {

// The width adds up from fixed parts: 200 pixels of title strip and a margin of 3 on either side
// make 206, so a change to one needs a change to the others. The translucent background lets the
// alpha given to PaintWindow show what lies below the window.
Form MakeForm(QWidget *window, const char *name, int minimumHeight, int height)
{
    window->setObjectName(QLatin1String(name));
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->setFixedWidth(206);
    window->setMinimumHeight(minimumHeight);
    window->resize(206, height);

    Form form;
    form.column = new QVBoxLayout(window);
    form.column->setContentsMargins(3, 3, 3, 3);
    form.column->setSpacing(0);
    form.title = MakeTitleBar(window);
    form.column->addWidget(form.title.bar);
    form.central = new QWidget(window);
    form.central->setObjectName(QStringLiteral("wgt_central"));
    auto *central = new QVBoxLayout(form.central);
    central->setContentsMargins(0, 0, 0, 0);
    form.table = new QTableWidget(form.central);
    form.table->setObjectName(QStringLiteral("tableWidget"));
    SetupItemTable(form.table);
    central->addWidget(form.table);
    // The stretch of 1 gives the list the height that the fixed parts leave: of 240 pixels, 240 -
    // 6 - 21 = 213, or 208 once a height button of 5 is added.
    form.column->addWidget(form.central, 1);
    return form;
}

// Call it after the rest of the column is filled, since addWidget appends at the bottom.
ResizeButton *AddHeightButton(QWidget *window, QVBoxLayout *column)
{
    auto *button = new ResizeButton(window);
    button->setObjectName(QStringLiteral("pb_height"));
    button->setFixedHeight(5);
    button->setMinimumWidth(200);
    button->target = window;
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    column->addWidget(button);
    return button;
}

TitleBar MakeTitleBar(QWidget *window)
{
    TitleBar t;
    t.bar = new QWidget(window);
    t.bar->setObjectName(QStringLiteral("wgt_title"));
    t.bar->setFixedSize(200, 21);
    // The window itself is translucent, so the strip fills its own ground from the palette and
    // stays solid at whatever opacity the window is painted.
    t.bar->setAutoFillBackground(true);
    QPalette palette = t.bar->palette();
    palette.setColor(QPalette::Window, QColor(80, 50, 50));
    t.bar->setPalette(palette);

    // Made before its siblings, so they stack above it: the close button gets its own clicks,
    // while both labels let the mouse through and a press on the picture or title still reaches
    // pb_move.
    t.move = new MoveButton(t.bar);
    t.move->setObjectName(QStringLiteral("pb_move"));
    t.move->setGeometry(0, 0, 200, 21);
    t.move->target = window;
    t.move->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; color: transparent; border: none; outline: none; "
        "margin: 0px; padding: 0px; }"));

    t.icon = new QLabel(t.bar);
    t.icon->setObjectName(QStringLiteral("lbl_icon"));
    t.icon->setGeometry(3, 4, 16, 16);
    t.icon->setScaledContents(true);
    t.icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    t.title = new QLabel(t.bar);
    t.title->setObjectName(QStringLiteral("lbl_title"));
    t.title->setGeometry(20, 2, 141, 16);
    t.title->setTextFormat(Qt::PlainText);
    t.title->setFont(Skin::AppFont(75, 8));
    t.title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    t.title->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Ends at 186 + 11 = 197, 3 pixels short of the strip's edge. A further button has to fit
    // between 161, where the title ends, and 186.
    t.close = MakeTitleButton(t.bar, "pb_close", 186, ":/imagens/close_icon.png");
    return t;
}

// Without focus, a click on the button leaves the keyboard where it was. The name must match the
// window's slot, as pb_close does for on_pb_close_clicked.
QPushButton *MakeTitleButton(QWidget *bar, const char *name, int x, const char *icon)
{
    auto *button = new QPushButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 4, 11, 11);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(11, 11));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; margin: 0px; }"));
    return button;
}

// A base that a window may change afterwards; a later setStyleSheet replaces the sheet set here as
// a whole. The vertical bar is always there, so the room for the columns is the same whether or
// not the rows overflow.
void SetupItemTable(QTableWidget *table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAutoScroll(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    // The viewport is a widget of its own, and its fill would hide the window's ground.
    table->viewport()->setAutoFillBackground(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Skin::PrepareScrollBar(table->verticalScrollBar());
}

TitleStrip MakeTitleStrip(QWidget *window, const QRect &geometry, const QRect &titleAt, const QPoint &closeAt)
{
    TitleStrip t;
    t.widget = new QWidget(window);
    t.widget->setObjectName(QStringLiteral("widget"));
    t.widget->setGeometry(geometry);
    t.title = FormParts::Label(t.widget, "lbl_title", titleAt, QStringLiteral("color: rgb(230, 230, 230);"), true);
    t.title->setAlignment(Qt::AlignCenter);
    // Covers the whole strip and so takes the presses over the title. The close button is made
    // after it, to lie on top.
    t.move = FormParts::Mover(t.widget, "pb_move", QRect(QPoint(0, 0), geometry.size()), window);
    t.close = FormParts::CloseButton(t.widget, "pb_close", QRect(closeAt, QSize(11, 11)));
    return t;
}

QTableWidget *MakeCellGrid(QWidget *parent, const char *name, const QRect &geometry, int columns, int rows)
{
    // QTableWidget takes rows before columns, the reverse of this function. 5 columns and 4 rows
    // need 180 x 144 pixels; a smaller geometry cuts cells off, with no bar to reach them.
    auto *grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(QLatin1String(name));
    grid->setGeometry(geometry);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A style's own minimum section size must not hold the cells above 36 pixels.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(36);
    grid->verticalHeader()->setDefaultSectionSize(36);
    grid->setShowGrid(false);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setAutoScroll(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; }"));
    grid->viewport()->setAutoFillBackground(false);
    return grid;
}

// The tick comes first, so the item's animation advances even when the answer is false. An item
// without a type gives false.
bool TickShowsChange(Item &item, quint64 elapsedUs)
{
    if (item.TickInWindowFrame(elapsedUs) == Item::Unchanged)
        return false;
    const ItemType *type = item.GetType();
    return type && (type->animationMode == 1 || type->animationMode == 2);
}

// Source writes the ground's alpha as it is: a ground of alpha 128 leaves 128, whatever was there
// before. The mode goes back to SourceOver for the frame, or transparent pixels in it would wipe
// out the ground instead of letting it show.
void PaintWindow(QPainter &p, const QWidget &window, const QColor &ground)
{
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(window.rect(), ground);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, window.rect());
}

} // namespace ItemWindowForm
