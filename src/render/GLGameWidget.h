#pragma once
// The game view: one OpenGL widget that draws the map around the player,
// everything on it and the texts over it. It has no timer: every paint
// measures the time since the previous one, lets the host advance its
// per-frame state, draws one whole frame with a painter and asks for the
// next paint at once. Caches that depend on the world (tile list, cover
// masks) are rebuilt only when the map reports a change; text images and
// composed pictures only when their inputs change. Main thread only.

#include "base/Position.h"
#include "render/QuadBatch.h"
#include "render/StatusPanel.h"
#include "render/TextImageCache.h"
#include "render/ViewGeometry.h"

#include <QGLWidget>
#include <QHash>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainterPath>
#include <QPixmap>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class Condition;
class Creature;
class GameState;
class GameViewHost;
class Item;
class Missile;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;
class QOpenGLShaderProgram;
class QOpenGLTexture;
struct LightRecord;
struct SpellType;
class SpriteAtlas;
struct SpellLevel;
class Tile;

class GLGameWidget : public QGLWidget, protected QOpenGLFunctions_3_3_Core
{
    Q_OBJECT
public:
    // A format that can run the fixed-function calls of native painting: a
    // core profile asked for is turned into the compatibility profile of the
    // same version.
    static QGLFormat CompatibleFormat(QGLFormat format);

    GLGameWidget(const QGLFormat &format, QWidget *parent);
    ~GLGameWidget() override;

    // The host is found from the parent when it implements GameViewHost.
    void SetHost(GameViewHost *host) { m_host = host; }
    GameViewHost *GetHost() const { return m_host; }

    // The cache of rendered texts (ids handed out by kept texts).
    TextImageCache &Texts() { return *m_texts; }

    bool IsGl33Available() const { return m_gl33Available; }
    bool HasPulseShader() const { return m_pulseShader != nullptr; }
    uint64_t GetAnimationTime() const { return m_animationTime; }
    // Tests replace the pulse shader's fragment source (empty: the real one)
    // before the view's first paint, to see the view without the shader.
    static void SetPulseFragmentSourceForTesting(const QByteArray &source);

    // Work counters of the caches, for benchmarks and tests.
    struct Counters
    {
        quint64 frames = 0;
        quint64 tileListBuilds = 0;
        quint64 outfitCompositions = 0;
        quint64 lastCreatureMarks = 0;  // creatures given names and bars last frame
        quint64 atlasRenders = 0;       // pulsating sprites rendered into the atlas
    };
    const Counters &GetCounters() const { return m_counters; }
    quint64 TextRenderCount() const { return m_texts->RenderCount(); }

    // The frame's pictures and plain fills go into one batch of quads drawn
    // from the sprite atlas, in the order given; whatever the painter draws
    // itself must flush the batch first. Targets are in the painter's
    // coordinates; a painter that rotates or mirrors, a picture too large
    // for the atlas or a context without the fixed-function calls draw
    // through the painter instead.
    void Blit(QPainter &painter, QPointF at, const QPixmap &pixmap);
    void Blit(QPainter &painter, const QRectF &target, const QPixmap &pixmap);
    void Blit(QPainter &painter, QPointF at, const QImage &image);
    void Blit(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source);
    void Fill(QPainter &painter, const QRectF &target, const QColor &colour);
    void FlushBatch(QPainter &painter);
    // Benchmarks and tests draw every picture through the painter, to
    // compare.
    static void SetBatchingForTesting(bool on);
    // Views made afterwards draw their batches without the batch's program
    // (one call per run of quads from one page), as where it cannot be built.
    static void SetBatchProgramForTesting(bool on);
    const QuadBatch::Counters &GetBatchCounters() const { return m_batch.GetCounters(); }
    void RecordBatchTargetsForTesting(std::vector<QRectF> *out) { m_batch.RecordTargetsForTesting(out); }
    // Pictures copied into the atlas so far.
    quint64 AtlasUploadCount() const;
    // Draws that went through the painter instead of the batch.
    quint64 PainterDrawCount() const { return m_painterDraws; }

