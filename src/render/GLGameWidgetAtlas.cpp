// Pulsating items: the corpse the player may open and the items the server
// highlights pulse in a warm tint. Their sprites are rendered through the
// pulse shader into one atlas framebuffer at most once per 16 ms of
// animation time (and at once when the sprites change), and the item layer
// draws their cells from it.
#include "render/GLGameWidget.h"

#include "core/GameState.h"
#include "core/TileItemHighLight.h"
#include "data/Item.h"
#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/SpriteStore.h"
#include "render/NativeQuad.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QVector4D>
#include <algorithm>

namespace {

// These three belong together: 16 columns of 64 pixels fill the width of 1024 exactly.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasColumns = 16;
constexpr int kCell = 64;

// The sprite of one cell of a pulsating item: a corpse shows its dead
// frame, anything else its current one.
uint32_t PulseSprite(const Item &item, const ItemType &type, int row, int column)
{
    if (type.typeCode == 'T') {
        const auto frame = type.FindFrame('D', 0, 0);
        const auto image = frame ? frame->FindImage(uint8_t(row), uint8_t(column), 0) : nullptr;
        return image ? image->spriteId : 0;
    }
    return item.GetSpriteId(uint8_t(row), uint8_t(column), 0);
}

} // namespace

GLGameWidget::PulseTargets GLGameWidget::FindPulseTargets(const GameState &state, const Tile &tile) const
{
    PulseTargets targets;
    if (state.settings.corpseOpen) {
        const auto &items = tile.GetItems();
        // The search runs from the end of the item list and stops at the first match, so at most
        // one corpse per tile pulses, the one latest in the list.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const Item *item = it->get();
            const ItemType *type = item ? item->GetType() : nullptr;
            if (type && item->GetLookByte() != 0 && type->typeCode == 'T' && type->effectKind == 0) {
                targets.corpse = item;
                break;
            }
        }
    }
    // A highlight counts only while its area is the map's current one, so an entry left from
    // another area at the same position has no effect.
    if (state.settings.shaders && !state.tileHighlights.isEmpty()) {
        auto found = state.tileHighlights.constFind(tile.GetPosition());
        if (found != state.tileHighlights.constEnd() && found.value() &&
            int64_t(found.value()->areaId) == int64_t(GameMap::Instance().GetAreaId()))
            targets.highlightedType = found.value()->itemTypeId;
    }
    return targets;
}

bool GLGameWidget::Pulses(const Item &item, const PulseTargets &targets)
{
    const ItemType *type = item.GetType();
    if (!type || type->effectKind != 0 || type->typeCode == 'I')
        return false;
    // Corpses are compared by address, not by type: of two equal corpses on a tile only the one
    // FindPulseTargets chose pulses. This return also keeps a corpse from pulsing through a
    // highlighted type.
    if (type->typeCode == 'T')
        return &item == targets.corpse;
    return targets.highlightedType != 0 && type->id == targets.highlightedType;
}

void GLGameWidget::CollectPulsingSprites(GameState &state)
{
    m_atlasSpriteIds.clear();
    if (m_atlasSpriteIds.capacity() < 16)
        m_atlasSpriteIds.reserve(16);
    const bool highlights = state.settings.shaders && !state.tileHighlights.isEmpty();
    // Leaves the list empty, which makes the next build drop its cells and answer false.
    if (!state.settings.corpseOpen && !highlights)
        return;
    SpriteStore &sprites = SpriteStore::Instance();
    for (const auto &tile : m_tileList) {
        const PulseTargets targets = FindPulseTargets(state, *tile);
        if (!targets.corpse && targets.highlightedType == 0)
            continue;
        for (const auto &item : tile->GetItems()) {
            if (!item || !Pulses(*item, targets))
                continue;
            const ItemType &type = *item->GetType();
            // Rows and columns of an item count from 1.
            for (int r = 1; r <= type.rows; ++r) {
                for (int c = 1; c <= type.columns; ++c) {
                    const uint32_t sprite = PulseSprite(*item, type, r, c);
                    if (sprite != 0 && sprites.GetPixmap(sprite))
                        m_atlasSpriteIds.push_back(sprite);
                }
            }
        }
    }
    // The build looks ids up by binary search and gives out cells by index, so the list must be
    // sorted and free of duplicates: 7, 3, 7 becomes 3, 7.
    std::sort(m_atlasSpriteIds.begin(), m_atlasSpriteIds.end());
    m_atlasSpriteIds.erase(std::unique(m_atlasSpriteIds.begin(), m_atlasSpriteIds.end()), m_atlasSpriteIds.end());
}

