/*
 * Shows the explored area as a scene made of a grid of block pictures, with marks, party members
 * and the player on top. Changes of floor, zoom, size or map data lead to ScheduleRefresh, which
 * finds the visible blocks with outdated pictures and lists them in m_renderer. RequestNextBatch
 * sends loads and renders, and onBigmapBatchCompleted applies the pictures that still fit after
 * asking for the next batch. Raising m_generation makes work still under way count as stale. Mark
 * edits pass through the context menu and the mark editor, which both work on m_contextPosition.
 */
#include "ui/dialogs/minimap/dlg_big_minimap.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/minimap/GameMarkPartyMamber.h"
#include "ui/dialogs/minimap/dlg_marks.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/minimap/gameItemBigmap.h"
#include "ui/dialogs/minimap/gameMarkBigmap.h"
#include "ui/dialogs/minimap/gameMarkPlayer.h"
#include "ui/dialogs/minimap/gameViewBigmap.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kBlock = BigmapBlockKey::kCellsPerBlock;
constexpr int kBlocks = BigmapBlockKey::kBlocksPerSide;

// Archive pictures and texts of the form.
constexpr int kZoomInImage = 699, kZoomOutImage = 700, kFloorUpImage = 698, kFloorDownImage = 697;
constexpr int kCentreImage = 696, kResizeImage = 599;
constexpr uint32_t kTitleText = 7764, kSurfaceText = 7761, kMarksText = 7760, kPartyText = 7762,
                   kCentredText = 7763, kPanelOpenText = 7798, kPanelClosedText = 7797;

const QColor kSheet(27, 20, 20, 204);

// Where the player's 13 x 13 marker sits beside its cell, by zoom level.
constexpr int kPlayerMarkOffset[] = {-7, -3, -1, 5, 16};

// At level 0 the view shrinks the scene to half. At the other levels a scene pixel is a view
// pixel, and the zoom comes from the pixels per cell alone.
double ViewScale(int zoom) { return zoom == 0 ? 0.5 : 1.0; }

// Gives (0, 0, 0) without a local player, which looks like a real cell, so callers check
// HasLocalPlayer first.
Position LocalPlayerCell()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player ? player->GetPosition() : Position(0, 0, 0);
}

bool HasLocalPlayer() { return bool(PlayerSession::Instance().GetLocalPlayer()); }

// The minimap draws the same marks: one changed here is drawn there too.
void RepaintMinimap()
{
    GameWindowHost *host = GameWindowHost::Current();
    if (host && host->minimapWindow)
        host->minimapWindow->RefreshView();
}

bool IsLocalPlayer(uint32_t id)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetId() == id;
}

// The top-left corner of a marker of that size centred on a cell.
QPointF MarkerPlace(const Position &cell, int ppt, int half)
{
    // At 32 pixels a cell and a half size of 9, cell 10 gives 11 * 32 + 16 - 9 = 359. The added
    // cell is the one SceneToCell takes off again: 359 / 32 is 11, less one is 10.
    return QPointF((cell.x + 1) * ppt + ppt / 2 - half, (cell.y + 1) * ppt + ppt / 2 - half);
}

QPushButton *SideButton(QWidget *parent, const char *name, const QPoint &at, int imageId)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(at, QSize(24, 24)));
    // Without focus, so that a click on the map's buttons leaves the keyboard where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(Skin::Icon(imageId));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    return button;
}

QCheckBox *Option(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(130, 18);
    box->setChecked(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("color: white; background-color: black;"));
    return box;
}

} // namespace

dlg_big_minimap::dlg_big_minimap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_big_minimap"));
    // Makes the child widgets, so it must come before the lines that use them.
    SetupUi();
    FormParts::MakeFrameless(this, Qt::Tool);
    pb_move->target = this;
    pb_resize->target = this;
    pb_resize->cursorShape = Qt::SizeFDiagCursor;
    graphicsView->UseOpenGLViewport();
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(Qt::black);
    graphicsView->setScene(m_scene);
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(300);
    connect(m_blinkTimer, &QTimer::timeout, this, &dlg_big_minimap::slot_timer_timeout);
    m_blinkTimer->start();
    // A frame: marks that come in a burst rebuild the scene once.
    m_rebuildTimer = new QTimer(this);
    m_rebuildTimer->setSingleShot(true);
    m_rebuildTimer->setInterval(16);
    connect(m_rebuildTimer, &QTimer::timeout, this, [this] {
        RebuildScene();
        update();
    });
    SetTexts();
    // Queued, so the handler runs from the event loop of this window's thread even if the signal
    // comes from another one, and never in the middle of a refresh.
    connect(&m_renderer, &BigmapRenderController::batchWorkCompleted, this,
            &dlg_big_minimap::onBigmapBatchCompleted, Qt::QueuedConnection);
}

dlg_big_minimap::~dlg_big_minimap()
{
    // The order matters: first no further results are taken in, then the running work is made
    // stale, then the renderer stops, and only after that do the items go.
    disconnect(&m_renderer, nullptr, this, nullptr);
    BumpGeneration();
    m_renderer.Stop();
    // Also frees a player's mark that is not in the scene, which deleting the scene would leave
    // behind.
    ClearScene();
}

