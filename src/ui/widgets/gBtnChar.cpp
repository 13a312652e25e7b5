#include "ui/widgets/gBtnChar.h"

#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "render/CreatureOutfit.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"

#include <QPainter>

namespace {
// Stored player bytes of a creature: the vocation is the second, the sex
// the first (the order the creature message fills them in).
constexpr int VocationByte = 1;
constexpr int SexByte = 0;
} // namespace

gBtnChar::gBtnChar(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton { border: none; outline: none; margin: 0px; padding: 0px; }"));
}

gBtnChar::~gBtnChar() = default;

void gBtnChar::SetCharacter(int newIndex)
{
    const auto &list = PlayerSession::Instance().characters;
    // an index past the list would read outside it: treat it as unbinding
    if (newIndex < 0 || size_t(newIndex) >= list.size() || !list[size_t(newIndex)]) {
        index = -1;
        preview.reset();
        update();
        return;
    }
    index = newIndex;
    const PlayerInfo &info = *list[size_t(newIndex)];
    std::shared_ptr<Creature> c = Creature::Create(info.id);
    c->SetKind('P');
    c->SetHealthPercent(100);
    c->SetOutfitType(info.outfitType);
    c->SetColours(info.colours);
    c->SetName(info.name);
    c->SetLevel(info.level);
    c->SetPlayerByte(VocationByte, info.vocation);
    c->SetPlayerByte(SexByte, info.sex);
    c->SetAnimation('S', 3);
    preview = std::move(c);
    update();
}

void gBtnChar::paintEvent(QPaintEvent *)
{
    if (index == -1 || !preview)
        return;
    QPainter p(this);

    // Owns the rendered frame until it has been drawn; the standing image is a plain pointer that
    // is not freed here.
    std::unique_ptr<QPixmap> animated;
    if (isChecked())
        animated = CreatureOutfit::RenderAnimatedImage(*preview);
    const QPixmap *figure = animated ? animated.get() : CreatureOutfit::GetStandingImage(*preview);
    if (figure)
        p.drawPixmap(0, 0, *figure);

    p.setFont(Skin::AppFont(QFont::Bold, 8));
    const QString name = preview->GetName();
    p.setPen(QPen(Qt::black, 1));
    // Four black copies, each one pixel right, left, below or above the white text, form its
    // outline. The white one has to come last to lie on top.
    for (const QPoint at : {QPoint(2, 2), QPoint(0, 2), QPoint(1, 3), QPoint(1, 1)})
        p.drawText(QRect(at, QSize(128, 20)), Qt::AlignCenter, name);
    p.setPen(QPen(Qt::white, 1));
    p.drawText(QRect(1, 2, 128, 20), Qt::AlignCenter, name);
}
