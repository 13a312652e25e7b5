#pragma once
// The big map (window 1): the explored map of the current area, one floor at
// a time at five zoom levels, as a scene of 128 x 128 block items whose
// pictures the render thread paints, with marks, party members and the
// player's marker. A short left click walks there; the right button adds,
// edits and removes marks. Made on first show and deleted when hidden by the
// window manager, which copies its zoom level and options from and to the
// settings. User-interface thread only.

#include "base/Position.h"
#include "minimap/BigmapRenderController.h"
#include "ui/dialogs/popups/dlg_menu_context.h"

#include <QDialog>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class GameMarkPartyMamber;
class Minimap;
class MoveButton;
class QCheckBox;
class QGraphicsItem;
class QGraphicsScene;
class QLabel;
class QPushButton;
class QTimer;
class ResizeButton;
class dlg_marks;
class gameItemBigmap;
class gameMarkBigmap;
class gameMarkPlayer;
class gameViewBigmap;

class dlg_big_minimap : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxZoomLevel = 4;
    static constexpr int kMaxFloor = 15;
    static constexpr int kMapCells = 2048;
    static constexpr QSize kDesignedSize{1000, 650};
    static constexpr int kGridSize = BigmapBlockKey::kBlocksPerSide * BigmapBlockKey::kBlocksPerSide;
    // Context menu entries.
    static constexpr int kAddMark = 29;
    static constexpr int kRemoveMark = 30;
    static constexpr int kEditMark = 31;

    explicit dlg_big_minimap(QWidget *parent = nullptr);
    ~dlg_big_minimap() override;

    // ---- What the window manager and the messages ask
    // The surface style and the three check boxes; no refresh.
    void SetOptions(bool surface, bool showMarks, bool partyMembers, bool centralized);
    // Centres on the local player and shows its floor.
    void GoToPlayer();
    void SetZoomLevel(int level);
    // Centres on the local player, floor unchanged.
    void CenterOnPlayer();
    int GetZoomLevel() const { return m_zoom; }
    bool IsSurface() const { return m_surface; }
    bool IsShowMarks() const;
    bool IsShowPartyMembers() const;
    bool IsCentralized() const;
    // The scene of blocks, marks and members drawn anew (only the floor
    // changed: the blocks stay and lose their pictures).
    void RebuildScene();
    // RebuildScene and a repaint once, a frame from now, however often asked
    // meanwhile (a burst of marks).
    void RequestRebuild();
    uint64_t GetRebuildCount() const { return m_rebuildCount; }
    // After every map description: follow the player when centred, and ask
    // again for blocks explored since they were missing.
    void OnPlayerMoved();
    void UpdatePartyMember(uint32_t creatureId);
    void RemovePartyMember(uint32_t creatureId);
    // Every picture of the shown area dropped when it is that area.
    void InvalidateArea(int areaId);
    void SetFloor(int floor);
    void UpdatePlayerMark();

    // ---- Block pictures
    // One refresh on the next pass of the event loop, however often asked.
    void ScheduleRefresh(bool force);
    void RefreshVisibleBlocks(bool force);
    void RequestNextBatch();
    // Whether the key matches what the window shows now.
    bool IsBlockKeyWanted(const BigmapBlockKey &key) const;
    gameItemBigmap *FindBlockItem(const BigmapBlockKey &key) const;
    void BumpGeneration();
    void ClearBlockPixmaps();
    // The render request of a block in memory; false when it is not (or, in
    // colour, has no picture).
    bool FillRenderRequest(const BigmapBlockKey &key, const std::shared_ptr<Minimap> &minimap,
                           BigmapRenderBlockRequest &request);
    // One item's sprites, its last grid cell one cell right of and below the
    // corner (x, y).
    static void AddItemSprites(BigmapRenderBlockRequest &request, std::unordered_map<uint32_t, int> &spriteIndex,
                               int ppt, int x, int y, uint32_t itemTypeId);

    // ---- From the view
    void WalkToScenePoint(const QPointF &scenePoint);
    void ShowContextMenu(const QPointF &scenePoint);

    // The archive picture of a mark type (682 for a type without one).
    static int MarkImageId(uint32_t type);
    // The map cell under a scene point of this zoom level, in 16 bits.
    static Position SceneToCell(const QPointF &scenePoint, int ppt, uint8_t floor);

    // ---- Read by tests
    BigmapRenderController &Renderer() { return m_renderer; }
    gameViewBigmap *View() const { return graphicsView; }
    QGraphicsScene *Scene() const { return m_scene; }
    const std::vector<gameItemBigmap *> &Blocks() const { return m_grid; }
    const std::unordered_map<Position, gameMarkBigmap *> &MarkItems() const { return m_markItems; }
    const std::unordered_map<uint32_t, GameMarkPartyMamber *> &PartyItems() const { return m_partyItems; }
    gameMarkPlayer *PlayerItem() const { return m_playerItem; }
    dlg_marks *MarkEditor() const { return m_markEditor; }
    uint64_t GetGeneration() const { return m_generation; }
    int GetFloor() const { return m_floor; }
    int GetAreaId() const { return m_areaId; }
    Position GetContextPosition() const { return m_contextPosition; }
    uint64_t GetRefreshCount() const { return m_refreshCount; }
    uint64_t GetBatchesSent() const { return m_batchesSent; }
    int PixelsPerTile() const { return BigmapPixelsPerTile(m_zoom); }
    bool IsPanelOpen() const { return m_panelOpen; }