void dlg_big_minimap::SetupUi()
{
    resize(kDesignedSize);
    setMinimumSize(300, 150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(6);
    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setFixedHeight(20);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // The layout sizes the container without resizing the window (at the
    // first show): the view follows the container itself.
    widget->installEventFilter(this);
    widget_3 = new QWidget(this);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    widget_3->setFixedHeight(5);
    layout->addWidget(widget_2);
    layout->addWidget(widget, 1);
    layout->addWidget(widget_3);

    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 0, 1000, 25),
                                 QStringLiteral("color: rgb(230, 230, 230);"), true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Big Map"));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 1000, 25), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(981, 6, 11, 11));
    // A child of the window, not of the top strip, so that it can stand
    // over the move strip that covers the strip: (4, 3) in the strip.
    pb_open = new QPushButton(this);
    pb_open->setObjectName(QStringLiteral("pb_open"));
    pb_open->setGeometry(7, 6, 17, 17);
    pb_open->setFocusPolicy(Qt::NoFocus);
    pb_open->setIcon(QIcon(QStringLiteral(":/chat_open_menu_off")));
    pb_open->setIconSize(QSize(17, 17));
    pb_open->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));

    graphicsView = new gameViewBigmap(this, widget);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->move(3, 0);
    pb_zoom_in = SideButton(widget, "pb_zoom_in", QPoint(10, 10), kZoomInImage);
    pb_zoom_out = SideButton(widget, "pb_zoom_out", QPoint(10, 40), kZoomOutImage);
    pb_floor_up = SideButton(widget, "pb_floor_up", QPoint(10, 80), kFloorUpImage);
    pb_floor_down = SideButton(widget, "pb_floor_down", QPoint(10, 110), kFloorDownImage);
    pb_center = SideButton(widget, "pb_center", QPoint(10, 150), kCentreImage);
    wgt_options = new QWidget(widget);
    wgt_options->setObjectName(QStringLiteral("wgt_options"));
    auto *options = new QVBoxLayout(wgt_options);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(0);
    cbx_surface = Option(wgt_options, "cbx_surface", QStringLiteral("Estilo Desenhado"));
    cbx_show_marks = Option(wgt_options, "cbx_show_marks", QStringLiteral("Mostrar Marcações"));
    cbx_show_party_members = Option(wgt_options, "cbx_show_party_members", QStringLiteral("Membros do Grupo"));
    cbx_centralized = Option(wgt_options, "cbx_centralized", QStringLiteral("Centralizado"));
    for (QCheckBox *box : {cbx_surface, cbx_show_marks, cbx_show_party_members, cbx_centralized})
        options->addWidget(box);
    // Four options of 18 pixels each. The place is provisional: FitView moves the panel to the
    // lower left corner whenever the size changes.
    wgt_options->setGeometry(10, 520, 130, 4 * 18);

    auto *bottom = new QHBoxLayout(widget_3);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    pb_resize = new ResizeButton(widget_3);
    pb_resize->setObjectName(QStringLiteral("pb_resize"));
    pb_resize->setFixedSize(9, 9);
    pb_resize->setIcon(Skin::Icon(kResizeImage));
    pb_resize->setIconSize(QSize(8, 8));
    pb_resize->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    // A drag of the grip leaves the keyboard with the map, which swallows
    // its keys; held by the grip, Escape hid the window past its close.
    pb_resize->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(pb_resize);
    // The mover covers the whole title strip, so the two buttons are raised after it; in the other
    // order it would take their clicks.
    pb_move->raise();
    pb_close->raise();
    pb_open->raise();

    // The slots have names that connectSlotsByName would also find. They are connected by hand
    // here, and adding that call would run each of them twice per click.
    connect(pb_zoom_in, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_zoom_in_clicked);
    connect(pb_zoom_out, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_zoom_out_clicked);
    connect(pb_floor_up, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_floor_up_clicked);
    connect(pb_floor_down, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_floor_down_clicked);
    connect(pb_center, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_center_clicked);
    connect(pb_close, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_close_clicked);
    connect(pb_open, &QPushButton::clicked, this, &dlg_big_minimap::on_pb_open_clicked);
    // The boxes are connected by clicked, not toggled, so setChecked in SetOptions does not run
    // these slots.
    connect(cbx_surface, &QCheckBox::clicked, this, &dlg_big_minimap::on_cbx_surface_clicked);
    connect(cbx_show_marks, &QCheckBox::clicked, this, &dlg_big_minimap::on_cbx_show_marks_clicked);
    connect(cbx_show_party_members, &QCheckBox::clicked, this, &dlg_big_minimap::on_cbx_show_party_members_clicked);
    connect(cbx_centralized, &QCheckBox::clicked, this, &dlg_big_minimap::on_cbx_centralized_clicked);
}

void dlg_big_minimap::SetTexts()
{
    GameState *state = GameState::Current();
    // Without a game state the texts given in SetupUi stay.
    if (!state)
        return;
    lbl_title->setText(state->GetText(kTitleText));
    cbx_surface->setText(state->GetText(kSurfaceText));
    cbx_show_marks->setText(state->GetText(kMarksText));
    cbx_show_party_members->setText(state->GetText(kPartyText));
    cbx_centralized->setText(state->GetText(kCentredText));
    pb_open->setToolTip(PlainToolTip(state->GetText(kPanelOpenText)));
}

// The types map to two runs of archive pictures: type 3 gives 685 and type 13 gives 695, then type
// 14 starts at 1207 and type 22 gives 1215. A type above 22 falls back to the picture of type 0.
int dlg_big_minimap::MarkImageId(uint32_t type)
{
    if (type <= 13)
        return int(682 + type);
    if (type <= 22)
        return int(1207 + (type - 14));
    return 682;
}

Position dlg_big_minimap::SceneToCell(const QPointF &scenePoint, int ppt, uint8_t floor)
{
    // Truncated toward zero, then one cell back; cell 0 wraps to 65535.
    const int x = int(scenePoint.x() / ppt) - 1;
    const int y = int(scenePoint.y() / ppt) - 1;
    return Position(uint16_t(x), uint16_t(y), floor);
}

