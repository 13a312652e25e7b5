// What the view draws over the scene in widget pixels for creatures: names,
// bars and icons, floating damage texts and speech over tiles.
#include "render/GLGameWidget.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "core/TileMessage.h"
#include "data/ColorPalette.h"
#include "data/ImageArchive.h"
#include "data/ItemType.h"
#include "render/GameViewHost.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QPainter>
#include <cmath>

namespace {

// The result may be null or an empty image. DrawImage and DrawFill check for both; FillWidth
// checks for null alone.
const QImage *Image(int id)
{
    return ImageArchive::Instance().GetImage(id);
}

void DrawImage(GLGameWidget &view, QPainter &painter, int x, int y, const QImage *image)
{
    if (image && !image->isNull())
        view.Blit(painter, QPointF(x, y), *image);
}

// The leftmost fill columns of a bar image.
void DrawFill(GLGameWidget &view, QPainter &painter, int x, int y, const QImage *image, int fill)
{
    // A fill of zero or less draws nothing, so an empty bar shows just the frame drawn before it.
    if (!image || image->isNull() || fill <= 0)
        return;
    // Source and target have the same size, so the bar is uncovered from the left rather than
    // squeezed. A fill of 40 on an image 27 wide is cut to 27.
    const QRectF part(0, 0, qMin(fill, image->width()), image->height());
    view.Blit(painter, part.translated(x, y), *image, part);
}

// Rounds up so that any percentage above zero shows at least one column: a frame 27 wide at 1
// percent gives ceil(0.27) = 1. Values over 100 are not limited here; DrawFill cuts them to the
// fill image's width.
int FillWidth(const QImage *frame, double percent)
{
    if (!frame)
        return 0;
    return int(std::ceil(frame->width() * percent * 0.01));
}

// Each bound is exclusive: 93 gives the first colour, 92 the second. HealthFillImage steps at the
// same bounds, so a change here needs the same change there to keep name and bar in step.
QColor NameColour(int health)
{
    if (health > 92)
        return QColor(25, 195, 25);
    if (health > 60)
        return QColor(116, 177, 70);
    if (health > 30)
        return QColor(169, 170, 25);
    if (health > 8)
        return QColor(197, 34, 34);
    if (health > 3)
        return QColor(156, 25, 25);
    return QColor(133, 0, 0);
}

int HealthFillImage(int health)
{
    if (health > 92)
        return 292;
    if (health > 60)
        return 536;
    if (health > 30)
        return 537;
    if (health > 8)
        return 538;
    if (health > 3)
        return 539;
    return 540;
}

// Whether any cell of a look of columns x rows cells anchored at mark (the
// logical point its names and bars are placed from) lies on the view: the
// window's outer columns and rows, and what stands there, are not shown.
bool LookOnView(QPoint mark, const ItemType *look)
{
    // A look reaches left and up from its anchor cell, so w and h are taken off the right and
    // bottom edges below. Without a look one cell is assumed. Along x, a mark at 0 is out of view
    // and one at 1 is in; each further column lets the mark lie one cell further past the right
    // edge.
    const int w = look ? look->columns : 1, h = look ? look->rows : 1;
    const int right = mark.x() + 2 * ViewGeometry::kCell, bottom = mark.y() + 2 * ViewGeometry::kCell;
    const int first = 2 * ViewGeometry::kCell;
    return right > first && right - w * ViewGeometry::kCell < first + ViewGeometry::kLogicalWidth &&
           bottom > first && bottom - h * ViewGeometry::kCell < first + ViewGeometry::kLogicalHeight;
}

template <typename Slot> void ReleaseText(Slot &text)
{
    // Release comes before reset, because afterwards the slot no longer leads to the record.
    if (text)
        text->Release();
    text.reset();
}

} // namespace

// Kind 1 starts large and flickers between 20 and 18 every 50 ms, then settles at 16 once past 450
// ms. Age 120 gives step 2, even, so 20; age 70 gives step 1, so 18. Other kinds stay at 8.
int GLGameWidget::FloatingTextSize(uint8_t kind, uint64_t age)
{
    if (kind != 1)
        return 8;
    if (double(age) / 1500.0 > 0.3)
        return 16;
    return (age / 50) % 2 == 0 ? 20 : 18;
}

// Full strength for the first 750 ms, then a straight fall: 0.5 at 1500 ms and 0 at 2250 ms.
double GLGameWidget::FloatingTextOpacity(uint64_t age)
{
    return qMin(1.0, 1.5 - double(age) / 1500.0);
}

