/*
 * Builds a frameless window of three tabs, for monsters, seals and items, and keeps it in step
 * with shared databases. The constructor creates the widgets first, then fills the item categories
 * and calls RebuildBestiary, which also refreshes the points and rebuilds the seal grid. Rows and
 * cells keep an id or a category instead of a record, so handlers look the record up again when a
 * selection changes. Clicks on the seal button and the loot boxes go out through GameConnection
 * and change no record here; the refresh methods later redraw from the databases. Rebuilds block
 * table signals and then reset the dependent panels by hand, so the order of these steps matters.
 */
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"

#include "base/GameTexts.h"
#include "bestiary/BestiaryDatabase.h"
#include "bestiary/SearchKey.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/bestiary/MobPicture.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/popups/ItemShowWidget.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/GameLabel.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

// Table rows and monster list entries store their record's id under this role, and the selection
// handlers read it back to find the record.
constexpr int kIdRole = RowTable::IdRole;
// Filter value for no type filter. The types offered in the box run from 0 to 17, so 255 cannot be
// mistaken for one of them.
constexpr int kAllTypes = 255;
// Filter value that picks items by their lootIgnored flag instead of by category. It shares the
// combo box data with the real categories, so it must differ from the values in kItemCategories,
// the highest of which is 73.
constexpr int kIgnoredItems = 255;
// Items of this category are left out of the item list whatever the filter, the ignored list
// included.
constexpr std::uint32_t kNeverListedCategory = 59;
constexpr int kBarToolTip = 8;

// Image numbers handed to Skin. The enum is unscoped, so its values convert to the int parameters
// without a cast.
enum Image : int {
    Background = 955, BestiaryBack = 956, KillBarFrame = 957, SealsBack = 1081, ItemsBack = 1302,
    SealIcon = 1080, SealCell = 1078, SealCellSelected = 1079, RemovalIcon = 205, SearchIcon = 771,
    NoItem = 1100,
};

// The item categories of the items tab and the texts that name them.
constexpr std::pair<std::uint32_t, std::uint32_t> kItemCategories[] = {
    {2, 319},  {4, 318},  {5, 322},  {6, 315},  {7, 323},  {8, 330},  {9, 321},  {10, 329}, {11, 314}, {12, 328},
    {13, 316}, {15, 324}, {17, 317}, {36, 320}, {39, 308}, {41, 325}, {45, 361}, {49, 313}, {50, 327}, {52, 309},
    {54, 310}, {55, 311}, {56, 2692}, {62, 6575}, {65, 4303}, {67, 6577}, {70, 6576}, {72, 6578}, {73, 6579},
};

// May be null, so code that fills boxes or lists with texts tests the result first.
const GameState *Texts() { return GameState::Current(); }
using GameTexts::Text;

// Returns the pointer it was given with its concrete type, so a widget can be created, named,
// placed and assigned in one expression. The QObject parent passed to the constructor owns the
// widget.
template <typename T> T *Named(T *w, const char *name, const QRect &geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

// A textId of 0 leaves the label empty, which is how the value labels start before the Show
// methods fill them.
GameLabel *Label(QWidget *parent, const char *name, const QRect &geometry, std::uint32_t textId = 0, bool white = false)
{
    GameLabel *label = Named(new GameLabel(parent), name, geometry);
    // Monster names and texts are shown literally; without this QLabel would guess the format and
    // could read angle brackets as markup.
    label->setTextFormat(Qt::PlainText);
    if (textId)
        label->setText(Text(textId));
    label->setStyleSheet(white ? QStringLiteral("color: rgb(255, 255, 255);") : QStringLiteral("color: rgb(190, 190, 190);"));
    return label;
}

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &geometry, std::uint32_t textId)
{
    StrokeLabel *label = Named(new StrokeLabel(parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    // Light over its black outline, as the title.
    label->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    label->setText(Text(textId));
    return label;
}

// Light on the dark window (the hide-complete box has a light plate of its
// own).
QCheckBox *CheckBox(QWidget *parent, const char *name, const QRect &geometry, std::uint32_t textId)
{
    QCheckBox *box = Named(new QCheckBox(parent), name, geometry);
    FormParts::LightCaption(box);
    box->setText(Text(textId));
    return box;
}

QLabel *ImageLabel(QWidget *parent, const char *name, const QRect &geometry, int imageId)
{
    QLabel *label = Named(new QLabel(parent), name, geometry);
    // When the image cannot be had the label still exists at its place, just without a picture.
    if (const QImage *image = Skin::Image(imageId))
        label->setPixmap(QPixmap::fromImage(*image));
    return label;
}

QPushButton *SearchButton(QWidget *parent, const char *name, const QRect &geometry)
{
    QPushButton *button = Named(new QPushButton(parent), name, geometry);
    button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    button->setIcon(Skin::Icon(SearchIcon));
    button->setIconSize(geometry.size());
    // A click on the button leaves the keyboard focus where it was, so the user can go on typing
    // in the search field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit *SearchEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    QLineEdit *edit = Named(new QLineEdit(parent), name, geometry);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A thin frame shows where to type on the tab's ground.
    edit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: transparent; color: rgb(230, 230, 230); border: 1px solid rgb(110, 90, 70); }"));
    return edit;
}

void PlainScrollBar(QScrollBar *bar)
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // QWidget::setStyle does not take ownership of the style, so the bar is made its parent and
    // deletes it along with itself.
    fusion->setParent(bar);
    bar->setStyle(fusion);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
}