// ---- Options and settings

void dlg_big_minimap::SetOptions(bool surface, bool showMarks, bool partyMembers, bool centralized)
{
    // Nothing is rebuilt here: the offset that belongs to the style is applied when RebuildScene
    // next makes the grid.
    m_surface = surface;
    cbx_surface->setChecked(surface);
    cbx_show_marks->setChecked(showMarks);
    cbx_show_party_members->setChecked(partyMembers);
    cbx_centralized->setChecked(centralized);
}

bool dlg_big_minimap::IsShowMarks() const { return cbx_show_marks->isChecked(); }
bool dlg_big_minimap::IsShowPartyMembers() const { return cbx_show_party_members->isChecked(); }
bool dlg_big_minimap::IsCentralized() const { return cbx_centralized->isChecked(); }

void dlg_big_minimap::CentreOnCell(const Position &cell)
{
    const int ppt = PixelsPerTile();
    graphicsView->centerOn(QPointF(double(ppt) * cell.x, double(ppt) * cell.y));
}

void dlg_big_minimap::GoToPlayer()
{
    // Unlike CenterOnPlayer, this also switches to the player's floor. Without a player, view and
    // floor stay as they are.
    if (!HasLocalPlayer())
        return;
    const Position cell = LocalPlayerCell();
    CentreOnCell(cell);
    SetFloor(cell.z);
}

void dlg_big_minimap::CenterOnPlayer()
{
    if (HasLocalPlayer())
        CentreOnCell(LocalPlayerCell());
}

QPointF dlg_big_minimap::ViewCentre() const
{
    return graphicsView->mapToScene(graphicsView->viewport()->rect()).boundingRect().center();
}

void dlg_big_minimap::SetZoomLevel(int level)
{
    // The options file may hold anything.
    level = std::clamp(level, 0, kMaxZoomLevel);
    if (level == m_zoom)
        return;
    // The centre and the pixels per cell must be read before m_zoom changes, as both belong to the
    // old scale. A centre at 3200 with 32 pixels a cell is cell 100; at 64 pixels a cell it
    // becomes 6400.
    const QPointF centre = ViewCentre();
    const int oldPpt = PixelsPerTile();
    m_zoom = level;
    const QPointF newCentre = centre / oldPpt * PixelsPerTile();
    graphicsView->setTransform(QTransform::fromScale(ViewScale(level), ViewScale(level)));
    RebuildScene();
    graphicsView->viewport()->update();
    // Comes after the transform and the rebuild because the scroll range follows from both;
    // centred earlier, the view could be held back by the old range.
    graphicsView->centerOn(newCentre);
    ScheduleRefresh(false);
}

void dlg_big_minimap::SetFloor(int floor)
{
    // An empty grid is built even when the floor number is unchanged, so a first call with the
    // initial floor still makes the scene.
    if (floor != m_floor || m_grid.empty()) {
        m_floor = floor;
        RebuildScene();
    } else {
        ScheduleRefresh(false);
    }
}

// ---- The scene

void dlg_big_minimap::ClearScene()
{
    BumpGeneration();
    std::lock_guard<std::mutex> lock(m_gridMutex);
    // Without a local player the player's mark is kept out of the scene,
    // so clearing the scene does not take it.
    if (m_playerItem && !m_playerItem->scene())
        delete m_playerItem;
    m_playerItem = nullptr;
    // Deletes the items in the scene, so the pointers in the containers below are dangling until
    // those are emptied.
    m_scene->clear();
    m_grid.clear();
    m_markItems.clear();
    m_partyItems.clear();
}

// Accepts items outside the scene, as the player's mark can be. The item is deleted, so the caller
// must drop its own pointer or map entry.
void dlg_big_minimap::RemoveItem(QGraphicsItem *item)
{
    if (item->scene())
        m_scene->removeItem(item);
    delete item;
}

void dlg_big_minimap::AddMarkItem(const Position &position)
{
    auto *item = new gameMarkBigmap(this, position);
    item->setPos(MarkerPlace(position, PixelsPerTile(), 9));
    m_scene->addItem(item);
    // Overwrites the entry without deleting an item already there. An old item at this cell has to
    // be removed first, as slot_selected does, or it would stay in the scene with nothing left to
    // find it by.
    m_markItems[position] = item;
}

void dlg_big_minimap::AddMarkItems()
{
    if (const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1)) {
        for (const MinimapMarkEntry &mark : minimap->GetMarks()) {
            if (mark.position.z == m_floor)
                AddMarkItem(mark.position);
        }
    }
}

void dlg_big_minimap::RemoveMarkItems()
{
    for (auto &entry : m_markItems)
        RemoveItem(entry.second);
    m_markItems.clear();
}

void dlg_big_minimap::AddPartyItem(const std::shared_ptr<PartyMember> &member)
{
    auto *item = new GameMarkPartyMamber(this, member);
    item->setPos(MarkerPlace(member->position, PixelsPerTile(), 4));
    item->setToolTip(PlainToolTip(member->name));
    m_scene->addItem(item);
    m_partyItems[member->id] = item;
}

void dlg_big_minimap::RequestRebuild()
{
    // A running timer is not started again, so a steady stream of requests cannot put the rebuild
    // off.
    if (!m_rebuildTimer->isActive())
        m_rebuildTimer->start();
}