    // Drawing helpers that carry their own layout.
    static void DrawArc(QPainter &painter, const QRectF &rect, float value, const QColor &colour,
                        int width, uint8_t outlined);
    static QPainterPath ArcPath(const QRectF &rect, float value, int width);
    // With a view, through its batch.
    static void DrawImageAt(QPainter &painter, const QRectF &panel, double k, const QImage *image,
                            double ax, double ay, double f, GLGameWidget *view = nullptr);
    static void DrawBar(QPainter &painter, const QRectF &panel, double k, const QImage *frame,
                        double ax, double ay, int percent, const QColor &colour, int fillHeight,
                        GLGameWidget *view = nullptr);
    static int BarFillWidth(int frameWidth, int percent);
    // Pixels of the player timer bar's 62-pixel track that have run, or -1
    // when the bar is over (a bar of no duration is over at once).
    static int TimerBarProgress(int64_t elapsedMs, int64_t durationMs);
    // The bar just under the player's cell at scale s.
    static void DrawTimerBar(QPainter &painter, float scale, int progress);
    // Point size and opacity of a floating text of that kind and age (ms).
    static int FloatingTextSize(uint8_t kind, uint64_t ageMs);
    static double FloatingTextOpacity(uint64_t ageMs);
    static QSize GrowPanelSize(QSize size, const QSize &image, int ax, int ay);
    void DrawCursorMark(QPainter &painter);
    // Status panels: the cache entry of a record's creature is brought up to
    // date, then drawn at p with scale k.
    void UpdateStatusPanel(const StatusRecord &record);
    void DrawStatusPanel(QPainter &painter, const StatusRecord &record, QPointF p, double k,
                         uint8_t nameUnscaled, int nameOffsetY);
    const StatusPanelCache *FindStatusPanel(uint32_t id) const;
    // One panel for each of the four shared-experience slots of the party,
    // from (x, y) downwards; panels of creatures not drawn are dropped.
    void DrawPartyPanels(QPainter &painter, const GameState &state, uint32_t localId, int x, int y);
    // The icon of a condition, or null.
    static const QImage *GetConditionIcon(const Condition &condition);
    // A pixmap scaled to fit w x h keeping its aspect ratio, kept per size.
    QPixmap ScaledPixmap(const QPixmap &source, int w, int h);

    // Pulsating items: their sprites rendered through the pulse shader into
    // one atlas each frame, and cells drawn from it in logical rectangles
    // 128 pixels up and left of the cell's painter position.
    bool BuildPulseAtlas(GameState *state, int64_t timeKey);
    bool DrawAtlasSprite(QPainter &painter, uint32_t spriteId, const QRect &target);
    void ReleaseAtlas();
    bool IsAtlasReady() const { return m_atlasReady; }
    QSize GetAtlasSize() const;
    // The atlas cell of a sprite, empty when it has none.
    QRect GetAtlasCell(uint32_t spriteId) const;
    int GetAtlasCellCount() const { return int(m_atlasCells.size()); }
    // Marks the cells of a spell's area around (x, y) on the player's floor
    // in the spell-area table: 1 where the spell reaches, else 0.
    void PreviewSpellArea(const SpellType *spell, const SpellLevel *level, uint16_t usage, int x, int y);
    // The marks of one position, for tests.
    std::vector<uint8_t> GetSpellAreaMarks(const Position &p) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void initializeGL() override;

private:
    struct TimerRing
    {
        int x, y;
        float percent;
        std::shared_ptr<Tile> tile;
    };
    struct CreatureMark
    {
        int x, y;
        std::shared_ptr<Creature> creature;
    };
    struct EffectCell
    {
        uint8_t origin;
        uint8_t replace;
        Position position;
        std::shared_ptr<Creature> creature;
        std::shared_ptr<Item> item;
    };
    struct DeferredItem
    {
        int column, row;
        std::shared_ptr<Item> item;
    };
    struct OutfitKey
    {
        int cell, rows, columns;
        std::vector<qint64> keys;
        bool operator<(const OutfitKey &o) const;
    };

