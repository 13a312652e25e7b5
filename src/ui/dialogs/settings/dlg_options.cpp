// The options dialog as a window: its frame, tabs and buttons, painting,
// keys and the ways out. The settings on the tabs are in
// dlg_options_values.cpp, the shortcut table in dlg_options_shortcuts.cpp.
#include "ui/dialogs/settings/dlg_options.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 606;
constexpr int kHeight = 407;
constexpr int kBackgroundImage = 655;
// The same shortcut action that the option menu lists for its entry opening this window;
// IsCloseKey uses it so the opening key closes the dialog too.
constexpr uint8_t kOptionsAction = 20;
// The panel behind the pages starts 3 pixels into the tab widget, under its
// 26-pixel tab bar.
constexpr QPoint kPanelOrigin(15, 66);
// Has to agree with the 26px tab height in kPagesStyle and with kPanelOrigin, whose y of 66 is the
// tab widget's top of 40 plus these 26.
constexpr int kTabBarHeight = 26;

// The look of everything on the tab pages; set on the tab widget, so the
// colour picker (a child of the dialog) keeps the framework's own look.
const char *const kPagesStyle =
    "QTabWidget::pane { border: none; background: transparent; }\n"
    "QTabWidget::tab-bar { left: 3px; }\n"
    "QTabBar::tab { width: 92px; height: 26px; margin: 0px; padding: 0px; color: rgb(131, 131, 131); "
    "border-image: url(:/aba_sem_foco.png); }\n"
    "QTabBar::tab:selected { color: rgb(255, 255, 255); border-image: url(:/aba_foco.png); }\n"
    "QTabBar QToolButton { width: 20px; }\n"
    "QWidget#tab_general, QWidget#tab_display, QWidget#tab_shotcut, QWidget#tab, QWidget#tab_colors, "
    "QWidget#tab_sound { background: transparent; }\n"
    "QLabel { color: rgb(230, 230, 230); }\n"
    "QCheckBox { color: rgb(230, 230, 230); spacing: 5px; }\n"
    "QCheckBox::indicator { width: 13px; height: 13px; }\n"
    "QCheckBox::indicator:unchecked { image: url(:/imagens/check_box_uncheck.png); }\n"
    "QCheckBox::indicator:checked { image: url(:/imagens/check_box_checked.png); }\n"
    "QSpinBox { color: rgb(230, 230, 230); background-color: rgb(36, 28, 28); border: 1px solid rgb(90, 70, 60); "
    "padding-left: 2px; }\n"
    "QSlider::groove:horizontal { height: 4px; background: rgb(62, 50, 50); border: 1px solid rgb(20, 14, 14); }\n"
    "QSlider::handle:horizontal { width: 9px; margin: -5px 0px; background: rgb(168, 124, 64); "
    "border: 1px solid rgb(40, 26, 16); }\n"
    "QSlider::sub-page:horizontal { background: rgb(132, 30, 34); }\n"
    "QComboBox { color: rgb(230, 230, 230); background: transparent; border: none; padding-left: 4px; }\n"
    "QComboBox QAbstractItemView { color: rgb(230, 230, 230); background-color: rgb(36, 28, 28); "
    "selection-background-color: rgb(90, 60, 50); }\n"
    "QPushButton#pb_colors_party_members, QPushButton#pb_colors_mouse_cursor, QPushButton#pb_colors_mp_arc, "
    "QPushButton#pb_colors_hp_arc { border: none; background: transparent; padding: 0px; }\n";

const char *const kTableStyle =
    "QTableWidget { border: none; outline: none; background: transparent; color: rgb(230, 230, 230); }\n"
    "QTableWidget::item { color: rgb(230, 230, 230); border: none; border-bottom: 1px solid rgb(40, 40, 40); }\n";

using FormParts::Make;

GameWindowHost *Main() { return GameWindowHost::Current(); }

} // namespace