void dlg_big_minimap::RebuildScene()
{
    ++m_rebuildCount;
    BumpGeneration();
    GameState *state = GameState::Current();
    if (!state)
        return;
    const int ppt = PixelsPerTile();
    // The size is tested first, so front() is never called on an empty grid. A new zoom level or
    // style moves the blocks and therefore takes the other branch, which makes the grid anew.
    if (int(m_grid.size()) == kGridSize && m_grid.front()->ppt == ppt && m_grid.front()->floor != m_floor) {
        // Only the floor changed: the blocks stay, their pictures go.
        RemoveMarkItems();
        for (auto &entry : m_partyItems)
            RemoveItem(entry.second);
        m_partyItems.clear();
        if (m_playerItem)
            RemoveItem(m_playerItem);
        m_playerItem = nullptr;
        for (gameItemBigmap *item : m_grid) {
            item->floor = uint8_t(m_floor);
            item->SetPicture(QPixmap(), 0);
        }
    } else {
        ClearScene();
        // ClearScene has released this mutex by now. A std::mutex must not be locked twice by one
        // thread, so neither ClearScene nor FindBlockItem may be called while it is held.
        std::lock_guard<std::mutex> lock(m_gridMutex);
        m_grid.reserve(kGridSize);
        // The colour style starts one cell right and down. The drawn style starts at 0, because
        // AddItemSprites puts that cell into the sprites' places. VisibleBlockRange takes the same
        // offset off, so the two must agree.
        const int o = m_surface ? 0 : ppt;
        // FindBlockItem computes an item's index as bx * kBlocks + by, so bx has to stay the outer
        // loop.
        for (int bx = 0; bx < kBlocks; ++bx) {
            for (int by = 0; by < kBlocks; ++by) {
                auto *item = new gameItemBigmap(int(m_grid.size()), uint16_t(bx), uint16_t(by), uint8_t(m_floor), ppt);
                item->setPos(o + bx * kBlock * ppt, o + by * kBlock * ppt);
                m_scene->addItem(item);
                m_grid.push_back(item);
            }
        }
    }
    // The scene shows the current area from now on: the next refresh need
    // not make its marks again.
    if (const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1))
        m_areaId = minimap->GetAreaId();
    AddMarkItems();
    for (const std::shared_ptr<PartyMember> &member : state->party) {
        if (member && member->position.z == m_floor && !IsLocalPlayer(member->id))
            AddPartyItem(member);
    }
    // Both branches have deleted the old mark by now. The new one joins the scene in
    // UpdatePlayerMark, and only if there is a local player.
    m_playerItem = new gameMarkPlayer();
    UpdatePlayerMark();
    m_scene->setSceneRect(0, 0, double(kMapCells) * ppt, double(kMapCells) * ppt);
    m_scene->update();
    ScheduleRefresh(false);
}

void dlg_big_minimap::UpdatePlayerMark()
{
    if (!m_playerItem || !HasLocalPlayer())
        return;
    const Position cell = LocalPlayerCell();
    const int ppt = PixelsPerTile();
    const int k = kPlayerMarkOffset[std::clamp(m_zoom, 0, kMaxZoomLevel)];
    m_playerItem->setPos(k + double(ppt) * cell.x, k + double(ppt) * cell.y);
    // A mark made while there was no local player waits outside the scene until the first call
    // that finds one.
    if (!m_playerItem->scene())
        m_scene->addItem(m_playerItem);
}

void dlg_big_minimap::OnPlayerMoved()
{
    if (IsCentralized()) {
        // SetFloor rebuilds the scene and places a new player's mark itself; on the same floor,
        // moving the mark is enough.
        if (HasLocalPlayer() && LocalPlayerCell().z != m_floor)
            SetFloor(LocalPlayerCell().z);
        else
            UpdatePlayerMark();
        // The member is read again here because SetFloor may just have replaced the mark.
        if (m_playerItem && m_playerItem->scene())
            graphicsView->centerOn(m_playerItem);
    } else {
        UpdatePlayerMark();
    }
    m_scene->update();
    ScheduleRefresh(true);
}

// Brings one marker in line with the floor shown: a missing one is made if the member stands on
// that floor, one whose member has left it is deleted, and otherwise it is moved. The position is
// read from the shared PartyMember, so that has to be up to date before the call.
void dlg_big_minimap::UpdatePartyMember(uint32_t creatureId)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    const auto it = m_partyItems.find(creatureId);
    if (it == m_partyItems.end()) {
        const std::shared_ptr<PartyMember> member = state->FindPartyMember(creatureId);
        if (member && member->position.z == m_floor && !IsLocalPlayer(creatureId))
            AddPartyItem(member);
        return;
    }
    GameMarkPartyMamber *item = it->second;
    if (item->member->position.z != m_floor) {
        RemoveItem(item);
        m_partyItems.erase(it);
        return;
    }
    item->setPos(MarkerPlace(item->member->position, PixelsPerTile(), 4));
    item->update();
}

void dlg_big_minimap::RemovePartyMember(uint32_t creatureId)
{
    const auto it = m_partyItems.find(creatureId);
    if (it == m_partyItems.end())
        return;
    RemoveItem(it->second);
    m_partyItems.erase(it);
}

// ---- Block pictures

void dlg_big_minimap::BumpGeneration()
{
    // Both sides get the new number at once, so requests made from here on match and earlier ones
    // do not. This neither clears pictures nor asks for new ones; callers that need that do it
    // themselves.
    ++m_generation;
    m_renderer.SetGeneration(m_generation);
}

void dlg_big_minimap::ClearBlockPixmaps()
{
    for (gameItemBigmap *item : m_grid) {
        if (item->HasPicture())
            item->SetPicture(QPixmap(), 0);
    }
}

void dlg_big_minimap::InvalidateArea(int areaId)
{
    if (areaId != m_areaId)
        return;
    BumpGeneration();
    ClearBlockPixmaps();
    // A wiped area has lost its marks too: icons drawn from before would
    // stay, and their menu would offer to edit marks that are gone.
    RemoveMarkItems();
    AddMarkItems();
    ScheduleRefresh(false);
}

