// Status panels and condition icons of the game view.
#include "render/GLGameWidget.h"

#include "core/GameState.h"
#include "data/Condition.h"
#include "data/ImageArchive.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QPainter>
#include <cmath>
#include <set>

namespace {

// A null image gets key 0, so a picture that goes missing or turns up later counts as a change.
// QImage gives altered pixels a new cache key, so comparing keys replaces comparing pixels.
qint64 KeyOf(const QImage *image)
{
    return image ? image->cacheKey() : 0;
}

} // namespace

const QImage *GLGameWidget::GetConditionIcon(const Condition &condition)
{
    const quint32 id = condition.GetImageId();
    return id ? ImageArchive::Instance().GetImage(int(id)) : nullptr;
}

// Looks up without inserting, so asking for an unknown id leaves the cache as it was. The pointer
// aims into the map and dies with its entry, which DrawPartyPanels may erase.
const StatusPanelCache *GLGameWidget::FindStatusPanel(uint32_t id) const
{
    auto it = m_statusPanels.find(id);
    return it == m_statusPanels.end() ? nullptr : &it->second;
}

// Refreshes the cached pictures of one record in separate steps: the fixed panel, the name, the
// level and the two value texts are each redrawn when their own inputs changed. DrawStatusPanel
// paints from this cache, so call this first with the same record.
void GLGameWidget::UpdateStatusPanel(const StatusRecord &r)
{
    if (r.id == 0)
        return;
    StatusPanelCache &e = m_statusPanels[r.id];
    ImageArchive &images = ImageArchive::Instance();
    const QImage *background = images.GetImage(141);
    const QImage *bar = images.GetImage(142);
    const QImage *experience = images.GetImage(143);
    const bool expShown = r.experienceShown != 0;
    const bool hasPixmap = r.portraitPixmap != nullptr;
    // A portrait pixmap is compared by its presence alone. A caller that swaps one pixmap for
    // another must therefore also change portraitKey, or the old panel stays.
    if (!e.made || e.backgroundKey != KeyOf(background) || e.barKey != KeyOf(bar) ||
        e.experienceKey != KeyOf(experience) || e.portraitKey != r.portraitKey ||
        e.portraitPixmap != hasPixmap || e.experienceShown != expShown) {
        e.backgroundKey = KeyOf(background);
        e.barKey = KeyOf(bar);
        e.experienceKey = KeyOf(experience);
        e.portraitKey = r.portraitKey;
        e.portraitPixmap = hasPixmap;
        e.experienceShown = expShown;
        e.barFrame = bar ? *bar : QImage();
        e.experienceFrame = (expShown && experience) ? *experience : QImage();
        const QImage hp = m_texts->MakeTextImage(QStringLiteral("HP:"), 1, 7, 0, Qt::white, QRect(), Qt::AlignLeft, 0);
        const QImage mp = m_texts->MakeTextImage(QStringLiteral("MP:"), 1, 7, 0, Qt::white, QRect(), Qt::AlignLeft, 0);
        const QImage xp =
            expShown ? m_texts->MakeTextImage(QStringLiteral("XP:"), 1, 7, 0, Qt::white, QRect(), Qt::AlignLeft, 0)
                     : QImage();
        // Cleared first, so that without a background the panel stays null, which DrawStatusPanel
        // takes as the sign to paint nothing.
        e.panel = QImage();
        if (background && !background->isNull()) {
            QImage panel(background->size(), QImage::Format_ARGB32_Premultiplied);
            panel.fill(Qt::transparent);
            QPainter p(&panel);
            p.drawImage(0, 0, *background);
            if (r.portraitImage)
                p.drawImage(0, 0, *r.portraitImage);
            else if (r.portraitPixmap)
                p.drawPixmap(0, 0, *r.portraitPixmap);
            p.drawImage(96, 24, hp);
            p.drawImage(96, 41, mp);
            if (expShown)
                p.drawImage(96, 58, xp);
            // The painter has to finish before the image is shared, since copying a QImage that is
            // still being painted on forces a deep copy.
            p.end();
            e.panel = panel;
        }
        e.made = true;
    }
    // The null test covers a new entry whose empty cached name already equals an empty record
    // name.
    if (r.name != e.name || e.nameImage.isNull()) {
        e.name = r.name;
        e.nameImage = m_texts->MakeTextImage(r.name, 1, 8, 1, Qt::white, QRect(), Qt::AlignLeft, 0);
    }
    if (int64_t(r.level) != e.level || e.levelImage.isNull()) {
        e.level = r.level;
        e.levelImage = m_texts->MakeTextImage(QString::number(r.level), 1, 7, 1, Qt::white, QRect(0, 0, 20, 12),
                                              Qt::AlignHCenter | Qt::AlignVCenter, 0);
    }
    // The box for the value texts loses 5 pixels of height, as barFill does in DrawStatusPanel: a
    // frame 16 high gives 11, and a missing frame gives 0 instead of a negative height.
    const QRect valueRect(0, 0, e.barFrame.width(), qMax(0, e.barFrame.height() - 5));
    const bool known = r.valuesKnown != 0;
    if (known != e.valuesKnown || int64_t(r.healthNow) != e.healthNow || int64_t(r.healthMax) != e.healthMax ||
        e.healthText.isNull()) {
        e.healthNow = r.healthNow;
        e.healthMax = r.healthMax;
        const QString text = known ? QStringLiteral("%1/%2").arg(r.healthNow).arg(r.healthMax) : QStringLiteral("--/--");
        e.healthText =
            m_texts->MakeTextImage(text, 0, 7, 0, Qt::white, valueRect, Qt::AlignHCenter | Qt::AlignVCenter, 0);
    }
    if (known != e.valuesKnown || int64_t(r.manaNow) != e.manaNow || int64_t(r.manaMax) != e.manaMax ||
        e.manaText.isNull()) {
        e.manaNow = r.manaNow;
        e.manaMax = r.manaMax;
        const QString text = known ? QStringLiteral("%1/%2").arg(r.manaNow).arg(r.manaMax) : QStringLiteral("--/--");
        e.manaText =
            m_texts->MakeTextImage(text, 0, 7, 0, Qt::white, valueRect, Qt::AlignHCenter | Qt::AlignVCenter, 0);
    }
    // Stored last because both value tests above compare against the previous state; setting it
    // earlier would keep the mana text from switching between numbers and dashes.
    e.valuesKnown = known;
}