// The calls run from back to front: floating texts come over names and bars, and speech over both.
void GLGameWidget::DrawCreatureTexts(QPainter &painter, GameState &state)
{
    DrawNamesAndBars(painter, state);
    DrawPlayerTimerBar(painter, state);
    DrawFloatingTexts(painter, state);
    if (state.settings.showMessage)
        DrawSpeech(painter, state);
}

// For each creature the parts are stacked upwards through y, and a bar or guild line that is not
// shown takes no room. Needs m_host and m_player, which are used without a check.
void GLGameWidget::DrawNamesAndBars(QPainter &painter, GameState &state)
{
    const int t = m_host->GetTileSize();
    const float s = ViewGeometry::Scale(t);
    const GameSettings &settings = state.settings;
    const QImage *barFrame = Image(291);
    std::shared_ptr<Tile> hovered;
    int hc = 0, hr = 0;
    if (m_host->GetHoveredCell(hc, hr))
        hovered = GameMap::Instance().GetTileAtScreenCell(hc, hr);
    // Compared with creature positions when creatureTarget is set. With no tile under the pointer
    // a default Position stands in.
    const Position hoveredPos = hovered ? hovered->GetPosition() : Position();
    const uint8_t playerFloor = m_player->GetPosition().z;
    const PlayerSession &session = PlayerSession::Instance();

    for (const CreatureMark &mark : m_creatureMarks) {
        const auto &c = mark.creature;
        if (c->GetPosition().z != playerFloor || !c->IsPresent())
            continue;
        // Kind 'M' at zero health is skipped whole, icons included; other kinds at zero health
        // still get their name and bar frame.
        if (c->GetHealthPercent() == 0 && c->GetKind() == 'M')
            continue;
        const bool isPlayer = c == m_player;
        const bool partyShown = c->IsSharedExpActive(state);
        const ItemType *look = c->GetOutfitType();
        // A creature out of sight in the window's margin shows no name.
        if (!LookOnView(QPoint(mark.x, mark.y), look))
            continue;
        // The offset is a whole tile, cut to 0.6 of one along a direction where the look is a
        // single cell. With t = 64 that is -38 instead of -64. Without a look the whole tile
        // stays.
        int ax = -t, ay = -t;
        if (look && look->columns == 1)
            ax = int(t * -0.6);
        if (look && look->rows == 1)
            ay = int(t * -0.6);
        // The mark is in logical pixels and must be scaled by s; ax, ay and the fixed offsets are
        // already widget pixels and are added as they are.
        const int bx = int((ax - 77) + std::roundf(mark.x * s));
        const int by = int((ay - 77) + std::roundf(mark.y * s) + 10);

        switch (c->GetKind()) {
        case 'P': {
            // A skull takes the place at bx + 96 and pushes the party shield 14 pixels left;
            // without one the shield stands there itself.
            int shift = 0;
            if (c->GetSkull()) {
                DrawImage(*this, painter, bx + 96, by + 30, Image(557 + c->GetSkull()));
                shift = 14;
            }
            if (c->GetPartyShield())
                DrawImage(*this, painter, bx + 96 - shift, by + 30, Image(513 + c->GetPartyShield()));
            if (c->GetMark())
                DrawImage(*this, painter, bx + 14, by + 44, Image(523));
            break;
        }
        case 'M':
            if (c->GetMonsterIconFlag())
                DrawImage(*this, painter, bx + 96, by + 30, Image(807));
            else if (c->GetMonsterIcon() == 1)
                DrawImage(*this, painter, bx + 96, by + 30, Image(954));
            break;
        case 'N':
            DrawImage(*this, painter, bx + 18, by + 44, Image(535));
            break;
        default:
            break;
        }

        // With creatureTarget set, other creatures show bars and names only on the hovered
        // position. The player's own and those with partyShown are not bound by this.
        const bool targetRule = !settings.creatureTarget || c->GetPosition() == hoveredPos;
        // y is the top of the next bar and moves up as bars are drawn. For the player with health
        // above zero and no third bar: mana at by + 20, health at by + 14, and y ends at by + 6,
        // from which the names are placed.
        int y = by + 20;
        const bool bars = c->GetKind() != 'N' && c->IsInteractive() &&
                          ((settings.ownHealth && isPlayer) ||
                           (settings.creatureHealth && !isPlayer && targetRule) || partyShown);
        if (bars) {
            if (isPlayer || c->IsPartyMember()) {
                DrawImage(*this, painter, bx + 44, y, barFrame);
                const int fill = FillWidth(barFrame, c->GetManaPercent());
                if (fill > 0)
                    DrawFill(*this, painter, bx + 44, y, Image(946), fill);
                y -= 6;
            }
            DrawImage(*this, painter, bx + 44, y, barFrame);
            const int fill = FillWidth(barFrame, c->GetHealthPercent());
            if (fill > 0) {
                DrawFill(*this, painter, bx + 44, y, Image(HealthFillImage(c->GetHealthPercent())), fill);
                y -= 6;
            }
            // A zero value hides this bar with its frame, and the test on the maximum also keeps
            // the division below from dividing by zero. 30 of 120 fills 25 percent.
            if (isPlayer && session.thirdBarValue != 0 && session.thirdBarMaximum != 0) {
                DrawImage(*this, painter, bx + 44, y, barFrame);
                const int third = FillWidth(barFrame, double(float(session.thirdBarValue) * 100.0f /
                                                             float(session.thirdBarMaximum)));
                if (third > 0)
                    DrawFill(*this, painter, bx + 44, y, Image(1099), third);
                y -= 6;
            }
            y -= 2;
        }

        const bool names = c->IsInteractive() &&
                           ((settings.ownName && isPlayer) ||
                            (settings.creatureName && !isPlayer && targetRule) || partyShown);
        if (names) {
            const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
            if (!c->GetGuildName().isEmpty()) {
                auto guild = m_texts->UpdateText(c->GuildNameImage(), c->GetGuildName(), 0, 8, 1, Qt::white,
                                                 QRect(0, 0, 160, 20), centred, 1, 1);
                if (guild)
                    Blit(painter, QPointF(bx - 6, y - 10), guild->image);
                const int rank = c->GetGuildRankIndex();
                // Ranks 1, 2 and 3 pick images 941, 943 and 945; any other rank shows the guild
                // name alone.
                if (rank >= 1 && rank <= 3)
                    DrawImage(*this, painter, bx + 26, y + 9, Image(939 + 2 * rank));
                y -= 12;
            }
            auto name = m_texts->UpdateText(c->NameImage(), c->GetName(), 1, 9, 1,
                                            NameColour(c->GetHealthPercent()), QRect(0, 0, 160, 20), centred, 1, 1);
            if (name)
                Blit(painter, QPointF(bx - 6, y - 12), name->image);
        }

        // Outside the names test, so this row shows even with the own name switched off. Each
        // image stands 20 pixels right of the one before; a statusByte of 0 draws none.
        if (isPlayer)
            for (int k = 0; k < session.statusByte; ++k)
                DrawImage(*this, painter, bx + 49 + 20 * k, y - 21, Image(1202));
    }
}