// The order matters: SetupForm makes the pages and buttons, BuildSettingControls adds to them, and
// the texts, event filters and connections that follow need those widgets to exist.
dlg_options::dlg_options(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    BuildSettingControls();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    pb_move->target = this;
    // Without a game state the dialog still comes up, but its title, tabs and buttons stay without
    // captions, since SetupForm sets none.
    if (const GameState *state = GameState::Current()) {
        SetTexts(*state);
        SetSettingTexts(*state);
    }
    // Both are watched because a table view splits its input: key presses go to the table itself,
    // mouse events to its viewport.
    twg_shotcuts->installEventFilter(this);
    twg_shotcuts->viewport()->installEventFilter(this);

    // Connected by hand, with no connectSlotsByName in this constructor. Adding that call could
    // connect slots with matching names a second time, so that one click would run them twice.
    connect(pb_apply, &QPushButton::clicked, this, &dlg_options::on_pb_apply_clicked);
    connect(pb_close, &QPushButton::clicked, this, &dlg_options::on_pb_close_clicked);
    connect(pb_close_2, &QPushButton::clicked, this, &dlg_options::on_pb_close_2_clicked);
    connect(twg_shotcuts, &QTableWidget::cellDoubleClicked, this, &dlg_options::on_twg_shotcuts_cellDoubleClicked);
    tabWidget->setCurrentIndex(GeneralTab);
}

dlg_options::~dlg_options() = default;

void dlg_options::SetupForm()
{
    setObjectName(QStringLiteral("dlg_options"));
    setWindowTitle(QStringLiteral("Options"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);

    // An invisible button over the top 22 pixels that serves as the grip for moving the window.
    pb_move = Make<MoveButton>(this, "pb_move", QRect(0, 0, kWidth, 22));
    pb_move->setAutoDefault(false);
    pb_move->setFocusPolicy(Qt::NoFocus);
    pb_move->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; color: transparent; border: none; outline: none; "
        "margin: 0px; padding: 0px; }"));
    lbl_title = Make<StrokeLabel>(this, "lbl_title", QRect(0, 2, kWidth, 20));
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 10));
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    lbl_title->setAlignment(Qt::AlignCenter);
    // The title lies over the grip, so it must let presses through or the window could not be
    // taken by its caption.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    pb_close = Make<QPushButton>(this, "pb_close", QRect(kWidth - 18, 6, 11, 11));
    pb_close->setFlat(true);
    pb_close->setAutoDefault(false);
    pb_close->setFocusPolicy(Qt::NoFocus);
    pb_close->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    pb_close->setIconSize(QSize(11, 11));
    pb_close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    tabWidget = Make<QTabWidget>(this, "tabWidget", QRect(12, 40, 582, 326));
    tabWidget->setFont(Skin::AppFont(QFont::Bold, 8));
    tabWidget->setStyleSheet(QLatin1String(kPagesStyle));
    tabWidget->setDocumentMode(true);
    tabWidget->tabBar()->setDrawBase(false);
    // The order here is the tab order, and m_pages is indexed by the same numbers as the tab
    // constants and the captions in SetTexts. The names are also selectors in kPagesStyle, so a
    // renamed page would lose its transparent background.
    for (const char *name : {"tab_general", "tab_display", "tab_shotcut", "tab", "tab_colors", "tab_sound"})
        m_pages.push_back(AddTab(name));
    SetupShortcutTab(m_pages[ShortcutsTab]);

    // Positions count back from the right edge: this button starts at 606 - 200 = 406 and the next
    // at 504, whose 90 pixels end at 594, level with the tab widget's right edge of 12 + 582.
    pb_apply = Make<GameBtn>(this, "pb_apply", QRect(kWidth - 200, 374, 90, 24));
    pb_close_2 = Make<GameBtn>(this, "pb_close_2", QRect(kWidth - 102, 374, 90, 24));
    for (GameBtn *button : {pb_apply, pb_close_2}) {
        // Return belongs to the capture: no button of the dialog is its default.
        button->setAutoDefault(false);
        button->setFont(Skin::AppFont(QFont::Bold, 8));
    }
    // Puts the grip below its siblings. The close button at x = 588, y = 6 lies within the
    // 22-pixel strip and would otherwise depend on creation order to get its clicks.
    pb_move->lower();
}