// Positions are given in the panel's own pixels, with p as origin and k as scale. Nothing is
// painted when the record has no cached panel or k is not positive.
void GLGameWidget::DrawStatusPanel(QPainter &painter, const StatusRecord &r, QPointF p, double k,
                                   uint8_t nameUnscaled, int nameOffsetY)
{
    const StatusPanelCache *e = FindStatusPanel(r.id);
    if (!e || e->panel.isNull() || k <= 0)
        return;
    const QRectF o(p, QSizeF(e->panel.width() * k, e->panel.height() * k));
    Blit(painter, o, e->panel, QRectF(e->panel.rect()));
    DrawImageAt(painter, o, k, &e->nameImage, 92, nameOffsetY + 2, nameUnscaled == 1 ? 1.0 : k, this);
    DrawImageAt(painter, o, k, &e->levelImage, 87, 79, k, this);
    // Frames lower than 6 pixels give a fill height of 0, so the subtraction can't go negative; a
    // height of 6 gives 1.
    const int barFill = e->barFrame.height() < 6 ? 0 : e->barFrame.height() - 5;
    DrawBar(painter, o, k, &e->barFrame, 96, 24, r.healthPercent, QColor(255, 0, 0), barFill, this);
    DrawImageAt(painter, o, k, &e->healthText, 118, 24, k, this);
    DrawBar(painter, o, k, &e->barFrame, 96, 41, r.manaPercent, QColor(0, 144, 255), barFill, this);
    DrawImageAt(painter, o, k, &e->manaText, 118, 41, k, this);
    if (r.experienceShown) {
        const int expFill = e->experienceFrame.height() < 5 ? 0 : e->experienceFrame.height() - 4;
        DrawBar(painter, o, k, &e->experienceFrame, 96, 60, r.levelPercent, QColor(45, 221, 232), expFill, this);
    }
}

