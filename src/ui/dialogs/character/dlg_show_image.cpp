/*
 * SetupForm stacks a title strip, the picture and a row with a close button; ShowImage puts a
 * picture in, shows the window, fits it and then spreads the title parts over the strip's new
 * width. That last step is needed after every new picture because the strip's children belong to
 * no layout. The icon in the title, the button below and Escape all end in Close. The window
 * paints its own background and frame in paintEvent.
 */
#include "ui/dialogs/character/dlg_show_image.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kTitleText = 3365;
constexpr uint32_t kCloseText = 147;

} // namespace

using CharacterWindowParts::Text;

dlg_show_image::dlg_show_image(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Runs after SetupForm because both close slots are found by the object names given there.
    QMetaObject::connectSlotsByName(this);
}

dlg_show_image::~dlg_show_image() = default;

void dlg_show_image::SetupForm()
{
    setObjectName(QStringLiteral("dlg_show_image"));
    resize(200, 200);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(3, 2, 3, 0);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // Label, mover and icon are not in a layout, so the strip has no size hint from them and needs
    // its minimum size set by hand.
    widget->setMinimumSize(100, 22);
    widget->setMaximumHeight(23);
    lbl_title = new QLabel(widget);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 9));
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    lbl_title->setText(Text(kTitleText));
    // Created between the label and the close icon on purpose of stacking: later siblings lie on
    // top, so the mover gets the mouse over the title while the icon stays clickable above the
    // mover.
    pb_Title = new MoveButton(widget);
    pb_Title->setObjectName(QStringLiteral("pb_Title"));
    pb_Title->setFocusPolicy(Qt::NoFocus);
    pb_Title->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_Title->target = this;
    pb_close_2 = new QPushButton(widget);
    pb_close_2->setObjectName(QStringLiteral("pb_close_2"));
    // Only the size and the y position last; ShowImage sets x anew from the strip's width.
    pb_close_2->setGeometry(86, 6, 11, 11);
    pb_close_2->setFlat(true);
    pb_close_2->setFocusPolicy(Qt::NoFocus);
    pb_close_2->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    pb_close_2->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    pb_close_2->setIconSize(QSize(11, 11));
    column->addWidget(widget);

    lbl_image = new QLabel(this);
    lbl_image->setObjectName(QStringLiteral("lbl_image"));
    lbl_image->setAlignment(Qt::AlignCenter);
    column->addWidget(lbl_image);

    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setFixedHeight(40);
    auto *bottom = new QHBoxLayout(widget_2);
    bottom->addStretch();
    pb_close = new GameBtn(widget_2);
    pb_close->setObjectName(QStringLiteral("pb_close"));
    pb_close->setFixedSize(80, 23);
    pb_close->setFocusPolicy(Qt::NoFocus);
    pb_close->setText(Text(kCloseText));
    pb_close->setStyleSheet(QStringLiteral("color: rgb(230,230,230); background: rgb(90,90,90);"));
    bottom->addWidget(pb_close);
    column->addWidget(widget_2);
}

void dlg_show_image::ShowImage(uint32_t imageId)
{
    // An id above INT32_MAX would turn negative in the cast to int, so it is treated like a
    // missing picture.
    const QImage *image = imageId <= uint32_t(INT32_MAX) ? Skin::Image(int(imageId)) : nullptr;
    if (!image)
        return;
    // The pixmap is made from the image's pixels, so the label does not hold on to the pointer.
    lbl_image->setPixmap(QPixmap::fromImage(*image));
    // The order matters: on a visible window adjustSize lays out the column at once, so the strip
    // measured afterwards has its final width. Measured earlier, the title would be centred for
    // the old picture.
    show();
    adjustSize();
    const QRect strip = widget->rect();
    lbl_title->setGeometry(strip);
    pb_Title->setGeometry(strip);
    // Leaves 3 pixels to the right of the 11 pixel icon: a strip 200 wide puts it at 186, ending
    // at 197.
    pb_close_2->move(strip.width() - 14, pb_close_2->y());
}

void dlg_show_image::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode overwrites what was there, alpha included, so the fill is fully opaque. The
    // frame is then blended over it in the normal mode.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(80, 50, 50));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}

void dlg_show_image::on_pb_close_clicked() { Close(); }

void dlg_show_image::on_pb_close_2_clicked() { Close(); }

void dlg_show_image::Close()
{
    // With a window host the closing is left to it; without one the window simply hides itself.
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::ShowImage, false, false);
    else
        hide();
}

bool dlg_show_image::event(QEvent *e)
{
    // Taken before QDialog can reject on Escape, so the key also goes through the host.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
