/*
 * Turns a look type into a picture by dressing a temporary creature once and keeping the result in
 * a cache that is never emptied. Standing hands out that picture, and Portrait paints it into a
 * fresh image with an optional badge on top.
 */
#include "ui/dialogs/bestiary/MobPicture.h"

#include "render/CreatureOutfit.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"

#include <QPainter>
#include <unordered_map>

namespace {

constexpr int kPortrait = 128;
constexpr int kBadgeImage = 954;

struct Look
{
    QPixmap picture;
    bool invisible = false;
};

const Look &LookOf(std::uint32_t lookType)
{
    // Looks never change while the client runs; one preview each.
    static std::unordered_map<std::uint32_t, Look> looks;
    const auto found = looks.find(lookType);
    if (found != looks.end())
        return found->second;
    Look look;
    const std::shared_ptr<Creature> preview = Creature::Create(0);
    preview->SetOutfitType(lookType);
    preview->SetAnimation('S', 3);
    if (const QPixmap *picture = CreatureOutfit::GetStandingImage(*preview))
        look.picture = *picture;
    look.invisible = preview->IsOutfitInvisible();
    // A look without a picture is cached too, so it is not tried again. Map references survive
    // later insertions, which keeps the returned one valid.
    return looks.emplace(lookType, look).first->second;
}

} // namespace

namespace MobPicture {

QPixmap Standing(std::uint32_t lookType) { return LookOf(lookType).picture; }

QImage Portrait(std::uint32_t lookType, bool badge)
{
    QImage image(kPortrait, kPortrait, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const Look &look = LookOf(lookType);
    if (!look.picture.isNull()) {
        const QSize size = look.picture.size();
        // A 64 x 96 look is drawn at (64, 32), so its bottom-right corner meets the image's.
        if ((size.width() <= kPortrait && size.height() <= kPortrait) || look.invisible)
            p.drawPixmap(QPoint(kPortrait - size.width(), kPortrait - size.height()), look.picture);
        else
            p.drawPixmap(QRect(0, 0, kPortrait, kPortrait), look.picture);
    }
    if (badge)
        Skin::DrawAt(p, QPoint(115, 2), kBadgeImage);
    return image;
}

} // namespace MobPicture