QPixmap Scaled(const QImage *image, int size)
{
    // A missing image gives a null pixmap, and setting that on a label clears it. The aspect ratio
    // is ignored, so the result is exactly size by size pixels.
    return image ? QPixmap::fromImage(image->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                 : QPixmap();
}

QPixmap LookPicture(std::uint32_t lookType, int size)
{
    // The null pixmap is passed on unscaled, since scaling one makes Qt print a warning. Callers
    // can test the result with isNull.
    const QPixmap picture = MobPicture::Standing(lookType);
    return picture.isNull() ? picture : picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One cell of the loot grid: the item (with its tooltip and menu), or
// image 1100 for an entry that names no item.
ItemShowWidget *LootCell(std::uint32_t itemTypeId)
{
    // Created without a parent: the caller passes the cell to setCellWidget, which makes the table
    // its owner.
    auto *cell = new ItemShowWidget;
    const QRect box(1, 1, 32, 32);
    if (itemTypeId) {
        cell->SetItemType(std::int32_t(itemTypeId), 1);
        cell->SetItemRect(box);
    } else {
        cell->SetOverlayImage(NoItem);
        cell->SetOverlayRect(box);
    }
    return cell;
}

// Shown without group separators, unlike the monster's other statistics that use %L1.
QString SignedText(int value) { return QString::number(value); }

} // namespace

// ------------------------------------------------------- small cell widgets

bool TrackerLabelToolTip::event(QEvent *e)
{
    // The width test guards the division that follows.
    if (e->type() == QEvent::ToolTip && width() > 0) {
        const auto *help = static_cast<QHelpEvent *>(e);
        // Splits the bar into thirds numbered 0 to 2. On a bar 132 wide, x = 50 gives 150 / 132 =
        // 1, the middle stage.
        const int zone = help->pos().x() * 3 / width();
        if (GameWindowHost *host = GameWindowHost::Current())
            host->ShowTextTooltip(help->globalPos() + QPoint(0, 7), kBarToolTip,
                                  KillStageToolTip(std::uint32_t(std::max(0, kills)), std::uint32_t(std::max(0, needed)), zone));
    }
    return QLabel::event(e);
}

BestiaryItemWidget::BestiaryItemWidget(std::uint8_t sealCategory, QWidget *parent)
    : QWidget(parent), category(sealCategory)
{
    // Matches the column width of 147 and the row height of 93 that BuildSealsTab gives the grid;
    // change them together.
    setFixedSize(147, 93);
}

void BestiaryItemWidget::paintEvent(QPaintEvent *)
{
    // The seal is read from the database on each paint, so update() is enough to show a changed
    // state. A category the database does not know leaves the cell blank.
    const auto seal = BestiaryDatabase::Instance().GetCategoryProgress(category);
    if (!seal)
        return;
    QPainter p(this);
    Skin::DrawAt(p, QPoint(0, 0), selected ? SealCellSelected : SealCell);
    DrawOutlinedText(p, QRect(0, 3, 145, 13), Qt::AlignHCenter | Qt::AlignVCenter, 7,
                                   QColor(235, 235, 235), Text(seal->nameTextId));
    Skin::DrawStretched(p, QRect(8, 16, 64, 64), int(seal->imageId));
    // A state of -1 is a locked seal, which shows its price and the seal icon. A state of 0 is a
    // free seal, and a positive state is the id of the monster placed in it.
    if (seal->state == -1) {
        DrawOutlinedText(p, QRect(8, 78, 37, 13), Qt::AlignRight | Qt::AlignVCenter, 7, Qt::white,
                                       QStringLiteral("%L1").arg(seal->unlockPrice));
        Skin::DrawAt(p, QPoint(48, 80), SealIcon);
    }
    p.setPen(QColor(0, 0, 0, 100));
    // An outline drawn with a pen of width 1 reaches one pixel past the rectangle's size, so 63
    // here frames the same 64 by 64 pixels that the look picture fills below.
    p.drawRect(QRect(74, 21, 63, 63));
    const QPixmap look = MobPicture::Standing(seal->sealLookType);
    if (!look.isNull())
        p.drawPixmap(QRect(74, 21, 64, 64), look);
}

// The group decides first and the price only within a group: a free seal at 500 comes before an
// occupied one at 100. Two seals with the same group and price compare as not less in both
// directions, as std::sort requires.
bool SealOrderLess(const BestiaryItem &a, const BestiaryItem &b)
{
    // Free seals, then seals with a monster, then every negative state.
    const auto group = [](std::int32_t state) { return state == 0 ? 0 : state > 0 ? 1 : 2; };
    const int ga = group(a.state), gb = group(b.state);
    if (ga != gb)
        return ga < gb;
    return a.unlockPrice < b.unlockPrice;
}

// ------------------------------------------------------------------ window

dlg_cyclopedia::dlg_cyclopedia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_cyclopedia"));
    FormParts::MakeFrameless(this, Qt::Dialog);
    // Lets tool tips appear while the window is inactive, which Qt otherwise suppresses.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(682, 542);
    // Has to come first, because the calls below write to widgets that it creates.
    BuildFrame();
    FillItemCategories();
    // Fills the monster list, the footer values and the seal grid. The item list stays empty until
    // the user picks a category or searches.
    RebuildBestiary();
    tabWidget->setCurrentIndex(0);
}

dlg_cyclopedia::~dlg_cyclopedia() = default;

void dlg_cyclopedia::BuildFrame()
{
    auto *widget = Named(new QWidget(this), "widget", QRect(0, 2, 682, 22));
    MoveButton *pb_move = FormParts::Mover(widget, "pb_move", QRect(0, 0, 682, 22), this);
    StrokeLabel *lbl_title = Named(new StrokeLabel(this), "lbl_title", QRect(0, 4, 682, 16));
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    QFont titleFont = lbl_title->font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    lbl_title->setFont(titleFont);
    lbl_title->setText(Text(3973));
    // The title is created after the moving strip and so lies above it. Letting the mouse through
    // keeps the window draggable by its title text.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    pb_move->lower();
    // Created after the strip with the move button, so it lies on top of it and receives its own
    // clicks.
    QPushButton *pb_close = FormParts::CloseButton(this, "pb_close", QRect(663, 5, 11, 11));
    connect(pb_close, &QPushButton::clicked, this, &dlg_cyclopedia::on_pb_close_clicked);

    tabWidget = Named(new QTabWidget(this), "tabWidget", QRect(4, 40, 675, 460));
    // The tabs lie on the window's dark background, which their light
    // captions need under them.
    tabWidget->setStyleSheet(QStringLiteral("QTabBar::tab { width: 100px; height: 26px; color: rgb(230, 230, 230);"
                                            " background: rgba(0, 0, 0, 90); border: none; }"
                                            "QTabBar::tab:selected { background: rgba(0, 0, 0, 170); }"
                                            "QTabWidget::pane { border: none; }"));
    auto *tab_general = new QWidget;
    tab_general->setObjectName(QStringLiteral("tab_general"));
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    auto *tab_items = new QWidget;
    tab_items->setObjectName(QStringLiteral("tab_items"));
    // The order of these calls fixes the tab indexes: 0 for monsters, 1 for seals, 2 for items.
    // Code further down compares the current index with 2, so a new tab placed before the items
    // tab would break those tests.
    tabWidget->addTab(tab_general, Text(3974));
    tabWidget->addTab(tab, Text(4537));
    tabWidget->addTab(tab_items, Text(7781));
    BuildBestiaryTab(tab_general);
    BuildSealsTab(tab);
    BuildItemsTab(tab_items);
    // The frame drawn in paintEvent is open under the current tab, so the whole dialog is
    // repainted when the tab changes.
    connect(tabWidget, &QTabWidget::currentChanged, this, [this] { update(); });

    Label(this, "lbl_bestiary_points", QRect(10, 506, 51, 16), 342);
    lbl_points_value = Label(this, "lbl_points_value", QRect(86, 508, 91, 16));
    ImageLabel(this, "lbl_selo_icon", QRect(181, 512, 11, 11), SealIcon);
    Label(this, "lbl_slots_text", QRect(233, 508, 51, 16), 4537);
    lbl_slots_value = Label(this, "lbl_slots_value", QRect(288, 508, 61, 16));
    pb_tracker = Named(new GameBtn(this), "pb_tracker", QRect(579, 507, 90, 23));
    pb_tracker->setMinimumSize(90, 23);
    pb_tracker->setText(Text(4005));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one.
    pb_tracker->setAutoDefault(false);
    connect(pb_tracker, &QPushButton::clicked, this, &dlg_cyclopedia::on_pb_tracker_clicked);
}