// A finished bar is dropped first, whatever the player's state. A running one is kept but not
// drawn while the state is neither 'S' nor 'A'.
void GLGameWidget::DrawPlayerTimerBar(QPainter &painter, GameState &state)
{
    auto &bar = state.playerTimerBar;
    if (bar && bar->IsOver())
        bar.reset();
    if (!bar || (m_player->GetState() != 'S' && m_player->GetState() != 'A'))
        return;
    // The bar is painted directly, so quads still waiting in the batch must be drawn first or they
    // would land on top of it. The save and restore keep its pen and brush from later drawing.
    FlushBatch(painter);
    painter.save();
    DrawTimerBar(painter, ViewGeometry::Scale(m_host->GetTileSize()),
                 TimerBarProgress(bar->ElapsedMs(), int64_t(bar->durationMs)));
    painter.restore();
}

void GLGameWidget::DrawFloatingTexts(QPainter &painter, GameState &state)
{
    const int t = m_host->GetTileSize();
    const float s = ViewGeometry::Scale(t);
    const QPoint off = m_host->GetMapPixelOffset();
    const uint64_t now = uint64_t(m_frameNowMs);
    const uint8_t playerFloor = m_player->GetPosition().z;
    GameMap &map = GameMap::Instance();
    auto &texts = state.floatingTexts;
    for (auto it = texts.begin(); it != texts.end();) {
        CreatureDynamicText &text = **it;
        const auto &c = text.GetCreature();
        const uint64_t age = text.GetAge(now);
        // An absent creature loses its texts unless its health is zero, so the number of a last
        // hit can finish its fade. The image is released before erase, since text refers into the
        // erased element.
        if (text.IsExpired(now) || !c || c->GetPosition().z != playerFloor ||
            (!c->IsPresent() && c->GetHealthPercent() > 0)) {
            ReleaseText(text.TextImage());
            it = texts.erase(it);
            continue;
        }
        ++it;
        // A zero of kind 0 or 1 is not drawn, but its entry stays in the list until one of the
        // tests above drops it.
        if ((text.GetKind() == 0 || text.GetKind() == 1) && text.GetValue() == 0)
            continue;
        const double f = double(age) / 1500.0;
        painter.setOpacity(FloatingTextOpacity(age));
        const int size = FloatingTextSize(text.GetKind(), age);
        const auto cell = map.GetScreenCell(c->GetState() == 'W' ? c->GetTilePosition() : c->GetPosition());
        const QPoint wo = GetTextWalkOffset(c);
        // The text is centred in a box 300 wide, hence the 150. Taking off 2 * t leaves out the
        // window's two hidden outer cells.
        const int x = int(std::roundf(t * 0.4f) + std::roundf(wo.x() * s) + std::roundf(off.x() * s) +
                          (text.GetOffsetX() - 2 * t + cell.first * t) - 150);
        // f * 48 makes the text rise: 24 pixels after 750 ms, 48 after 1500 ms, whatever the tile
        // size.
        const int y = int(int(std::roundf(t * 0.2f) + std::roundf(wo.y() * s) + std::roundf(off.y() * s) +
                              (text.GetOffsetY() - 2 * t + cell.second * t)) -
                          f * 48);
        QString label;
        switch (text.GetKind()) {
        case 2: label = QStringLiteral("Miss"); break;
        case 3: label = QStringLiteral("Dodge"); break;
        case 4: label = QStringLiteral("Block"); break;
        default: label = QString::number(text.GetValue()); break;
        }
        auto image = m_texts->UpdateText(text.TextImage(), label, 1, size, 1,
                                         ColorPalette::Instance().GetColor(text.GetColour()), QRect(1, 1, 300, 26),
                                         Qt::AlignHCenter, 1, 0);
        if (image)
            Blit(painter, QPointF(x - 1, y - 1), image->image);
    }
    // Blit puts the painter's opacity into each quad, so a value left over from the last text
    // would fade the speech drawn next.
    painter.setOpacity(1.0);
}