    // The values the cached head-up lines were made from.
    struct HudCache
    {
        const GameState *state = nullptr;
        int32_t ping = -1;
        int32_t fps = INT32_MIN;
        int64_t saveSeconds = -1;
        int64_t vipSeconds = -1;
        int64_t boostSeconds = -1;
        QString notice;
    };
    struct AtlasEntry
    {
        std::unique_ptr<QOpenGLTexture> texture;
        QRect cell;
        qint64 pixmapKey = 0;
    };
    // What pulses on one tile: its corpse that may be opened and the item
    // type the server highlights there.
    struct PulseTargets
    {
        const Item *corpse = nullptr;
        uint32_t highlightedType = 0;
    };
    struct ScaledKey
    {
        int height, width;
        qint64 key;
        bool operator<(const ScaledKey &o) const;
    };

    struct TileContext
    {
        int column = 0, row = 0;
        QPoint screen;
        double floorOpacity = 1.0;
        int coverLimit = 7;
        bool onPlayerFloor = false;
        bool mouseHere = false;
        bool lighting = false;
        PulseTargets pulse;
    };

    void RenderScene();
    void InitShader();
    // The sprite atlas, the batch's buffer and its program.
    void InitBatch();
    // Scene-wide layers.
    void SetUpLighting(GameState &state, const Position &centre);
    // A light at a logical point of the scene, mapped into the view.
    void AddSceneLight(QPoint logical, const LightRecord &record);
    void ComposeLighting(QPainter &painter);
    void DrawArcs(QPainter &painter, GameState &state);
    PulseTargets FindPulseTargets(const GameState &state, const Tile &tile) const;
    static bool Pulses(const Item &item, const PulseTargets &targets);
    void CollectPulsingSprites(GameState &state);
    // BuildPulseAtlas for the sprites collected last.
    bool BuildCollectedPulseAtlas(GameState *state, int64_t timeKey);
    bool RenderAtlas();
    // The head-up display, in widget pixels.
    void DrawHud(QPainter &painter, GameState &state);
    void DrawCornerLines(QPainter &painter, GameState &state);
    void DrawTimerLines(QPainter &painter, GameState &state);
    void DrawLootNotices(QPainter &painter, GameState &state);
    void DrawScreenText(QPainter &painter, GameState &state);
    void DrawOwnStatusPanel(QPainter &painter);
    void DrawConditionIcons(QPainter &painter, GameState &state);
    void DrawAnnouncement(QPainter &painter, GameState &state);
    void DrawCorners(QPainter &painter);
    // The condition icons in the order they are drawn.
    std::vector<std::pair<const QImage *, const Condition *>> ConditionIcons(const GameState &state) const;
    // A text kept in the text cache under id (a new id when it has none or
    // lost it).
    std::shared_ptr<GLGameText> CachedText(uint32_t &id, const QString &text, uint8_t bold, int size,
                                           uint8_t outline, const QColor &colour);
    // Stages of one frame.
    void DrawWorld(QPainter &painter, GameState &state, const std::shared_ptr<Creature> &player);
    void CollectEffectCells(GameState &state, const Position &centre);
    void UpdateTileList(const ViewGeometry::FloorPlan &plan);
    void BucketMissiles();
    // One tile, in drawing order: its items (giving the elevation things on
    // it stand at), spell-area marks, the dead, placed items, the living,
    // effects, and the items drawn over creatures.
    void DrawTile(QPainter &painter, GameState &state, const std::shared_ptr<Tile> &tile, const TileContext &t);
    int DrawTileItems(QPainter &painter, const std::shared_ptr<Tile> &tile, const TileContext &t);
    void DrawSpellAreaAndHover(QPainter &painter, const Tile &tile, const TileContext &t);
    void DrawDeadCreatures(QPainter &painter, const Tile &tile, const TileContext &t, int elevation);
    void DrawCreatureEffectCells(QPainter &painter, GameState &state, const Position &p, const TileContext &t,
                                 int elevation);
    void DrawTileEffects(QPainter &painter, GameState &state, const Tile &tile, const TileContext &t);
    void DrawLivingCreatures(QPainter &painter, GameState &state, const std::shared_ptr<Tile> &tile,
                             const TileContext &t, int elevation);
    void DrawFloorTail(QPainter &painter, GameState &state, int floor, double floorOpacity, QPoint off,
                       size_t ringsAtStart);
    void DrawItemCells(QPainter &painter, const Item &item, QPoint base, bool withOffset);
    void DrawCreatureTexts(QPainter &painter, GameState &state);
    void DrawNamesAndBars(QPainter &painter, GameState &state);
    void DrawPlayerTimerBar(QPainter &painter, GameState &state);
    void DrawTargetMark(QPainter &painter, const GameState &state, const Creature &creature, QPoint at);
    // The party panels under the local player's panel and its condition icons.
    void DrawPartyPanelsBelowStatus(QPainter &painter, GameState &state, int icons);
    void DrawFloatingTexts(QPainter &painter, GameState &state);
    void DrawSpeech(QPainter &painter, GameState &state);
    // Cells of a W x H thing at p hidden by floors above it down to limit.
    const std::vector<uint8_t> &CoverMask(const Position &p, int columns, int rows, int limit);
    void CollectSpellAreas(GameState &state);
    QPoint GetTextWalkOffset(const std::shared_ptr<Creature> &creature);
    QPixmap ComposeOutfit(const std::shared_ptr<Creature> &creature, int columns, int rows, int cellSize);