void dlg_cyclopedia::BuildBestiaryTab(QWidget *tab)
{
    // Created before its siblings so that it lies beneath them; sibling widgets stack in the order
    // they are made.
    ImageLabel(tab, "lbl_back_bestiary", QRect(3, 0, 668, 432), BestiaryBack);
    Stroke(tab, "lbl_category_mob", QRect(7, 9, 64, 20), 360);
    cbx_category = Named(new QComboBox(tab), "cbx_category", QRect(70, 10, 131, 22));
    if (Texts()) {
        // The first item added moves the current index from -1 to 0. The change handler uses
        // le_search, which does not exist yet here, so the box has to be filled before the signal
        // is connected at the end of this method.
        cbx_category->addItem(Text(359), kAllTypes);
        // The item data is the type number itself, which RebuildBestiary compares with the
        // monster's type.
        for (int type = 0; type < 18; ++type)
            cbx_category->addItem(MobTypeName(std::uint8_t(type)), type);
    }
    PlainScrollBar(cbx_category->view()->verticalScrollBar());
    cbx_complete = Named(new QCheckBox(tab), "cbx_complete", QRect(224, 10, 141, 20));
    cbx_complete->setText(Text(4006));
    Named(new QLabel(tab), "lbl_language_cb_back", QRect(310, 230, 134, 26));
    Stroke(tab, "lbl_search", QRect(417, 9, 61, 20), 2388);
    le_search = SearchEdit(tab, "le_search", QRect(487, 9, 137, 20));
    pb_search = SearchButton(tab, "pb_search", QRect(636, 6, 28, 28));

    tableWidget = Named(new QTableWidget(tab), "tableWidget", QRect(16, 55, 165, 241));
    RowTable::Apply(tableWidget);
    tableWidget->setColumnCount(1);
    tableWidget->setColumnWidth(0, 152);
    tableWidget->verticalHeader()->setDefaultSectionSize(20);

    wgt_mob_info = Named(new QWidget(tab), "wgt_mob_info", QRect(0, 46, 671, 386));
    // Stays hidden until ShowMob has a monster to fill it with.
    wgt_mob_info->hide();
    QWidget *w = wgt_mob_info;
    lbl_image = Named(new QLabel(w), "lbl_image", QRect(196, 10, 128, 128));
    lbl_mob_name = Label(w, "lbl_mob_name", QRect(197, 140, 131, 16));
    Label(w, "lbl_level", QRect(197, 160, 61, 16), 213);
    lbl_level_2 = Label(w, "lbl_level_2", QRect(273, 160, 51, 16), 0, true);
    Label(w, "lbl_points", QRect(197, 180, 61, 16), 342);
    lbl_points_2 = Label(w, "lbl_points_2", QRect(273, 180, 51, 16), 0, true);
    Label(w, "lbl_kills", QRect(194, 208, 71, 16), 4002);
    lbl_amount = Label(w, "lbl_amount", QRect(257, 208, 68, 16));
    lbl_kills_bar = Named(new TrackerLabelToolTip(w), "lbl_kills_bar", QRect(194, 230, 132, 17));
    // One entry for each line of the middle column. The last field is the address of the member
    // that receives the value label, so ShowMobDetails can reach it later.
    const struct { const char *name; const char *value; std::uint32_t text; int y; GameLabel **label; } rows[] = {
        {"lbl_category", "lbl_category_2", 360, 10, &lbl_category_2},
        {"lbl_difficult", "lbl_difficult_2", 4003, 30, &lbl_difficult_2},
        {"lbl_health", "lbl_health_2", 0, 50, &lbl_health_2},
        {"lbl_exp", "lbl_exp_2", 2254, 70, &lbl_exp_2},
        {"lbl_speed", "lbl_speed_2", 2708, 90, &lbl_speed_2},
        {"lbl_armor", "lbl_armor_2", 322, 110, &lbl_armor_2},
        {"lbl_distance", "lbl_distance_2", 273, 130, &lbl_distance_2},
    };
    for (const auto &r : rows) {
        GameLabel *name = Label(w, r.name, QRect(346, r.y, 90, 16), r.text);
        // A text id of 0 marks the row whose caption is written here instead of taken from the
        // game texts.
        if (!r.text)
            name->setText(QStringLiteral("Health"));
        *r.label = Label(w, r.value, QRect(426, r.y, 70, 16), 0, true);
    }
    cbx_track = CheckBox(w, "cbx_track", QRect(519, 157, 141, 20), 4005);
    // The position in this list is the index into the monster's resistances array. ShowMobDetails
    // writes value i into label i, so reordering the entries would put values beside the wrong
    // captions.
    const struct { const char *name; const char *value; std::uint32_t text; } resistances[] = {
        {"lbl_res_air", "lbl_res_0", 294},   {"lbl_res_dark", "lbl_res_1", 298},  {"lbl_res_earth", "lbl_res_2", 296},
        {"lbl_res_fire", "lbl_res_3", 295},  {"lbl_res_light", "lbl_res_4", 299}, {"lbl_res_water", "lbl_res_5", 297},
        {"lbl_res_physical", "lbl_res_6", 293},
    };
    for (int i = 0; i < 7; ++i) {
        // Rows are 20 pixels apart from y = 10, which puts the last one, i = 6, at y = 130.
        Label(w, resistances[i].name, QRect(520, 10 + 20 * i, 100, 16), resistances[i].text);
        lbl_res[i] = Label(w, resistances[i].value, QRect(625, 10 + 20 * i, 30, 16), 0, true);
    }
    Label(w, "lbl_location", QRect(348, 169, 141, 16), 4004);
    tet_location = Named(new QTextEdit(w), "tet_location", QRect(345, 190, 311, 60));
    tet_location->setReadOnly(true);
    tet_location->setAcceptRichText(false);
    tet_location->setStyleSheet(QStringLiteral("background: transparent; color: rgb(230, 230, 230); border: none;"));
    tet_location->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tet_location->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlainScrollBar(tet_location->verticalScrollBar());
    twg_loots = Named(new QTableWidget(w), "twg_loots", QRect(119, 265, 543, 111));
    twg_loots->horizontalHeader()->setVisible(false);
    twg_loots->verticalHeader()->setVisible(false);
    twg_loots->setShowGrid(false);
    twg_loots->setSelectionMode(QAbstractItemView::NoSelection);
    twg_loots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_loots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_loots->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_loots->setFocusPolicy(Qt::NoFocus);
    // Fifteen columns of 36 pixels take 540 of the 543 available, and three such rows take 108 of
    // 111. Both scroll bars are off, so nothing beyond column 15 could be reached; ShowMobDetails
    // stops filling a row there.
    twg_loots->setColumnCount(15);
    twg_loots->horizontalHeader()->setDefaultSectionSize(36);
    twg_loots->verticalHeader()->setDefaultSectionSize(36);
    twg_loots->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // These three captions stand beside the loot rows for lootClass 0, 1 and 2, from top to
    // bottom.
    Label(w, "lbl_loot_common", QRect(21, 270, 90, 16), 4007);
    Label(w, "lbl_loot_uncommon", QRect(21, 310, 90, 16), 4008);
    Label(w, "lbl_loot_rare", QRect(21, 350, 90, 16), 4009);
    // The panel spans the tab, list included: the list stays over it so
    // that every row takes clicks while a monster is shown.
    tableWidget->raise();

    // The cast picks the overload that carries the index, as the signal has more than one form in
    // Qt 5. The connections come last, when the widgets their handlers use exist.
    connect(cbx_category, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &dlg_cyclopedia::on_cbx_category_currentIndexChanged);
    connect(cbx_complete, &QCheckBox::stateChanged, this, [this] { RebuildBestiary(); });
    connect(pb_search, &QPushButton::clicked, this, [this] { RebuildBestiary(); });
    connect(le_search, &QLineEdit::returnPressed, this, [this] { RebuildBestiary(); });
    connect(tableWidget, &QTableWidget::currentItemChanged, this, &dlg_cyclopedia::on_tableWidget_currentItemChanged);
    // Uses clicked rather than toggled: clicked reports a user's action, while setChecked in
    // ShowMobDetails does not emit it and so cannot change the tracking.
    connect(cbx_track, &QCheckBox::clicked, this, &dlg_cyclopedia::on_cbx_track_clicked);
}