void dlg_big_minimap::ScheduleRefresh(bool force)
{
    // A force sticks until the refresh runs; a plain call after it does not take it back. Calls
    // made before the event loop turns share one refresh.
    m_refreshForced = m_refreshForced || force;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Both flags are reset before the refresh, because it can schedule another one through
        // RequestNextBatch. Reset afterwards, that request would be lost.
        m_refreshPending = false;
        const bool forced = m_refreshForced;
        m_refreshForced = false;
        RefreshVisibleBlocks(forced);
    });
}

// Gives the blocks under the view plus one on each side, so that a short scroll meets pictures
// already made: blocks 3 to 5 in view give 2 to 6. At the edge of the grid the margin is cut off,
// so block 0 stays the first.
dlg_big_minimap::BlockRange dlg_big_minimap::VisibleBlockRange() const
{
    const QRectF r = graphicsView->mapToScene(graphicsView->viewport()->rect()).boundingRect();
    const int ppt = PixelsPerTile();
    const double o = m_surface ? 0 : ppt;
    const double s = double(kBlock) * ppt;
    auto block = [&](double v) { return std::clamp(int(std::floor((v - o) / s)), 0, kBlocks - 1); };
    BlockRange range;
    range.x0 = std::max(block(r.left()) - 1, 0);
    range.x1 = std::min(block(r.right()) + 1, kBlocks - 1);
    range.y0 = std::max(block(r.top()) - 1, 0);
    range.y1 = std::min(block(r.bottom()) + 1, kBlocks - 1);
    return range;
}

bool dlg_big_minimap::BlockIsCurrent(const gameItemBigmap *item, const std::shared_ptr<Minimap> &minimap,
                                     const BigmapBlockKey &key) const
{
    uint64_t cellRevision = 0, itemRevision = 0;
    // A block without revisions counts as not current, so it is asked for and RequestNextBatch
    // turns it into a load.
    if (!minimap->GetBlockRevisions(key.Origin(), cellRevision, itemRevision))
        return false;
    // The drawn style depends on the items and the other on the cell colours, so each compares its
    // own revision. A change that raises only one of them leaves pictures of the other style
    // valid.
    return item && item->HasPicture() && item->revision == (key.surface ? itemRevision : cellRevision);
}

void dlg_big_minimap::RefreshVisibleBlocks(bool force)
{
    // A hidden window does no work; showEvent schedules a refresh to catch up.
    if (!isVisible() || !graphicsView)
        return;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    if (!minimap)
        return;
    ++m_refreshCount;
    // Blocks have the same places in every area, so the grid stays and only the pictures and marks
    // are exchanged.
    if (minimap->GetAreaId() != m_areaId) {
        m_areaId = minimap->GetAreaId();
        BumpGeneration();
        ClearBlockPixmaps();
        // Each area has marks of its own.
        RemoveMarkItems();
        AddMarkItems();
    }
    const BlockRange range = VisibleBlockRange();
    // Pictures outside the range are dropped, so the memory used depends on the size of the view
    // and not on how much of the map has been looked at.
    for (gameItemBigmap *item : m_grid) {
        if (item->HasPicture() && !range.Contains(item->blockX, item->blockY))
            item->SetPicture(QPixmap(), 0);
    }
    std::vector<BigmapBlockKey> keys;
    for (int bx = range.x0; bx <= range.x1; ++bx) {
        for (int by = range.y0; by <= range.y1; ++by) {
            const BigmapBlockKey key{minimap->GetAreaId(), uint16_t(bx), uint16_t(by), uint8_t(m_floor),
                                     uint8_t(m_zoom), uint8_t(m_surface ? 1 : 0)};
            if (!BlockIsCurrent(FindBlockItem(key), minimap, key))
                keys.push_back(key);
        }
    }
    if (m_renderer.IsRunning())
        m_renderer.SetWanted(keys, m_generation);
    // Only blocks the map holds in memory are requeued; the others have nothing to draw yet.
    if (force) {
        for (const BigmapBlockKey &key : keys) {
            if (minimap->HasBlock(key.Origin()))
                m_renderer.Requeue(key, m_generation);
        }
    }
    RequestNextBatch();
}

void dlg_big_minimap::RequestNextBatch()
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    if (!minimap || !isVisible())
        return;
    const QPointF centre = ViewCentre() / PixelsPerTile();
    std::vector<BigmapBlockKey> keys;
    if (!m_renderer.TakeNextKeys(centre.x(), centre.y(), keys))
        return;
    BigmapBatchWorkRequest batch;
    batch.generation = m_generation;
    bool unfinished = false;
    for (const BigmapBlockKey &key : keys) {
        uint64_t cellRevision = 0, itemRevision = 0;
        // The view may have moved since the key was queued. Such a key is dropped, and the refresh
        // scheduled at the end works out afresh what is wanted.
        if (!IsBlockKeyWanted(key) || key.areaId != minimap->GetAreaId()) {
            unfinished = true;
        } else if (!minimap->GetBlockRevisions(key.Origin(), cellRevision, itemRevision)) {
            // No revisions means the block is not in memory. It is only loaded in this batch; the
            // completion handler queues it again and a later batch draws it.
            batch.loads.push_back(BigmapLoadBlockRequest{key, m_generation, minimap});
        } else if (BlockIsCurrent(FindBlockItem(key), minimap, key)) {
            // Already shows this revision.
        } else {
            BigmapRenderBlockRequest render;
            // A request that cannot be filled now goes back into the queue, so the block is not
            // lost.
            if (FillRenderRequest(key, minimap, render)) {
                batch.renders.push_back(std::move(render));
            } else {
                m_renderer.QueueKey(key, m_generation);
                unfinished = true;
            }
        }
    }
    // Keys were taken but none of them needs work. The batch is closed by hand, since nothing was
    // sent whose completion would close it.
    if (batch.loads.empty() && batch.renders.empty()) {
        m_renderer.FinishBatch();
        ScheduleRefresh(false);
        return;
    }
    ++m_batchesSent;
    m_renderer.SendBatch(batch);
    if (unfinished)
        ScheduleRefresh(false);
}