    // Where a batched quad would go in widget pixels; false when the
    // painter's transform is not a plain shift and upright scale.
    bool MapToView(const QPainter &painter, const QRectF &target, QRectF &view) const;
    // Adds the picture's quad, or answers false for the painter to draw it.
    template <typename Picture>
    bool BatchPicture(QPainter &painter, const QRectF &target, const Picture &picture, const QRectF &source);

    GameViewHost *m_host = nullptr;

    std::vector<std::shared_ptr<Tile>> m_tileList;
    std::vector<std::shared_ptr<Missile>> m_missileBuckets[15];
    std::vector<uint8_t> m_floorsWithMissiles;
    std::vector<TimerRing> m_timerRings;
    std::vector<CreatureMark> m_creatureMarks;
    std::unordered_map<Position, std::vector<EffectCell>> m_effectCells;
    std::unordered_map<uint32_t, std::vector<uint8_t>> m_spellAreaCells;
    std::vector<DeferredItem> m_afterFloorItems;
    std::vector<DeferredItem> m_overlayItems;
    std::vector<std::shared_ptr<Item>> m_afterCreatureItems;
    std::vector<uint32_t> m_atlasSpriteIds;
    HudCache m_hud;
    std::map<uint32_t, StatusPanelCache> m_statusPanels;
    std::map<ScaledKey, QPixmap> m_scaledPixmaps;
    std::map<OutfitKey, QPixmap> m_composedOutfits;
    // By position, floor, limit, rows and columns (CoverMask).
    std::unordered_map<uint64_t, std::vector<uint8_t>> m_coverMasks;
    uint64_t m_tileListRevision = 0;
    int32_t m_frameCount = 0;
    int64_t m_lastReportUs = 0;
    int64_t m_lastFrameUs = 0;
    uint64_t m_animationTime = 0;
    int m_tileListTopFloor = -1;
    bool m_lightingWasOn = false;
    bool m_gl33Available = false;
    TextImageCache *m_texts = nullptr;
    QImage m_fadeTail;
    QOpenGLShaderProgram *m_pulseShader = nullptr;
    std::unordered_map<uint32_t, AtlasEntry> m_atlasCells;
    std::unique_ptr<QOpenGLFramebufferObject> m_atlasFbo;
    int64_t m_atlasTimeKey = -1;
    bool m_atlasReady = false;
    GLuint m_quadVao = 0;
    GLuint m_quadBuffer = 0;
    Counters m_counters;
    QOpenGLFunctions_2_1 *m_fixedFunctions = nullptr;  // the context's, for native painting
    std::unique_ptr<SpriteAtlas> m_spriteAtlas;
    QuadBatch m_batch;
    GLuint m_batchBuffer = 0;
    GLuint m_batchProgram = 0;
    bool m_unitPixelRatio = true;  // this frame: a device pixel is a widget pixel
    quint64 m_painterDraws = 0;
    int32_t m_fps = 0;                                 // the last value reported to the host
    bool m_lighting = false;                           // this frame
    int64_t m_frameNowMs = 0;
    std::shared_ptr<Creature> m_player;
    std::unordered_map<const Creature *, QPoint> m_walkOffsets;
};