QWidget *dlg_options::AddTab(const char *name)
{
    auto *page = new QWidget();
    page->setObjectName(QLatin1String(name));
    page->setAutoFillBackground(false);
    // The page is made without a parent; addTab hands it to the tab widget, which then owns it.
    // Its caption stays empty until SetTexts.
    tabWidget->addTab(page, QString());
    return page;
}

// Builds only the empty two-column table and the two lines under it; no rows are put in here.
void dlg_options::SetupShortcutTab(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    twg_shotcuts = new QTableWidget(page);
    twg_shotcuts->setObjectName(QStringLiteral("twg_shotcuts"));
    twg_shotcuts->setColumnCount(2);
    // The columns take 400 + 150 = 550 of the roughly 570 pixels left between the layout's
    // margins, leaving about 20 for the vertical bar that is always shown. The horizontal bar is
    // off, so wider columns would be cut.
    twg_shotcuts->setColumnWidth(0, 400);
    twg_shotcuts->setColumnWidth(1, 150);
    twg_shotcuts->horizontalHeader()->setVisible(false);
    twg_shotcuts->verticalHeader()->setVisible(false);
    // Fixed sections keep every row at the 20 pixels set next, whatever its content, and the user
    // cannot drag them to another height.
    twg_shotcuts->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    twg_shotcuts->verticalHeader()->setDefaultSectionSize(20);
    // Without edit triggers a double click opens no cell editor and is left to the
    // cellDoubleClicked slot.
    twg_shotcuts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_shotcuts->setSelectionMode(QAbstractItemView::NoSelection);
    twg_shotcuts->setShowGrid(false);
    twg_shotcuts->setWordWrap(false);
    twg_shotcuts->setTabKeyNavigation(false);
    twg_shotcuts->setFont(Skin::AppFont(QFont::Bold, 8));
    twg_shotcuts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_shotcuts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_shotcuts->setStyleSheet(QLatin1String(kTableStyle));
    // The scroll bar in the framework's common style, without menus.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // A widget does not own the style given to setStyle; parenting it to the table ties its
        // lifetime to the table. If the factory knows no such style it returns null, and the bar
        // keeps the one it has.
        fusion->setParent(twg_shotcuts);
        twg_shotcuts->verticalScrollBar()->setStyle(fusion);
    }
    twg_shotcuts->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(twg_shotcuts);

    lbl_shotcut_info = new QLabel(page);
    lbl_shotcut_info->setObjectName(QStringLiteral("lbl_shotcut_info"));
    lbl_shotcut_info->setAlignment(Qt::AlignCenter);
    lbl_shotcut_info->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    // Plain text shows any markup characters in the string literally instead of interpreting them.
    lbl_shotcut_info->setTextFormat(Qt::PlainText);
    lbl_shotcut_info->setFont(Skin::AppFont(QFont::Bold, 8));
    layout->addWidget(lbl_shotcut_info);
    lbl_alert = new QLabel(page);
    lbl_alert->setObjectName(QStringLiteral("lbl_alert"));
    lbl_alert->setAlignment(Qt::AlignCenter);
    lbl_alert->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    lbl_alert->setTextFormat(Qt::PlainText);
    lbl_alert->setFont(Skin::AppFont(QFont::Bold, 8));
    // Reserves the line while the label is empty, so the table above does not shrink when an alert
    // appears.
    lbl_alert->setMinimumHeight(16);
    layout->addWidget(lbl_alert);
}