void dlg_cyclopedia::BuildSealsTab(QWidget *tab)
{
    ImageLabel(tab, "lbl_back_bestiary_item", QRect(3, 0, 668, 432), SealsBack);
    twg_items = Named(new QTableWidget(tab), "twg_items", QRect(212, 6, 457, 419));
    RowTable::Apply(twg_items);
    // One cell is one seal here, so cells are selected singly instead of as whole rows.
    twg_items->setSelectionBehavior(QAbstractItemView::SelectItems);
    twg_items->setColumnCount(3);
    for (int c = 0; c < 3; ++c)
        twg_items->setColumnWidth(c, 147);
    twg_items->verticalHeader()->setDefaultSectionSize(93);
    // The cells paint their own selection.
    twg_items->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; "
                                            "selection-background-color: transparent; }"));
    GameLabel *info = Label(tab, "lbl_seal_info", QRect(36, 3, 140, 17), 7780);
    info->setAlignment(Qt::AlignCenter);
    lbl_item_info = Named(new QLabel(tab), "lbl_item_info", QRect(11, 29, 191, 107));
    lbl_item_info->setTextFormat(Qt::PlainText);
    lbl_item_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbl_item_info->setWordWrap(true);
    lbl_item_info->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    lbl_item_selected = Named(new QLabel(tab), "lbl_item_selected", QRect(25, 148, 64, 64));
    lbl_item_selected->setAlignment(Qt::AlignCenter);
    lbl_monster_selected = Named(new QLabel(tab), "lbl_monster_selected", QRect(119, 148, 64, 64));
    lbl_monster_selected->setAlignment(Qt::AlignCenter);
    pb_power_action = Named(new GameBtn(tab), "pb_power_action", QRect(19, 227, 81, 23));
    // A first caption only: the seal selection handler replaces it whenever it runs, which the
    // constructor causes through RebuildSealGrid.
    pb_power_action->setText(QStringLiteral("Unlock"));
    // Enter in the monster filter or on the grid filters or does nothing:
    // only a press of the button sends the seal's action.
    pb_power_action->setAutoDefault(false);
    lbl_slots_value_action = Label(tab, "lbl_slots_value_action", QRect(111, 230, 61, 16));
    lbl_slots_value_action->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_selected_icon = Named(new QLabel(tab), "lbl_selected_icon", QRect(180, 235, 11, 11));
    Label(tab, "lbl_monsters", QRect(10, 260, 81, 16), 5028);
    le_seal_search = SearchEdit(tab, "le_seal_search", QRect(100, 260, 107, 20));
    twg_monsters = Named(new QListWidget(tab), "twg_monsters", QRect(9, 283, 198, 141));
    twg_monsters->setFont(QFont(QStringLiteral("MS Shell Dlg 2")));
    twg_monsters->setFocusPolicy(Qt::NoFocus);
    twg_monsters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_monsters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlainScrollBar(twg_monsters->verticalScrollBar());

    connect(twg_items, &QTableWidget::currentItemChanged, this, &dlg_cyclopedia::on_twg_items_currentItemChanged);
    connect(twg_monsters, &QListWidget::currentItemChanged, this, &dlg_cyclopedia::on_twg_monsters_currentItemChanged);
    connect(pb_power_action, &QPushButton::clicked, this, &dlg_cyclopedia::on_pb_power_action_clicked);
    connect(le_seal_search, &QLineEdit::returnPressed, this, &dlg_cyclopedia::on_le_seal_search_returnPressed);
}

void dlg_cyclopedia::BuildItemsTab(QWidget *tab)
{
    ImageLabel(tab, "lbl_background_items", QRect(3, 0, 668, 432), ItemsBack);
    Stroke(tab, "lbl_category_3", QRect(10, 10, 65, 20), 360);
    cbx_category_items = Named(new QComboBox(tab), "cbx_category_items", QRect(82, 10, 126, 22));
    PlainScrollBar(cbx_category_items->view()->verticalScrollBar());
    Stroke(tab, "lbl_search_2", QRect(9, 39, 65, 20), 2388);
    le_search_2 = SearchEdit(tab, "le_search_2", QRect(82, 40, 126, 20));
    pb_search_items = SearchButton(tab, "pb_search_items", QRect(217, 35, 28, 28));
    twg_items_list = Named(new QTableWidget(tab), "twg_items_list", QRect(10, 70, 230, 351));
    RowTable::Apply(twg_items_list);
    twg_items_list->setColumnCount(2);
    twg_items_list->setColumnWidth(0, 32);
    twg_items_list->setColumnWidth(1, 185);
    twg_items_list->verticalHeader()->setDefaultSectionSize(32);
    twg_items_list->setIconSize(QSize(32, 32));
    cbx_loot_track = CheckBox(tab, "cbx_loot_track", QRect(260, 380, 361, 20), 7619);
    // Both boxes stay disabled until an item row is current, because a click needs an item to
    // refer to.
    cbx_loot_track->setEnabled(false);
    cbx_ignore_loot = CheckBox(tab, "cbx_ignore_loot", QRect(260, 400, 361, 20), 7606);
    cbx_ignore_loot->setEnabled(false);

    // The slot takes no arguments, and Qt drops the index the signal carries; RebuildItemList
    // reads the filter from the box itself.
    connect(cbx_category_items, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &dlg_cyclopedia::RebuildItemList);
    connect(le_search_2, &QLineEdit::returnPressed, this, &dlg_cyclopedia::RebuildItemList);
    connect(pb_search_items, &QPushButton::clicked, this, &dlg_cyclopedia::RebuildItemList);
    connect(twg_items_list, &QTableWidget::currentItemChanged, this,
            &dlg_cyclopedia::on_twg_items_list_currentItemChanged);
    // As these react to clicked, the setChecked calls that copy flags into the boxes send nothing
    // back to the server.
    connect(cbx_ignore_loot, &QCheckBox::clicked, this, &dlg_cyclopedia::on_cbx_ignore_loot_clicked);
    connect(cbx_loot_track, &QCheckBox::clicked, this, &dlg_cyclopedia::on_cbx_loot_track_clicked);
}