void dlg_big_minimap::onBigmapBatchCompleted(BigmapBatchWorkResult result)
{
    // Comes before any return, so that each completion closes its batch, even a stale one.
    m_renderer.FinishBatch();
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    if (!minimap)
        return;
    bool again = result.generation != m_generation;
    const int area = minimap->GetAreaId();
    for (const BigmapLoadBlockResult &load : result.loads) {
        if (load.generation != m_generation || !IsBlockKeyWanted(load.key)) {
            again = true;
            continue;
        }
        // m_areaId follows the map only at the next refresh, so a key can pass IsBlockKeyWanted
        // and still belong to the area just left.
        if (load.key.areaId != area)
            continue;
        // The block goes through the queue once more and comes back as a render. HasBlock covers
        // one that reached the map some other way while the load was running.
        if (load.loaded || minimap->HasBlock(load.key.Origin()))
            m_renderer.QueueKey(load.key, load.generation);
        else
            m_renderer.MarkMissing(load.key, load.generation);
    }
    // These pointers lead into result, which must stay unchanged until the pictures have been
    // applied below.
    std::vector<const BigmapRenderBlockResult *> taken;
    for (const BigmapRenderBlockResult &render : result.renders) {
        if (render.generation != m_generation || !IsBlockKeyWanted(render.key)) {
            again = true;
            continue;
        }
        if (render.key.areaId != area)
            continue;
        uint64_t cellRevision = 0, itemRevision = 0;
        // The map can change while a picture is being drawn: one made from revision 7 is thrown
        // away if the block is now at 8, and the block is queued again.
        if (render.hasPicture && minimap->GetBlockRevisions(render.key.Origin(), cellRevision, itemRevision) &&
            (render.key.surface ? itemRevision : cellRevision) == render.revision) {
            taken.push_back(&render);
        } else {
            m_renderer.QueueKey(render.key, render.generation);
            again = true;
        }
    }
    // The next batch leaves before these pictures are applied.
    RequestNextBatch();
    for (const BigmapRenderBlockResult *render : taken) {
        // The renderer delivers a plain image, and the pixmap is made here because pixmaps belong
        // to the user-interface thread. The block's item is looked up only now and may be missing.
        if (gameItemBigmap *item = FindBlockItem(render->key))
            item->SetPicture(QPixmap::fromImage(render->picture), render->revision);
    }
    if (again)
        ScheduleRefresh(false);
}

bool dlg_big_minimap::IsBlockKeyWanted(const BigmapBlockKey &key) const
{
    // Checked against the present state for each key, as the player may have scrolled, zoomed or
    // changed the floor since the request.
    if (!isVisible() || key.areaId != m_areaId || key.floor != m_floor || key.zoomLevel != m_zoom ||
        key.surface != (m_surface ? 1 : 0))
        return false;
    return VisibleBlockRange().Contains(key.blockX, key.blockY);
}

gameItemBigmap *dlg_big_minimap::FindBlockItem(const BigmapBlockKey &key) const
{
    std::lock_guard<std::mutex> lock(m_gridMutex);
    const size_t index = size_t(key.blockX) * kBlocks + key.blockY;
    if (index >= m_grid.size())
        return nullptr;
    gameItemBigmap *item = m_grid[index];
    // The index alone is not trusted: a blockY beyond the column would land in the next one, and
    // the block may show another floor by now. Zoom and style are not compared here;
    // IsBlockKeyWanted does that for finished pictures.
    return item->blockX == key.blockX && item->blockY == key.blockY && item->floor == key.floor ? item : nullptr;
}

// Gathers the input of one render: the block's ready image for the colour style, or sprites with
// their places in drawing order for the drawn style. The revision comes from the copy and is
// compared with the map's when the picture returns. On false the request may be half filled and
// must not be sent.
bool dlg_big_minimap::FillRenderRequest(const BigmapBlockKey &key, const std::shared_ptr<Minimap> &minimap,
                                        BigmapRenderBlockRequest &request)
{
    request.key = key;
    request.generation = m_generation;
    const Position p = key.Origin();
    if (key.surface == 0) {
        MinimapBlockColours colours;
        if (!minimap->CopyBlockColours(p, colours, request.revision))
            return false;
        request.blockImage = minimap->GetBlockImage(p);
        return !request.blockImage.isNull();
    }
    MinimapBlockItems items;
    if (!minimap->CopyBlockItems(p, items, request.revision))
        return false;
    const int ppt = BigmapPixelsPerTile(key.zoomLevel);
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    std::unordered_map<uint32_t, int> spriteIndex;
    struct Later
    {
        uint32_t id;
        int x, y;
    };
    std::vector<Later> later;
    for (int i = 0; i < kBlock; ++i) {
        for (int j = 0; j < kBlock; ++j) {
            // The ranges lie row by row with i across and j down: the cell i = 2, j = 1 is at
            // kBlock + 2.
            const MinimapItemRange &range = items.ranges[size_t(j * kBlock + i)];
            // The range is cut at the end of the pool and added up as size_t, so a range reaching
            // too far reads nothing beyond it; one that starts past the end gives no items.
            const size_t end = std::min(items.pool.size(), size_t(range.first) + range.count);
            for (size_t n = range.first; n < end; ++n) {
                const uint32_t id = items.pool[n];
                const ItemType *type = types.FindType(id);
                // Drawn over everything else of the block.
                if (type && type->effectKind == 2)
                    later.push_back({id, i * ppt, j * ppt});
                else
                    AddItemSprites(request, spriteIndex, ppt, i * ppt, j * ppt, id);
            }
        }
    }
    for (const Later &item : later)
        AddItemSprites(request, spriteIndex, ppt, item.x, item.y, item.id);
    return true;
}