public slots:
    void on_pb_zoom_in_clicked();
    void on_pb_zoom_out_clicked();
    void on_pb_floor_up_clicked();
    void on_pb_floor_down_clicked();
    void on_pb_center_clicked() { GoToPlayer(); }
    void on_pb_close_clicked();
    void on_pb_open_clicked();
    void on_cbx_surface_clicked(bool checked);
    void on_cbx_show_marks_clicked();
    void on_cbx_show_party_members_clicked();
    void on_cbx_centralized_clicked();
    void slot_timer_timeout();
    void slot_selected(CONTEXT_MENU_OPTION option);
    void slot_update_mark();
    void onBigmapBatchCompleted(BigmapBatchWorkResult result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct BlockRange
    {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };

    void SetupUi();
    void FitView();
    void SetTexts();
    void ClearScene();
    BlockRange VisibleBlockRange() const;
    QPointF ViewCentre() const;
    void CentreOnCell(const Position &cell);
    bool BlockIsCurrent(const gameItemBigmap *item, const std::shared_ptr<Minimap> &minimap,
                        const BigmapBlockKey &key) const;
    void AddMarkItem(const Position &position);
    // The items of the current area's marks on the floor shown.
    void AddMarkItems();
    void RemoveMarkItems();
    void AddPartyItem(const std::shared_ptr<class PartyMember> &member);
    void RemoveItem(QGraphicsItem *item);
    void ShowEditor();

    BigmapRenderController m_renderer;
    mutable std::mutex m_gridMutex;
    uint64_t m_generation = 0;
    int m_areaId = 0;
    bool m_refreshPending = false;
    bool m_refreshForced = false;
    int m_zoom = 2;
    int m_floor = 7;
    bool m_surface = false;
    bool m_panelOpen = true;
    std::vector<gameItemBigmap *> m_grid;
    std::unordered_map<Position, gameMarkBigmap *> m_markItems;
    std::unordered_map<uint32_t, GameMarkPartyMamber *> m_partyItems;
    gameMarkPlayer *m_playerItem = nullptr;
    Position m_contextPosition{2048, 2048, 15};
    QTimer *m_blinkTimer = nullptr;
    dlg_marks *m_markEditor = nullptr;
    uint64_t m_refreshCount = 0;
    uint64_t m_rebuildCount = 0;
    QTimer *m_rebuildTimer = nullptr;
    uint64_t m_batchesSent = 0;

    QGraphicsScene *m_scene = nullptr;
    QWidget *widget = nullptr;
    QWidget *widget_2 = nullptr;
    QWidget *widget_3 = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_open = nullptr;
    gameViewBigmap *graphicsView = nullptr;
    QPushButton *pb_zoom_in = nullptr;
    QPushButton *pb_zoom_out = nullptr;
    QPushButton *pb_floor_up = nullptr;
    QPushButton *pb_floor_down = nullptr;
    QPushButton *pb_center = nullptr;
    QWidget *wgt_options = nullptr;
    QCheckBox *cbx_surface = nullptr;
    QCheckBox *cbx_show_marks = nullptr;
    QCheckBox *cbx_show_party_members = nullptr;
    QCheckBox *cbx_centralized = nullptr;
    ResizeButton *pb_resize = nullptr;
};