// ------------------------------------------------------------ bestiary tab

void dlg_cyclopedia::RebuildBestiary()
{
    // With sorting on, the table could move a freshly inserted row before its item is set.
    tableWidget->setSortingEnabled(false);
    {
        // Without the block, clearing the rows could fire currentItemChanged and run ShowMob,
        // which may send a request, in the middle of the rebuild.
        const QSignalBlocker quiet(tableWidget);
        RowTable::Clear(tableWidget);
    }
    // The index is -1 when the box could not be filled for want of game texts; then no type is
    // filtered out.
    const int category = cbx_category->currentIndex() >= 0 ? cbx_category->currentData().toInt() : kAllTypes;
    const bool hideComplete = cbx_complete->isChecked();
    const QString text = le_search->text();
    BestiaryDatabase &bestiary = BestiaryDatabase::Instance();
    for (const auto &mob : bestiary.Search(text)) {
        // Monsters without a kill are not listed at all. With the box ticked, one at 250 of 250 is
        // dropped while one at 249 of 250 stays.
        if (mob->killCount == 0 || (category != kAllTypes && category != mob->type) ||
            (hideComplete && mob->killCount == mob->killsNeeded))
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        auto *item = new QTableWidgetItem(mob->name);
        item->setData(kIdRole, mob->id);
        tableWidget->setItem(row, 0, item);
    }
    // Without a search text the rows are sorted by name; with one they keep the order in which
    // Search returned them.
    if (text.trimmed().isEmpty()) {
        tableWidget->sortItems(0, Qt::AscendingOrder);
        tableWidget->setSortingEnabled(false);
    }
    {
        const QSignalBlocker quiet(tableWidget);
        // No monster is selected after a rebuild. The signal is blocked, so the panel is hidden
        // and reset by the calls that follow.
        tableWidget->setCurrentItem(nullptr);
    }
    wgt_mob_info->hide();
    lbl_points_value->setText(QStringLiteral("%L1/%L2").arg(bestiary.pointsCurrent).arg(bestiary.pointsMax));
    lbl_slots_value->setText(QStringLiteral("%1/%2").arg(bestiary.sealsAssigned).arg(bestiary.sealSlots));
    ShowMobDetails();
    // This drops the selection in the seal grid as well. RefreshCategories is the entry point that
    // puts it back.
    RebuildSealGrid();
}

// Null when no row is current or the database has no monster with the row's id. The shared pointer
// keeps the record alive while the caller uses it.
std::shared_ptr<MobInfo> dlg_cyclopedia::CurrentMob() const
{
    const QTableWidgetItem *item = tableWidget->currentItem();
    return item ? BestiaryDatabase::Instance().GetMob(item->data(kIdRole).toUInt()) : nullptr;
}

// ShowMob sends a details request while needsDetails is 1, so code that has stored a reply must
// clear that flag before calling here, or the request goes out again.
void dlg_cyclopedia::RefreshMobIfShown(std::uint32_t mobId)
{
    const QTableWidgetItem *item = tableWidget->currentItem();
    // The whole panel: the details may have raised the kill count or the
    // kills needed that the bar shows.
    if (item && item->data(kIdRole).toUInt() == mobId)
        ShowMob();
}

// Does nothing when the current filters keep the monster out of the list; the filters are not
// changed to reveal it.
void dlg_cyclopedia::SelectMob(std::uint32_t mobId)
{
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        QTableWidgetItem *item = tableWidget->item(row, 0);
        if (!item || item->data(kIdRole).toUInt() != mobId)
            continue;
        // Making the current item current again emits no signal, so the panel has to be refreshed
        // directly in this case.
        if (tableWidget->currentItem() == item) {
            ShowMob();
        } else {
            tableWidget->setCurrentItem(item);  // shows it through the change handler
        }
        return;
    }
}

void dlg_cyclopedia::on_tableWidget_currentItemChanged() { ShowMob(); }

void dlg_cyclopedia::ShowMob()
{
    // Hidden while it is being filled, and left hidden when no monster is current.
    wgt_mob_info->hide();
    const auto mob = CurrentMob();
    if (!mob)
        return;
    lbl_image->setPixmap(QPixmap::fromImage(MobPicture::Portrait(mob->lookType, mob->badgeFlag != 0)));
    lbl_mob_name->setText(mob->name);
    lbl_amount->setText(QStringLiteral("%1/%2").arg(mob->killCount).arg(mob->killsNeeded));
    lbl_kills_bar->setPixmap(QPixmap::fromImage(MakeKillBar(mob->killCount, mob->killsNeeded)));
    // The bar's picture holds pixels only, so the label also needs the numbers for the text of its
    // tool tip.
    lbl_kills_bar->kills = std::int32_t(mob->killCount);
    lbl_kills_bar->needed = std::int32_t(mob->killsNeeded);
    ShowMobDetails();
    wgt_mob_info->show();
    // What is already known is shown first and missing details are requested after that.
    // RefreshMobIfShown redraws the panel once the record has them.
    if (mob->needsDetails == 1)
        GameConnection::Instance().SendBestiarySelect(mob->id);
}