// Picks at most one other member per slot, stacks their panels downwards from x, y, then drops the
// cache entries of everyone not drawn.
void GLGameWidget::DrawPartyPanels(QPainter &painter, const GameState &state, uint32_t localId, int x, int y)
{
    // Each shared-experience state names one slot; the smallest id keeps it.
    std::shared_ptr<PartyMember> bySlot[4];
    for (const auto &member : state.party) {
        if (!member || member->id == localId || !member->IsSharedExpActive())
            continue;
        // The state must lie between 1 and 4 here, as state 1 maps to index 0 and state 4 to index
        // 3.
        auto &slot = bySlot[member->GetSharedExpState() - 1];
        if (!slot || member->id < slot->id)
            slot = member;
    }
    // The local id is entered up front so that the sweep at the end spares the player's own panel,
    // which this method does not draw.
    std::set<uint32_t> drawn{localId};
    ImageArchive &images = ImageArchive::Instance();
    const QImage *background = images.GetImage(141);
    const int defaultHeight = background ? background->height() : 0;
    for (const auto &m : bySlot) {
        if (!m)
            continue;
        StatusRecord r;
        r.id = m->id;
        r.name = m->name;
        r.level = m->level;
        r.healthNow = m->health;
        r.healthMax = m->maxHealth;
        r.healthPercent = m->GetHealthPercent();
        r.manaNow = m->mana;
        r.manaMax = m->maxMana;
        r.manaPercent = m->GetManaPercent();
        // Both maximums must be nonzero; if either is 0, health and mana both show dashes.
        r.valuesKnown = m->maxHealth != 0 && m->maxMana != 0;
        const ItemType *look = m->GetOutfitType() ? ItemTypeDatabase::Instance().FindType(m->GetOutfitType()) : nullptr;
        if (look && look->lookImageId != 0) {
            r.portraitImage = images.GetImage(int(look->lookImageId));
            r.portraitKey = KeyOf(r.portraitImage);
        }
        UpdateStatusPanel(r);
        DrawStatusPanel(painter, r, QPointF(x, y), 0.85, 1, -4);
        drawn.insert(m->id);
        const StatusPanelCache *e = FindStatusPanel(m->id);
        const int height = (e && !e->panel.isNull()) ? e->panel.height() : defaultHeight;
        // Rounding up keeps the 10 pixel gap from shrinking: a panel 90 high takes 76.5, counted
        // as 77, so the next one starts 87 lower.
        if (height > 0)
            y += int(std::ceil(height * 0.85)) + 10;
    }
    for (auto it = m_statusPanels.begin(); it != m_statusPanels.end();) {
        if (drawn.count(it->first))
            ++it;
        else
            it = m_statusPanels.erase(it);
    }
}

// Starts the party panels below the taller of the own panel and the icon rows, seven icons to a
// row. With 8 icons and a panel 100 high, two rows give 2 * 20 + 89 = 129, which beats 112, so y
// is 144.
void GLGameWidget::DrawPartyPanelsBelowStatus(QPainter &painter, GameState &state, int icons)
{
    const uint32_t localId = m_player ? m_player->GetId() : 0;
    const StatusPanelCache *own = FindStatusPanel(localId);
    const QImage *background = ImageArchive::Instance().GetImage(141);
    const int panelHeight = (own && !own->panel.isNull()) ? own->panel.height() : (background ? background->height() : 0);
    const int y = qMax(panelHeight + 12, ((icons + 6) / 7) * 20 + 89) + 15;
    DrawPartyPanels(painter, state, localId, 30, y);
}