void dlg_big_minimap::AddItemSprites(BigmapRenderBlockRequest &request, std::unordered_map<uint32_t, int> &spriteIndex,
                                     int ppt, int x, int y, uint32_t itemTypeId)
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemTypeId);
    if (!type || type->Frames().empty())
        return;
    // Only the first frame is used, so animated items stand still on the map.
    const ItemFrame &frame = type->Frames()[0];
    const int rows = type->rows, columns = type->columns;
    for (int c = 1; c <= columns; ++c) {
        for (int r = 1; r <= rows; ++r) {
            const ItemImage *image = frame.FindImage(quint8(r), quint8(c), 0);
            if (!image)
                continue;
            // A sprite goes into the request once per block, and placements refer to it by index:
            // a ground sprite on 100 cells costs one image and 100 placements.
            auto found = spriteIndex.find(image->spriteId);
            if (found == spriteIndex.end()) {
                const QPixmap *sprite = SpriteStore::Instance().GetPixmap(image->spriteId);
                if (!sprite)
                    continue;
                // Turned into an image here, on the user-interface thread, because a pixmap must
                // not be used outside it.
                request.spriteImages.push_back(sprite->toImage());
                found = spriteIndex.emplace(image->spriteId, int(request.spriteImages.size() - 1)).first;
            }
            // The last column and row land one cell right and down of (x, y), and the other parts
            // reach left and up from there. With two columns at 32 pixels a cell, column 2 goes to
            // x + 32 and column 1 to x.
            request.placements.push_back({x + (c + 1 - columns) * ppt, y + (r + 1 - rows) * ppt, found->second});
        }
    }
}

// ---- The view's clicks and the mark menu

void dlg_big_minimap::WalkToScenePoint(const QPointF &scenePoint)
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->WalkTo(SceneToCell(scenePoint, PixelsPerTile(), uint8_t(m_floor)));
}

void dlg_big_minimap::ShowContextMenu(const QPointF &scenePoint)
{
    GameWindowHost *host = GameWindowHost::Current();
    dlg_menu_context *menu = host ? host->contextMenu : nullptr;
    const QPoint s(int(scenePoint.x()), int(scenePoint.y()));
    // An icon keeps its 16 pixels at every scale: at half scale it covers
    // twice as much of the scene.
    const int side = int(16 / ViewScale(m_zoom));
    QList<CONTEXT_MENU_OPTION> options;
    for (const auto &entry : m_markItems) {
        const QPointF at = entry.second->pos();
        if (QRect(int(at.x()), int(at.y()), side, side).contains(s)) {
            // The slot receives only the chosen option, so the cell is remembered here. It is the
            // mark's own cell, not the one under the cursor, since an icon can reach over
            // neighbouring cells.
            m_contextPosition = entry.first;
            options = {kRemoveMark, kEditMark};
            break;
        }
    }
    if (options.isEmpty()) {
        m_contextPosition = SceneToCell(scenePoint, PixelsPerTile(), uint8_t(m_floor));
        options = {kAddMark};
    }
    if (!menu)
        return;
    menu->ShowOptions(this, &dlg_big_minimap::slot_selected, options, QCursor::pos().x(), QCursor::pos().y());
}

void dlg_big_minimap::slot_selected(CONTEXT_MENU_OPTION option)
{
    // The menu belongs to the host and not to this window, so the connection is dropped before
    // anything below can return.
    if (GameWindowHost *host = GameWindowHost::Current()) {
        if (dlg_menu_context *menu = host->contextMenu)
            menu->DisconnectAll();
    }
    if (!GameState::Current())
        return;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    if (!minimap)
        return;
    switch (int(option)) {
    case kAddMark: {
        // A cell's edge pixels lie outside its mark's icon, so "add" can be
        // offered on a marked cell: edit that mark rather than overwrite it.
        MinimapMarkEntry mark;
        if (minimap->GetMark(m_contextPosition, mark)) {
            ShowEditor();
            break;
        }
        mark.position = m_contextPosition;
        // Stored before the editor opens, because ShowEditor and slot_update_mark both look the
        // mark up in the map and give up if it is not there.
        minimap->AddMark(mark);
        RepaintMinimap();
        if (const auto it = m_markItems.find(m_contextPosition); it != m_markItems.end()) {
            RemoveItem(it->second);
            m_markItems.erase(it);
        }
        // The map may have followed the player to another floor while the
        // menu was open: that floor does not draw the mark.
        if (m_contextPosition.z == m_floor)
            AddMarkItem(m_contextPosition);
        ShowEditor();
        break;
    }
    case kRemoveMark:
        if (const auto it = m_markItems.find(m_contextPosition); it != m_markItems.end()) {
            RemoveItem(it->second);
            m_markItems.erase(it);
            minimap->RemoveMarkAt(m_contextPosition);
            RepaintMinimap();
        }
        break;
    case kEditMark:
        ShowEditor();
        break;
    default:
        break;
    }
}