void dlg_cyclopedia::ShowMobDetails()
{
    // Everything goes back to unknown first, so no value of the previously shown monster survives
    // where the current one has none.
    for (GameLabel *label : {lbl_category_2, lbl_difficult_2, lbl_health_2, lbl_exp_2, lbl_speed_2, lbl_armor_2,
                             lbl_distance_2, lbl_level_2, lbl_points_2})
        label->setText(QStringLiteral("?"));
    for (GameLabel *label : lbl_res) {
        label->setText(QStringLiteral("?"));
        // The colour is reset too, because the branches below turn it red or green.
        label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    }
    tet_location->clear();
    RowTable::Clear(twg_loots);

    const auto mob = CurrentMob();
    if (!mob)
        return;
    {
        const QSignalBlocker quiet(cbx_track);
        cbx_track->setChecked(mob->tracked != 0);
    }
    lbl_category_2->setText(MobTypeName(mob->type));
    lbl_difficult_2->setText(SignedText(mob->difficulty));
    // A health of -1 means the statistics are not known yet, and these seven labels keep their
    // question marks.
    if (mob->health != -1) {
        lbl_health_2->setText(QStringLiteral("%L1").arg(mob->health));
        lbl_exp_2->setText(QStringLiteral("%L1").arg(mob->experience));
        lbl_speed_2->setText(QStringLiteral("%L1").arg(mob->speed));
        lbl_armor_2->setText(QStringLiteral("%L1").arg(std::uint16_t(mob->armor)));
        lbl_distance_2->setText(QStringLiteral("%L1").arg(int(mob->attackDistance)));
        lbl_level_2->setText(QStringLiteral("%1").arg(mob->level));
        lbl_points_2->setText(QStringLiteral("%L1").arg(mob->points));
    }
    // Locations and resistances appear from half of the needed kills on. The division rounds down:
    // 124 of 250 gives 49 and hides them, 125 gives 50 and shows them. The test for 0 guards the
    // division, and 64 bits hold products such as 50,000,000 * 100 that overflow 32.
    if (mob->killsNeeded != 0 && std::uint64_t(mob->killCount) * 100 / mob->killsNeeded >= 50) {
        if (Texts()) {
            QStringList places;
            for (std::uint32_t id : BestiaryDatabase::Instance().GetLocations(mob->id))
                places << Text(id);
            tet_location->setPlainText(places.join(QStringLiteral(", ")));
        }
        for (int i = 0; i < 7; ++i) {
            const int value = mob->resistances[std::size_t(i)];
            if (value > 0) {
                // The plus sign is added by hand, since a number formats only its minus sign. A
                // value of 20 reads +20% and one of -20 reads -20%.
                lbl_res[i]->setText(QStringLiteral("+%1%").arg(value));
                lbl_res[i]->setStyleSheet(QStringLiteral("color: rgb(255, 80, 80);"));
            } else if (value < 0) {
                lbl_res[i]->setText(QStringLiteral("%1%").arg(value));
                lbl_res[i]->setStyleSheet(QStringLiteral("color: rgb(79,133,33);"));
            } else {
                lbl_res[i]->setText(QStringLiteral("0%"));
            }
        }
    }
    // RowTable::Clear ran above, so the three rows are set up again for this monster's loot.
    twg_loots->setRowCount(3);
    int columns[3] = {0, 0, 0};
    for (const auto &loot : mob->loot) {
        // Skips empty entries, classes without a row, and entries for which the row has no column
        // left. The class is checked before it is used as an index into columns.
        if (!loot || loot->lootClass > 2 || columns[loot->lootClass] >= twg_loots->columnCount())
            continue;
        const int row = loot->lootClass;
        // Rows fill from the left independently of each other: loot of classes 0, 2, 0 lands in
        // cells (0,0), (2,0) and (0,1).
        const int column = columns[row]++;
        twg_loots->setItem(row, column, new QTableWidgetItem);
        twg_loots->setCellWidget(row, column, LootCell(loot->itemTypeId));
    }
}

// Paints back to front: black ground, three grey troughs with their green fill, then the frame and
// the number. The image has the same 132 by 17 pixels as lbl_kills_bar, so it is shown unscaled.
QImage dlg_cyclopedia::MakeKillBar(std::uint32_t kills, std::uint32_t needed)
{
    const int height = 17;
    QImage image(132, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 126, height), Qt::black);
    const KillBarStages stages = KillBarStages::Ceiling(kills, needed);
    // Left edges of the three stages, 44 pixels apart, so that together they span the 132 pixels
    // of the image.
    const int lefts[3] = {0, 44, 88};
    for (int i = 0; i < 3; ++i) {
        const int x = lefts[i];
        p.fillRect(QRect(x + 1, 1, 40, height - 2), QColor(52, 52, 52));
        // Turns a percentage into at most 42 pixels, rounding down: 50 gives 21, while 1 and 2
        // give 0 and draw nothing. The last stage starts at 89, so a full one ends within the
        // image.
        const int filled = stages.percent[i] * 42 / 100;
        if (filled > 0)
            p.fillRect(QRect(x + 1, 1, filled, height - 2), QColor(79, 173, 33));
    }
    // Drawn after the fills so that its edges cover theirs.
    Skin::DrawAt(p, QPoint(0, 0), KillBarFrame);
    DrawOutlinedText(p, image.rect(), Qt::AlignCenter, 7, Qt::white, QStringLiteral("%L1").arg(kills));
    return image;
}

void dlg_cyclopedia::on_cbx_category_currentIndexChanged(int)
{
    // Choosing a category drops the search text. Clearing the field does not emit returnPressed,
    // so the list is rebuilt once, by the next call.
    le_search->clear();
    RebuildBestiary();
}

void dlg_cyclopedia::on_cbx_track_clicked(bool checked)
{
    const auto mob = CurrentMob();
    if (!mob)
        return;
    dlg_tracker::SetTracked(*mob, checked);
}

void dlg_cyclopedia::on_pb_tracker_clicked()
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host)
        return;
    // Index 2 is the items tab, where the button opens the drop tracker; the other two tabs open
    // the monster tracker.
    if (tabWidget->currentIndex() == 2)
        host->ShowWindow(WindowId::TrackerDrop, true, true);
    else
        host->ShowWindow(WindowId::Tracker, true, true);
}

void dlg_cyclopedia::on_pb_close_clicked()
{
    // Closing goes through the host that manages the windows instead of closing the dialog
    // directly.
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::Cyclopedia, false, false);
}