// Works in two passes: messages are first gathered into blocks by position and sender, then each
// block is drawn with the sender's line on top and its messages below in list order.
void GLGameWidget::DrawSpeech(QPainter &painter, GameState &state)
{
    struct Block
    {
        int x, y;
        QString sender;
        Position position;
        std::vector<std::shared_ptr<GLGameText>> images;
    };
    const int t = m_host->GetTileSize();
    const float s = ViewGeometry::Scale(t);
    const QPoint off = m_host->GetMapPixelOffset();
    const Position centre = m_host->GetViewCentre();
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    std::vector<Block> blocks;
    for (const auto &message : state.tileMessages) {
        const Position p = message->position;
        if (p.z != m_player->GetPosition().z || !m_player->IsInMapWindow(p))
            continue;
        const int x0 = int((int(p.x) - int(centre.x) + 12) * t - 2 * t + std::roundf(off.x() * s) - 150);
        // Keeps the text box near the view's sides: with t = 64, x stays within 160 and 1184. y is
        // limited at the top alone, before the message heights are taken off.
        const int x = qMin(qMax(x0, 160), 21 * t - 160);
        const int y0 = int((int(p.y) - int(centre.y) + 7) * t - 2 * t + std::roundf(off.y() * s) - 5);
        const int y = qMax(y0, 160);
        const QColor colour = message->flag ? QColor(160, 160, 255) : QColor(240, 240, 0);
        Block *block = nullptr;
        // At most one block can match, because a new one is made only when none does.
        for (Block &b : blocks)
            if (b.position == p && b.sender == message->sender)
                block = &b;
        if (!block) {
            blocks.push_back(Block{x, y, message->sender, p, {}});
            // Taken after push_back, which may move the blocks, and looked up anew for each
            // message. The sender's line gets the colour of the block's first message.
            block = &blocks.back();
            block->images.push_back(
                m_texts->GetText(0, message->sender, 1, 8, 1, colour, QRect(0, 0, 300, 0), flags, 0, 0));
        }
        auto image =
            m_texts->UpdateText(message->textImage, message->text, 1, 8, 1, colour, QRect(0, 0, 300, 0), flags, 1, 0);
        if (image) {
            block->images.push_back(image);
            block->y -= image->image.height();
        }
    }
    for (const Block &b : blocks) {
        int y = b.y;
        for (const auto &image : b.images) {
            if (!image)
                continue;
            Blit(painter, QPointF(b.x, y), image->image);
            y += image->image.height();
        }
    }
    auto &messages = state.tileMessages;
    // Runs after drawing, so an expired message is still shown in this frame. Going backwards
    // keeps the indices still to be visited valid after an erase.
    for (size_t i = messages.size(); i-- > 0;) {
        if (messages[i]->IsExpired()) {
            ReleaseText(messages[i]->textImage);
            messages.erase(messages.begin() + long(i));
        }
    }
}