void dlg_big_minimap::ShowEditor()
{
    // Made at the first use and then kept. The connection is made together with it, so one update
    // runs the slot once however often the editor is opened.
    if (!m_markEditor) {
        m_markEditor = new dlg_marks(this);
        connect(m_markEditor, &dlg_marks::signal_update, this, &dlg_big_minimap::slot_update_mark);
    }
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    MinimapMarkEntry mark;
    if (!minimap || !minimap->GetMark(m_contextPosition, mark))
        return;
    if (GameWindowHost *host = GameWindowHost::Current())
        host->TrackWindow(m_markEditor, WindowId::MarkEditor, true, true, false);
    // One editor serves all marks, so it is filled anew at each opening.
    m_markEditor->SetMark(mark.type, mark.description);
    m_markEditor->show();
    m_markEditor->activateWindow();
}

void dlg_big_minimap::slot_update_mark()
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    MinimapMarkEntry mark;
    // The mark is looked up again, since it may have been removed or the area changed while the
    // editor was open; the edit is then dropped.
    if (!m_markEditor || !minimap || !minimap->GetMark(m_contextPosition, mark))
        return;
    mark.type = uint8_t(m_markEditor->GetSelectedType());
    mark.description = m_markEditor->GetDescription();
    minimap->AddMark(mark);
    RepaintMinimap();
    // The item stays where it is and only lets go of its icon, as the type may have changed.
    if (const auto it = m_markItems.find(m_contextPosition); it != m_markItems.end())
        it->second->DropCachedIcon();
}

// ---- Buttons and check boxes

void dlg_big_minimap::on_pb_zoom_in_clicked()
{
    if (m_zoom + 1 <= kMaxZoomLevel)
        SetZoomLevel(m_zoom + 1);
}

void dlg_big_minimap::on_pb_zoom_out_clicked()
{
    if (m_zoom - 1 >= 0)
        SetZoomLevel(m_zoom - 1);
}

// Smaller numbers are higher floors: up from 7 gives 6, and 0 is the top.
void dlg_big_minimap::on_pb_floor_up_clicked() { SetFloor(std::max(m_floor - 1, 0)); }

void dlg_big_minimap::on_pb_floor_down_clicked() { SetFloor(std::min(m_floor + 1, kMaxFloor)); }

void dlg_big_minimap::on_pb_close_clicked() { CloseGameWindow(this, WindowId::BigMinimap); }

void dlg_big_minimap::on_pb_open_clicked()
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    m_panelOpen = !m_panelOpen;
    // pb_open is not in this list, so the closed panel can be opened again.
    for (QWidget *w : std::initializer_list<QWidget *>{wgt_options, pb_zoom_in, pb_zoom_out, pb_floor_up,
                                                       pb_floor_down, pb_center})
        w->setVisible(m_panelOpen);
    pb_open->setToolTip(PlainToolTip(state->GetText(m_panelOpen ? kPanelOpenText : kPanelClosedText)));
}

void dlg_big_minimap::on_cbx_surface_clicked(bool checked)
{
    if (checked == m_surface)
        return;
    m_surface = checked;
    // A repaint would not do: the two styles place the blocks at different offsets, so the grid
    // has to be made anew.
    RebuildScene();
}

void dlg_big_minimap::on_cbx_show_marks_clicked() { graphicsView->viewport()->update(); }

// The party markers ask IsShowPartyMembers when they paint, so a repaint hides or shows them while
// they stay in the scene.
void dlg_big_minimap::on_cbx_show_party_members_clicked() { graphicsView->viewport()->update(); }

void dlg_big_minimap::on_cbx_centralized_clicked()
{
    // Switched on, the view jumps to the player at once instead of waiting for the next step;
    // switched off, it stays where it is.
    if (IsCentralized() && m_playerItem && m_playerItem->scene())
        graphicsView->centerOn(m_playerItem);
}

void dlg_big_minimap::slot_timer_timeout()
{
    if (m_playerItem)
        m_playerItem->Blink();
}

// ---- The window itself

void dlg_big_minimap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode stores the sheet's alpha of 204 as it is, where SourceOver would blend the
    // colour with what is already there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), kSheet);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}

void dlg_big_minimap::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The title parts lie over the layout, not in it, so they are fitted by hand.
    pb_close->move(width() - 20, 4);
    lbl_title->resize(width(), 25);
    pb_move->resize(width(), 25);
    FitView();
}

bool dlg_big_minimap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget && event->type() == QEvent::Resize)
        FitView();
    return QDialog::eventFilter(watched, event);
}

void dlg_big_minimap::FitView()
{
    // The view starts at x = 3, so 6 less in width leaves 3 pixels free on each side. A container
    // narrower than 6 gives a width of 0, not a negative one.
    graphicsView->resize(std::max(widget->width() - 6, 0), widget->height());
    wgt_options->move(10, height() - wgt_options->height() - 45);
    ScheduleRefresh(false);
}

void dlg_big_minimap::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ScheduleRefresh(false);
}

void dlg_big_minimap::hideEvent(QHideEvent *event)
{
    // Pictures still being made for the hidden window become stale and are not applied when they
    // arrive.
    BumpGeneration();
    QDialog::hideEvent(event);
}

void dlg_big_minimap::closeEvent(QCloseEvent *event)
{
    // An ignored close event makes Qt leave the window alone, so it is only hidden and keeps its
    // scene, floor and zoom for the next time.
    event->ignore();
    hide();
    // The host is told from the event loop, once the close handling is over. With this as context
    // the call is dropped if the window is deleted first.
    QTimer::singleShot(0, this, [] {
        if (GameWindowHost *host = GameWindowHost::Current())
            host->ShowWindow(WindowId::BigMinimap, false, true);
    });
}