void dlg_options::SetTexts(const GameState &state)
{
    lbl_title->setText(state.GetText(143));
    pb_apply->setText(state.GetText(146));
    pb_close_2->setText(state.GetText(147));
    // One caption for each tab, in tab order. The loop runs to the number of tabs, not to the
    // length of this array, so a tab added in SetupForm needs an entry here or the loop reads past
    // the end.
    const uint32_t captions[] = {140, 7887, 141, 2041, 7768, 142};
    for (int i = 0; i < tabWidget->count(); ++i)
        tabWidget->setTabText(i, state.GetText(captions[i]));
    lbl_shotcut_info->setText(state.GetText(144));
}

void dlg_options::Close()
{
    // Closing goes through the host, which manages the window under its id; hiding directly is the
    // fallback when there is no host.
    if (GameWindowHost *host = Main())
        host->ShowWindow(WindowId::Options, false, true);
    else
        hide();
}

// QDialog calls reject() from its own Escape and close handling, so overriding it sends those
// routes through Close() as well.
void dlg_options::reject() { Close(); }
void dlg_options::on_pb_close_clicked() { Close(); }
void dlg_options::on_pb_close_2_clicked() { Close(); }

bool dlg_options::event(QEvent *e)
{
    // Checked before QDialog's key handling. Only key presses that reach the dialog are seen here;
    // one that a focused control accepts does not arrive.
    if (e->type() == QEvent::KeyPress && IsCloseKey(*static_cast<QKeyEvent *>(e))) {
        Close();
        return true;
    }
    return QDialog::event(e);
}

bool dlg_options::IsCloseKey(const QKeyEvent &key)
{
    // Tested first, so Escape closes the dialog even without a game state and even on an automatic
    // repeat.
    if (key.key() == Qt::Key_Escape)
        return true;
    // The key that opened the window, held on, repeats: that is no press.
    const GameState *state = GameState::Current();
    // Take an options shortcut that is held down: its repeats arrive at the freshly opened dialog
    // and would close it again at once. Only a new press passes this test.
    if (!state || key.isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers mods = key.modifiers();
    // The shortcut is looked up at each press, so a changed binding in the state's options applies
    // to the next one. The modifiers are part of the lookup: the right key with other modifiers
    // finds another action or none, and the dialog stays open.
    return state->options.FindShortcutAction(BindingKeyCode(key), mods & Qt::ControlModifier,
                                             mods & Qt::ShiftModifier, mods & Qt::AltModifier) == kOptionsAction;
}

// Paints from back to front: skin image, dark panel behind the pages, panel frame, then the frame
// of the whole dialog. The tab widget and buttons are children and draw themselves on top
// afterwards.
void dlg_options::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    Skin::DrawAt(p, QPoint(0, 0), kBackgroundImage);
    // The tab widget measures 582 x 326, so the panel is 582 - 6 = 576 wide and 326 - 26 = 300
    // high. That leaves 3 pixels free on either side and ends level with the widget's bottom at y
    // = 366.
    const QRect panel(kPanelOrigin, QSize(tabWidget->width() - 6, tabWidget->height() - kTabBarHeight));
    p.fillRect(panel, QColor(0, 0, 0, 153));
    // The panel's top edge stays open under the chosen tab.
    QTabBar *bar = tabWidget->tabBar();
    // tabRect answers in the tab bar's own coordinates, while the frame is painted in the
    // dialog's, hence the mapping. It follows the current tab, so the opening moves with the
    // selection at the next paint.
    const int tabLeft = bar->mapTo(this, bar->tabRect(tabWidget->currentIndex()).topLeft()).x();
    // The last two arguments bound the open stretch of the top edge: a tab starting at x = 15
    // gives 22 to 115.
    Skin::PaintFrame(p, panel, tabLeft + 7, tabLeft + 100);
    Skin::PaintFrame(p, rect());
    // Ends painting on the dialog before QDialog receives the same event.
    p.end();
    QDialog::paintEvent(e);
}