void dlg_cyclopedia::keyPressEvent(QKeyEvent *e)
{
    // QDialog would answer Escape with reject() and bypass the host, so the key is handled here
    // and goes no further.
    if (e->key() == Qt::Key_Escape) {
        on_pb_close_clicked();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void dlg_cyclopedia::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode replaces pixels, so this fill really clears the window to transparent; in
    // SourceOver mode a fully transparent colour would change nothing and old pixels would remain.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(0, 0, 0, 0));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::DrawAt(p, QPoint(0, 0), Background);
    // The frame around the tab pane, open under the current tab.
    const int tabX = tabWidget->tabBar()->tabRect(tabWidget->currentIndex()).x();
    // The tab widget starts at y = 40, and 23 pixels of it are left out at the top, giving 63. The
    // height of 460 - 23 = 437 then ends at 500, the widget's own bottom edge.
    const QRect pane(4, 63, tabWidget->width() - 1, tabWidget->height() - 23);
    Skin::PaintFrame(p, pane, pane.x() + 3 + tabX + (tabX == 0 ? 7 : 7), tabX + 107);
}

// --------------------------------------------------------------- seals tab

void dlg_cyclopedia::RebuildSealGrid()
{
    {
        // Keeps the selection handler from running while the cell widgets it reaches for are being
        // removed.
        const QSignalBlocker quiet(twg_items);
        RowTable::Clear(twg_items);
    }
    std::vector<std::shared_ptr<BestiaryItem>> seals;
    for (const auto &entry : BestiaryDatabase::Instance().Seals())
        seals.push_back(entry.second);
    // The map's order is by key, so the pointers are copied out and sorted for display.
    std::sort(seals.begin(), seals.end(), [](const auto &a, const auto &b) { return SealOrderLess(*a, *b); });
    const int n = int(seals.size());
    // Rounds up to whole rows: 7 seals need (7 + 2) / 3 = 3 rows, the last with two empty cells.
    twg_items->setRowCount((n + 2) / 3);
    for (int i = 0; i < n; ++i) {
        // The empty item is needed under the widget, because currentItem() returns null for a cell
        // without one and the seal could then not be found as selected. Seal i = 4 goes to row 1,
        // column 1.
        twg_items->setItem(i / 3, i % 3, new QTableWidgetItem);
        twg_items->setCellWidget(i / 3, i % 3, new BestiaryItemWidget(seals[std::size_t(i)]->category));
    }
    // The signal was blocked during the rebuild, so the details are reset by hand to the state for
    // no selected seal.
    on_twg_items_currentItemChanged(nullptr, nullptr);
}

BestiaryItemWidget *dlg_cyclopedia::CurrentSealCell() const
{
    const QTableWidgetItem *item = twg_items->currentItem();
    // The cast relies on this table holding no cell widgets but BestiaryItemWidget. The result
    // belongs to the table and dies with the next RebuildSealGrid, so it must not be kept.
    return item ? static_cast<BestiaryItemWidget *>(twg_items->cellWidget(item->row(), item->column())) : nullptr;
}

void dlg_cyclopedia::on_twg_items_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous)
{
    // Starts from the look for no seal; the branches below change just what the seal's state calls
    // for. A negative state other than -1 keeps the amount and caption set here.
    lbl_item_info->clear();
    lbl_item_selected->clear();
    lbl_monster_selected->clear();
    lbl_selected_icon->setPixmap(QPixmap());
    lbl_slots_value_action->setText(QStringLiteral("0/0"));
    pb_power_action->setText(Text(4325));
    pb_power_action->setEnabled(false);
    // The old cell stops painting itself as selected. Its widget is looked up and tested, since
    // the item may have none.
    if (previous)
        if (auto *cell = static_cast<BestiaryItemWidget *>(twg_items->cellWidget(previous->row(), previous->column()))) {
            cell->selected = 0;
            cell->update();
        }
    auto *cell = current ? static_cast<BestiaryItemWidget *>(twg_items->cellWidget(current->row(), current->column()))
                         : nullptr;
    if (cell) {
        pb_power_action->setEnabled(true);
        cell->selected = 1;
        cell->update();
        if (const auto seal = BestiaryDatabase::Instance().GetCategoryProgress(cell->category)) {
            lbl_item_info->setText(Text(seal->descriptionTextId));
            lbl_item_selected->setPixmap(Scaled(Skin::Image(int(seal->imageId)), 64));
            // A locked seal shows what unlocking costs and keeps the caption set above.
            if (seal->state == -1) {
                lbl_slots_value_action->setText(QStringLiteral("%L1").arg(seal->unlockPrice));
                lbl_selected_icon->setPixmap(Scaled(Skin::Image(SealIcon), 11));
            } else if (seal->state == 0) {
                // A free seal costs nothing to fill, so the amount is blank and the button offers
                // to place a monster.
                lbl_slots_value_action->clear();
                pb_power_action->setText(Texts() ? Text(4501) : QStringLiteral("Select"));
            } else if (seal->state > 0) {
                lbl_selected_icon->setPixmap(Scaled(Skin::Image(RemovalIcon), 11));
                // The stored removal price is multiplied by 100 for display, so 50 is shown as
                // 5000 with the locale's separators. It is widened to 64 bits before the
                // multiplication, so the product cannot overflow 32.
                lbl_slots_value_action->setText(
                    QStringLiteral("%L1").arg(std::uint64_t(PlayerSession::Instance().sealRemovalPrice) * 100));
                pb_power_action->setText(Texts() ? Text(3865) : QStringLiteral("Remove"));
                lbl_monster_selected->setPixmap(LookPicture(seal->sealLookType, 64));
            }
        }
    }
    // Runs last and reads the current cell from the table, since what the list offers depends on
    // the seal just selected.
    RebuildSealMonsterList();
}

void dlg_cyclopedia::RebuildSealMonsterList()
{
    // Sorting waits until the list is complete; it is switched on again at the end.
    twg_monsters->setSortingEnabled(false);
    {
        // The block also protects lbl_monster_selected: the handler for this list clears that
        // picture, which the seal handler may have set just before calling here.
        const QSignalBlocker quiet(twg_monsters);
        twg_monsters->setCurrentItem(nullptr);
        twg_monsters->clear();
    }
    const BestiaryItemWidget *cell = CurrentSealCell();
    BestiaryDatabase &bestiary = BestiaryDatabase::Instance();
    const auto seal = cell ? bestiary.GetCategoryProgress(cell->category) : nullptr;
    // Monsters are offered for a free seal only. For a locked or occupied seal, or none, the list
    // stays empty.
    if (seal && seal->state == 0) {
        const QString query = le_seal_search->text();
        for (const auto &[key, mob] : bestiary.Monsters()) {
            // A monster qualifies once its kills reach the number needed, if its badgeFlag is 0
            // and its name matches the filter.
            if (mob->killCount < mob->killsNeeded || mob->badgeFlag != 0 || !MatchesSearchText(mob->name, query))
                continue;
            // A lambda cannot capture a structured binding before C++20.
            const auto id = key;
            const bool inASeal = std::any_of(bestiary.Seals().begin(), bestiary.Seals().end(), [&](const auto &s) {
                // Just a positive state holds a monster id. Testing the sign before the cast keeps
                // -1 from being compared as 4294967295.
                return s.second->state > 0 && std::uint32_t(s.second->state) == id;
            });
            if (inASeal)
                continue;
            auto *entry = new QListWidgetItem(mob->name);
            entry->setData(kIdRole, id);
            twg_monsters->addItem(entry);
        }
    }
    twg_monsters->sortItems(Qt::AscendingOrder);
    twg_monsters->setSortingEnabled(true);
}

void dlg_cyclopedia::on_le_seal_search_returnPressed()
{
    // The list loses its chosen monster, and the seal's action then names
    // none: its faded picture goes with it.
    if (twg_monsters->currentItem())
        lbl_monster_selected->setPixmap(QPixmap());
    RebuildSealMonsterList();
}

void dlg_cyclopedia::on_twg_monsters_currentItemChanged(QListWidgetItem *current)
{
    // Cleared first, so a null entry, an unknown monster or a missing picture leaves the place
    // empty.
    lbl_monster_selected->setPixmap(QPixmap());
    const auto mob = current ? BestiaryDatabase::Instance().GetMob(current->data(kIdRole).toUInt()) : nullptr;
    if (!mob)
        return;
    const QPixmap look = LookPicture(mob->lookType, 64);
    if (look.isNull())
        return;
    QPixmap faded(64, 64);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    // Half opacity marks a monster that is merely chosen in the list; one already placed in the
    // seal is drawn at full strength by the seal handler.
    p.setOpacity(0.5);
    p.drawPixmap(0, 0, look);
    // Painting has to be finished before the pixmap is handed to the label.
    p.end();
    lbl_monster_selected->setPixmap(faded);
}

