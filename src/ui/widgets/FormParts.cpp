/*
 * Builds and dresses the child widgets of small windows, fills NPC names and portraits, and paints
 * the sheet beneath them. The builders go through Make, which hands each widget to its parent, so
 * the returned pointers are for further set-up and not for the caller to delete. Pictures come
 * from Skin::Image and become pixmaps here; a missing image gives a null pixmap, which the NPC
 * functions test before they touch the avatar. Nothing is kept between calls: the NPC functions
 * ask for the current GameState each time.
 */
#include "ui/widgets/FormParts.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace FormParts {

namespace {

void Embolden(QWidget *widget)
{
    // The font is copied, changed and set again because QWidget::font() gives read-only access;
    // family and size stay as they were.
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

} // namespace

const char *GreyButtonStyle()
{
    return "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; margin: 0px; padding: 0px; "
           "background-color: rgb(90, 90, 90); }\n"
           "QPushButton:pressed{ background-color: rgb(60, 60, 60); }";
}

const char *BorderlessStyle()
{
    return "QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\n}";
}

GameBtn *GreyButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    GameBtn *button = Make<GameBtn>(parent, name, geometry);
    Embolden(button);
    // Replaces the sheet set by the GameBtn constructor, since a widget holds only one.
    button->setStyleSheet(QLatin1String(GreyButtonStyle()));
    button->setText(text);
    return button;
}

QPushButton *CloseButton(QWidget *parent, const char *name, const QRect &geometry)
{
    QPushButton *button = Make<QPushButton>(parent, name, geometry);
    // Pins the minimum and maximum size as well, so that no layout can stretch the button.
    button->setFixedSize(geometry.size());
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QLatin1String(BorderlessStyle()));
    button->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    button->setIconSize(QSize(11, 11));
    return button;
}

MoveButton *Mover(QWidget *parent, const char *name, const QRect &geometry, QWidget *target)
{
    MoveButton *button = Make<MoveButton>(parent, name, geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QLatin1String(BorderlessStyle()));
    // Overrides the constructor's choice, which is the parent; with null the strip drags nothing.
    button->target = target;
    return button;
}

void LightCaption(QWidget *button)
{
    QPalette palette = button->palette();
    // Each call changes one colour group only, so all three are needed for the caption to be right
    // in inactive windows and while disabled.
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    button->setPalette(palette);
}

QLabel *Label(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold)
{
    QLabel *label = Make<QLabel>(parent, name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    if (bold)
        Embolden(label);
    return label;
}

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &geometry, const QString &style, bool bold)
{
    StrokeLabel *label = Make<StrokeLabel>(parent, name, geometry);
    label->setStyleSheet(style);
    if (bold)
        Embolden(label);
    return label;
}

QLabel *Picture(QWidget *parent, const char *name, const QRect &geometry, int imageId)
{
    QLabel *label = Make<QLabel>(parent, name, geometry);
    // The pixmap is a converted copy, so the label does not depend on the archive's QImage
    // afterwards.
    if (const QImage *image = Skin::Image(imageId))
        label->setPixmap(QPixmap::fromImage(*image));
    return label;
}

QPixmap Pixmap(int imageId)
{
    const QImage *image = Skin::Image(imageId);
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

void StyleNameLabel(QLabel *label, const QRect &geometry)
{
    label->setObjectName(QStringLiteral("lbl_npc_name"));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Skin::AppFont(QFont::Bold, 9));
    label->setStyleSheet(QStringLiteral("color: rgb(213,194,53);"));
}

bool ShowNpc(std::uint32_t npcId, QLabel *name, QLabel *avatar)
{
    const GameState *state = GameState::Current();
    // The shared_ptr keeps the creature alive until the function returns.
    const std::shared_ptr<Creature> npc = state ? state->FindCreature(npcId) : nullptr;
    if (!npc)
        return false;
    // Written before the portrait is looked up, so a false result can still mean that the name has
    // changed.
    name->setText(npc->GetName());
    const ItemType *look = npc->GetOutfitType();
    const QPixmap portrait = look ? Pixmap(int(look->lookImageId)) : QPixmap();
    if (portrait.isNull())
        return false;
    avatar->setPixmap(portrait);
    return true;
}

void ShowNpcOrImage(std::uint32_t npcId, std::uint32_t imageId, QLabel *name, QLabel *avatar)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // A creature in view decides alone: if it has no portrait the avatar keeps its old picture,
    // and imageId is not tried.
    if (state->FindCreature(npcId)) {
        ShowNpc(npcId, name, avatar);
    } else if (imageId != 0) {
        // The name goes even when the image turns out to be missing; only the avatar waits for a
        // valid picture.
        name->clear();
        const QPixmap picture = Pixmap(int(imageId));
        if (!picture.isNull())
            avatar->setPixmap(picture);
    }
}

void MakeFrameless(QWidget *window, int windowType)
{
    // Changing the flags hides a window that is already visible, so call this before showing it.
    window->setWindowFlags(Qt::WindowFlags(windowType) | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_NoSystemBackground);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void CentreOver(QWidget *window, const QWidget *over)
{
    // The window needs its final size first. With over 800 x 600 at screen (100, 50) and a 200 x
    // 100 window, the centres are (399, 299) and (99, 49), so it moves to (400, 300).
    if (over)
        window->move(over->mapToGlobal(over->rect().center()) - window->rect().center());
}

void PaintSheet(QPainter &p, const QSize &size, const QColor &sheet)
{
    // Source mode writes the sheet's alpha into the window instead of blending it with what is
    // there. SourceOver must be back before the frame, or transparent pixels in its images would
    // cut holes in the sheet.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), size), sheet);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(0, 0, size.width(), 21), QColor(80, 50, 50));
    Skin::PaintFrame(p, QRect(QPoint(0, 0), size));
}

bool IsEscape(const QEvent *e)
{
    // The type is tested first because the cast is valid only for a key event.
    return e->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(e)->key() == Qt::Key_Escape;
}

} // namespace FormParts