bool GLGameWidget::BuildPulseAtlas(GameState *state, int64_t timeKey)
{
    if (state)
        CollectPulsingSprites(*state);
    return BuildCollectedPulseAtlas(state, timeKey);
}

// Brings cells, framebuffer and textures in line with the collected ids, then renders only if
// something changed or the time key moved on. True means the atlas holds the current sprites. It
// makes GL calls, so the view's context must be current.
bool GLGameWidget::BuildCollectedPulseAtlas(GameState *state, int64_t timeKey)
{
    if (!state || (!state->settings.shaders && !state->settings.corpseOpen) || !m_pulseShader || !m_pulseShader->isLinked() ||
        m_quadVao == 0 || m_quadBuffer == 0)
        return false;
    const std::vector<uint32_t> &ids = m_atlasSpriteIds;
    // Entries of sprites that no longer pulse go first, and their textures with them. What remains
    // is a subset of ids, so a difference in size below means a new sprite.
    for (auto it = m_atlasCells.begin(); it != m_atlasCells.end();) {
        if (std::binary_search(ids.begin(), ids.end(), it->first))
            ++it;
        else
            it = m_atlasCells.erase(it);
    }
    if (ids.empty())
        return false;
    bool changed = ids.size() != m_atlasCells.size();
    for (size_t j = 0; j < ids.size() && !changed; ++j)
        changed = m_atlasCells.count(ids[j]) == 0;

    // Rows are rounded up: 17 sprites give (17 + 15) / 16 = 2 rows and a framebuffer of 1024 x
    // 128.
    const QSize size(kAtlasWidth, int((ids.size() + kAtlasColumns - 1) / kAtlasColumns) * kCell);
    if (!m_atlasFbo || m_atlasFbo->size() != size || !m_atlasFbo->isValid()) {
        // The old framebuffer goes before the new one is made; if that fails, the member stays
        // null and the next build tries again.
        m_atlasFbo.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setTextureTarget(GL_TEXTURE_2D);
        auto fbo = std::make_unique<QOpenGLFramebufferObject>(size, format);
        if (!fbo->isValid())
            return false;
        m_atlasFbo = std::move(fbo);
        // A new framebuffer has no cells drawn yet, so it must be rendered even under the same
        // time key.
        changed = true;
    }
    for (size_t j = 0; j < ids.size(); ++j) {
        // Index 17 falls in column 1 of row 1, the cell at (64, 64).
        const QRect cell(kCell * int(j % kAtlasColumns), kCell * int(j / kAtlasColumns), kCell, kCell);
        AtlasEntry &entry = m_atlasCells[ids[j]];
        // Catches sprites that moved when another left: with 3 and 7 reduced to 7 the sizes agree,
        // yet 7 moves from x = 64 to x = 0 and must be drawn again.
        if (entry.cell != cell)
            changed = true;
        entry.cell = cell;
    }

    bool texturesChanged = false;
    SpriteStore &sprites = SpriteStore::Instance();
    for (uint32_t id : ids) {
        const QPixmap *pixmap = sprites.GetPixmap(id);
        if (!pixmap)
            continue;
        AtlasEntry &entry = m_atlasCells[id];
        // The cache key changes when a pixmap's contents do, so an equal key lets the uploaded
        // texture be reused.
        if (entry.texture && entry.pixmapKey == pixmap->cacheKey())
            continue;
        entry.texture.reset();
        auto texture = std::make_unique<QOpenGLTexture>(pixmap->toImage(), QOpenGLTexture::GenerateMipMaps);
        if (!texture->isCreated())
            continue;  // keeps its cell, which stays clear
        texture->setMinificationFilter(QOpenGLTexture::Linear);
        texture->setMagnificationFilter(QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        entry.texture = std::move(texture);
        entry.pixmapKey = pixmap->cacheKey();
        texturesChanged = true;
    }
    if (timeKey == m_atlasTimeKey && !changed && !texturesChanged)
        return true;
    if (!RenderAtlas())
        return false;
    // Stored only after a successful render, so a failed one does not pass for up to date.
    m_atlasTimeKey = timeKey;
    return true;
}

// Redraws the whole atlas. The caller has made sure of the framebuffer, the linked shader and the
// quad, which are used here unchecked.
bool GLGameWidget::RenderAtlas()
{
    QOpenGLFramebufferObject &fbo = *m_atlasFbo;
    // Binding a framebuffer does not change the viewport, so the view's own is saved here and put
    // back at the end for the drawing that follows.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!fbo.bind())
        return false;
    ++m_counters.atlasRenders;
    const float w = float(fbo.width()), h = float(fbo.height());
    glViewport(0, 0, fbo.width(), fbo.height());
    // A scissor left on would limit the clear as well as the quads. Without blending, the shader's
    // colour and alpha are written as they are.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_pulseShader->bind();
    // Animation time is in microseconds and the shader wants milliseconds; the product is formed
    // in double and narrowed to float last.
    m_pulseShader->setUniformValue("elapsedTime", float(double(m_animationTime) * 0.001));
    m_pulseShader->setUniformValue("texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_quadVao);
    for (uint32_t id : m_atlasSpriteIds) {
        const AtlasEntry &entry = m_atlasCells[id];
        if (!entry.texture)
            continue;
        const QRect &c = entry.cell;
        // The cell as fractions of the atlas: (64, 0) in an atlas of 1024 x 64 gives (0.0625, 0,
        // 0.0625, 1).
        m_pulseShader->setUniformValue("outputRect",
                                       QVector4D(c.left() / w, c.top() / h, c.width() / w, c.height() / h));
        entry.texture->bind();
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        entry.texture->release();
    }
    glBindVertexArray(0);
    m_pulseShader->release();
    fbo.release();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

// False means that nothing was drawn and the batch was left alone.
bool GLGameWidget::DrawAtlasSprite(QPainter &painter, uint32_t spriteId, const QRect &target)
{
    if (!m_atlasReady || !m_atlasFbo || !m_fixedFunctions)
        return false;
    auto it = m_atlasCells.find(spriteId);
    if (it == m_atlasCells.end())
        return false;
    // The native quad is drawn at once, so pictures queued earlier must go out first or they would
    // land on top of it.
    FlushBatch(painter);
    const QRect &cell = it->second.cell;
    const float w = float(m_atlasFbo->width()), h = float(m_atlasFbo->height());
    // The atlas holds its cells upside down.
    NativeQuad::TexCoords coords;
    // Half a pixel is added to sample at texel centres, which keeps linear filtering from mixing
    // in the neighbouring cell. QRect's right is the last pixel inside, so a cell at x = 64 runs
    // from 64.5 to 127.5.
    coords.left = (cell.left() + 0.5f) / w;
    coords.right = (cell.right() + 0.5f) / w;
    coords.top = (cell.bottom() + 0.5f) / h;
    coords.bottom = (cell.top() + 0.5f) / h;
    // The painter keeps GL state of its own; raw GL calls must stay between beginNativePainting
    // and endNativePainting so that it can restore that state.
    painter.beginNativePainting();
    m_fixedFunctions->glEnable(GL_BLEND);
    m_fixedFunctions->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    NativeQuad::Draw(*m_fixedFunctions, m_atlasFbo->texture(),
                     QSizeF(ViewGeometry::kLogicalWidth, ViewGeometry::kLogicalHeight), QRectF(target), coords);
    painter.endNativePainting();
    return true;
}

// Afterwards DrawAtlasSprite answers false, and the next build finds no framebuffer and makes
// everything anew.
void GLGameWidget::ReleaseAtlas()
{
    m_atlasCells.clear();
    m_atlasFbo.reset();
    m_atlasReady = false;
    m_atlasTimeKey = -1;
}

QSize GLGameWidget::GetAtlasSize() const
{
    return m_atlasFbo ? m_atlasFbo->size() : QSize();
}

QRect GLGameWidget::GetAtlasCell(uint32_t spriteId) const
{
    auto it = m_atlasCells.find(spriteId);
    return it == m_atlasCells.end() ? QRect() : it->second.cell;
}