void dlg_cyclopedia::on_pb_power_action_clicked()
{
    const BestiaryItemWidget *cell = CurrentSealCell();
    if (!cell)
        return;
    const QListWidgetItem *entry = twg_monsters->currentItem();
    // The same call serves to unlock, fill and empty a seal: it passes the category and the chosen
    // monster's id, or 0 without one, and not which action is meant. Nothing changes on screen
    // until the seals are refreshed.
    GameConnection::Instance().SendBestiaryPowerAction(cell->category, entry ? entry->data(kIdRole).toUInt() : 0);
}

void dlg_cyclopedia::RefreshCategories()
{
    const BestiaryItemWidget *cell = CurrentSealCell();
    // Copied before the rebuild, which deletes the cell widgets and would leave the pointer
    // dangling. A value of 0 stands for no selection.
    const std::uint8_t remembered = cell ? cell->category : 0;
    RebuildBestiary();
    if (remembered == 0)
        return;
    for (int row = 0; row < twg_items->rowCount(); ++row)
        for (int column = 0; column < twg_items->columnCount(); ++column) {
            const auto *w = static_cast<BestiaryItemWidget *>(twg_items->cellWidget(row, column));
            // Cells after the last seal have no widget. The search goes by category and not by
            // position, since a changed state can move the seal to another place in the sorted
            // grid.
            if (w && w->category == remembered) {
                // Emits currentItemChanged, which fills in the details and the monster list for
                // the restored seal.
                twg_items->setCurrentCell(row, column);
                return;
            }
        }
}

// --------------------------------------------------------------- items tab

void dlg_cyclopedia::FillItemCategories()
{
    if (!Texts())
        return;
    // The signal is already connected at this point, and adding the first entry changes the
    // current index, which would run RebuildItemList.
    const QSignalBlocker quiet(cbx_category_items);
    cbx_category_items->clear();
    cbx_category_items->addItem(Text(359), 0);
    cbx_category_items->addItem(Text(7788) + QStringLiteral(" Ignorados"), kIgnoredItems);
    // Only the real categories are sorted by name; the two entries added above stay at the top.
    // The comparison goes by character code, not by the rules of a language.
    std::vector<std::pair<QString, std::uint32_t>> named;
    for (const auto &[category, textId] : kItemCategories)
        named.emplace_back(Text(textId), category);
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[name, category] : named)
        cbx_category_items->addItem(name, category);
}

void dlg_cyclopedia::RebuildItemList()
{
    // Rows are filled through several calls, and active sorting could move a row as soon as its
    // name is set. It is switched on again after the loop.
    twg_items_list->setSortingEnabled(false);
    {
        const QSignalBlocker quiet(twg_items_list);
        RowTable::Clear(twg_items_list);
    }
    // No row is current any more: the boxes show no item's flags.
    for (QCheckBox *box : {cbx_loot_track, cbx_ignore_loot}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    const QString text = le_search_2->text();
    const std::uint32_t category = cbx_category_items->currentIndex() >= 0 ? cbx_category_items->currentData().toUInt() : 0;
    const GameState *state = Texts();
    // With neither a search text nor a category the list is left empty instead of showing the
    // whole catalogue.
    if ((text.isEmpty() && category == 0) || !state)
        return;
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (std::uint32_t id = 0; id <= types.GetHighestId(); ++id) {
        ItemType *type = types.FindType(id);
        // Ids may have gaps, hence the null test. Types without a name, or not catalogued, movable
        // and marketable, are passed over.
        if (!type || type->nameTextId == 0 || !type->catalogued || type->movable == 0 || !type->marketable ||
            type->category == kNeverListedCategory)
            continue;
        // For the ignored filter the flag decides and the item's category plays no part. Otherwise
        // 0 lets all categories through and another value must match exactly: filter 17 drops an
        // item of category 13.
        if (category == kIgnoredItems ? !type->lootIgnored : (category != 0 && type->category != category))
            continue;
        const QString name = state->GetText(type->nameTextId);
        if (!MatchesSearchText(name, text))
            continue;
        const auto item = CreateItem(*type, 1);
        if (!item)
            continue;
        const int row = twg_items_list->rowCount();
        twg_items_list->insertRow(row);
        auto *picture = new QTableWidgetItem;
        picture->setData(kIdRole, id);
        // QIcon keeps its own copy of the pixmap, so the row does not depend on the item created
        // above. Without a pixmap the row simply has no icon.
        if (const QPixmap *pixmap = item->GetPixmap())
            picture->setIcon(QIcon(*pixmap));
        // The id sits on the picture in column 0, while sorting goes by the name in column 1; both
        // cells move together with their row.
        twg_items_list->setItem(row, 0, picture);
        twg_items_list->setItem(row, 1, new QTableWidgetItem(name));
    }
    twg_items_list->sortItems(1, Qt::AscendingOrder);
    twg_items_list->setSortingEnabled(true);
}

void dlg_cyclopedia::on_twg_items_list_currentItemChanged()
{
    // Cleared and disabled first, which is also the final state when no row is current or its type
    // is not found.
    for (QCheckBox *box : {cbx_ignore_loot, cbx_loot_track}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    const int row = twg_items_list->currentRow();
    const ItemType *type = row >= 0 ? ItemTypeDatabase::Instance().FindType(RowTable::RowId(twg_items_list, row)) : nullptr;
    if (!type)
        return;
    // Setting the boxes from code does not emit clicked, so showing an item sends nothing.
    cbx_ignore_loot->setChecked(type->lootIgnored != 0);
    cbx_loot_track->setChecked(type->lootTracked != 0);
    cbx_ignore_loot->setEnabled(true);
    cbx_loot_track->setEnabled(true);
}

void dlg_cyclopedia::on_cbx_ignore_loot_clicked(bool checked)
{
    const int row = twg_items_list->currentRow();
    if (row >= 0)
        GameConnection::Instance().SendSetLootIgnore(checked ? 1 : 2, RowTable::RowId(twg_items_list, row));
}

void dlg_cyclopedia::on_cbx_loot_track_clicked(bool checked)
{
    const int row = twg_items_list->currentRow();
    if (row >= 0)
        GameConnection::Instance().SendSetLootTrack(checked ? 1 : 2, RowTable::RowId(twg_items_list, row));
}

void dlg_cyclopedia::ShowLootFlags()
{
    // The loot grid of the monster tab is repainted whichever tab is open; the early return below
    // concerns just the item box.
    twg_loots->viewport()->update();
    // The shown item's ignore box follows the server's flag, as its track
    // box does: a refused click comes back, a flag set elsewhere shows.
    const int row = twg_items_list->currentRow();
    if (tabWidget->currentIndex() != 2 || row < 0)
        return;
    if (const ItemType *type = ItemTypeDatabase::Instance().FindType(RowTable::RowId(twg_items_list, row)))
        cbx_ignore_loot->setChecked(type->lootIgnored != 0);
}

void dlg_cyclopedia::SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state)
{
    const int row = twg_items_list->currentRow();
    // Acts only while the items tab is open and the item named is the one selected. The box takes
    // the state passed in and does not read it from the item type.
    if (tabWidget->currentIndex() == 2 && row >= 0 && RowTable::RowId(twg_items_list, row) == itemTypeId)
        cbx_loot_track->setChecked(state != 0);
}
