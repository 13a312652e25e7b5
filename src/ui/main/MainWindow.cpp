/*
 * Builds the main window's form, fits the game view into it, paints the frame behind it and
 * carries the window through full screen, going offline and closing. Construction registers the
 * window, its window manager and the game state with the classes that look them up globally;
 * destruction withdraws what is still registered. FitGameView turns the space at the right into a
 * tile size, and PaintMainBackground places the frame by that size, so the two run in this order
 * on creation and on each resize. Going offline keeps the game state for the next character, while
 * closing deletes it.
 */
#include "ui/main/MainWindow.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/RichPresence.h"
#include "core/SoundManager.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "minimap/MinimapManager.h"
#include "render/GLGameWidget.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/WindowManager.h"
#include "ui/main/game_widget.h"
#include "ui/widgets/BtnStore.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/GameMap.h"

#include <QCloseEvent>
#include <QGLWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor, there only when it still points to the
// window being destroyed.
MainWindow *g_mainWindow = nullptr;

const QString kButtonStyle =
    QStringLiteral("QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\n}");

// The button takes no focus, so a click on it leaves the keyboard where it was. The style removes
// border and padding, which leaves the whole fixed size to the icon.
QPushButton *MakeButton(QWidget *parent, const char *name, int w, int h)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(w, h);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kButtonStyle);
    return button;
}

// A button between two expanding spacers.
QHBoxLayout *Centred(QWidget *button, int spacing, int spacerHeight)
{
    // The row has no parent yet; the layout the caller adds it to takes ownership. The 40 is only
    // a preferred width: expanding spacers may also shrink, so a button of 74 pixels still fits
    // the 80 pixel column.
    auto *row = new QHBoxLayout();
    row->setSpacing(spacing);
    row->addItem(new QSpacerItem(40, spacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(button);
    row->addItem(new QSpacerItem(40, spacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// Callers test the result for null and then leave that picture out.
const QImage *Image(int id) { return ImageArchive::Instance().GetImage(id); }

} // namespace

// Members are made in the order the class declares them, so m_windows is built before gameState is
// set. The window manager's constructor may keep the reference it gets but must not read the game
// state through it. The window owns state from here on; null is accepted.
MainWindow::MainWindow(QWidget *parent, GameState *state)
    : QMainWindow(parent), m_windows(std::make_unique<WindowManager>(*this)), gameState(state)
{
    g_mainWindow = this;
    GameWindowHost::SetCurrent(m_windows.get());
    GameState::SetCurrent(state);
    MoveButton::SetBoundingWindow(this);
    // Screen cells of the map count from the view's centre.
    GameMap::Instance().SetViewSource(this);
    setAttribute(Qt::WA_NoSystemBackground, false);
    // The form comes first: the label, the store button and the spacer written to below are made
    // in it.
    SetupUi();
    BuildHotkeyBar();
    ConnectButtons();
    // Sets are counted from 0 here as in the code, so the first one reads "Set 0".
    lbl_hotkey->setText(QStringLiteral("Set %1").arg(gameState ? gameState->hotkeys.current : 0));
    // Lets tooltips appear over this window also while another window, such as a floating one, is
    // the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    pb_store->setText(gameState ? gameState->GetText(2418) : QString());
    spacer_center->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// After a normal close the game state is already gone and its release does nothing; the call
// serves a window destroyed without closing. The global pointers are withdrawn before the members,
// among them the window manager, are destroyed.
MainWindow::~MainWindow()
{
    ReleaseGameState();
    // When a later window has taken the pointer over, the registrations belong to that one and
    // stay.
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        GameWindowHost::SetCurrent(nullptr);
        MoveButton::SetBoundingWindow(nullptr);
        GameMap::Instance().SetViewSource(nullptr);
    }
    SetRunning(false);
}

MainWindow *MainWindow::Instance() { return g_mainWindow; }

std::shared_ptr<Creature> MainWindow::GetLocalPlayer() const { return PlayerSession::Instance().GetLocalPlayer(); }

void MainWindow::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(1119, 873);
    setMinimumSize(800, 600);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFocusPolicy(Qt::NoFocus);

    centralWidget = new QWidget(this);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    auto *horizontalLayout = new QHBoxLayout(centralWidget);
    horizontalLayout->setSpacing(3);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    wgt_left = new QWidget(centralWidget);
    wgt_left->setObjectName(QStringLiteral("wgt_left"));
    // Equal minimum and maximum widths hold the column at 80 pixels, so that extra window width
    // goes to the right part.
    wgt_left->setMinimumSize(80, 0);
    wgt_left->setMaximumSize(80, QWIDGETSIZE_MAX);
    verticalLayout_2 = new QVBoxLayout(wgt_left);
    verticalLayout_2->setSpacing(4);
    verticalLayout_2->setContentsMargins(0, 4, 0, 4);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(4);
    // A margin of -1 leaves that side to Qt's default, which is none for a layout nested in
    // another layout.
    verticalLayout->setContentsMargins(-1, 0, -1, 0);
    lbl_hotkey = new StrokeLabel(wgt_left);
    lbl_hotkey->setObjectName(QStringLiteral("lbl_hotkey"));
    QFont labelFont = lbl_hotkey->font();
    // 75 is bold on QFont's scale of 0 to 99.
    labelFont.setWeight(75);
    lbl_hotkey->setFont(labelFont);
    lbl_hotkey->setToolTip(QString());
    lbl_hotkey->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);\n"));
    lbl_hotkey->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(lbl_hotkey);

    auto *horizontalLayout_9 = new QHBoxLayout();
    horizontalLayout_9->setSpacing(0);
    pb_hotkey_prev = MakeButton(wgt_left, "pb_hotkey_prev", 20, 12);
    pb_hotkey_next = MakeButton(wgt_left, "pb_hotkey_next", 20, 12);
    horizontalLayout_9->addItem(new QSpacerItem(40, 12, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_9->addWidget(pb_hotkey_prev);
    horizontalLayout_9->addItem(new QSpacerItem(12, 12, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_9->addWidget(pb_hotkey_next);
    horizontalLayout_9->addItem(new QSpacerItem(40, 12, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_9);

    pb_hotkey_up = MakeButton(wgt_left, "pb_hotkey_up", 20, 12);
    verticalLayout->addLayout(Centred(pb_hotkey_up, 0, 12));

    sa_hotkeys = new QScrollArea(wgt_left);
    sa_hotkeys->setObjectName(QStringLiteral("sa_hotkeys"));
    sa_hotkeys->setMinimumSize(80, 50);
    sa_hotkeys->setMaximumSize(80, 2000);
    QFont barFont(QStringLiteral("Verdana"));
    barFont.setItalic(true);
    sa_hotkeys->setFont(barFont);
    sa_hotkeys->setStyleSheet(QStringLiteral("background-color: transparent;"));
    sa_hotkeys->setFrameShape(QFrame::NoFrame);
    sa_hotkeys->setLineWidth(0);
    // A hidden scroll bar still keeps its range and value, so the bar can be scrolled through it
    // without showing it.
    sa_hotkeys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sa_hotkeys->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sa_hotkeys->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    sa_hotkeys->setWidgetResizable(true);
    sa_hotkeys->setAlignment(Qt::AlignCenter);
    // The bar scrolls by its buttons only; were it to take the keyboard
    // focus, the key presses the filter drops there would never walk.
    sa_hotkeys->setFocusPolicy(Qt::NoFocus);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Only a starting size: with setWidgetResizable on, the scroll area sizes its contents itself.
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 80, 602));
    scrollAreaWidgetContents->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    verticalLayout_4 = new QVBoxLayout(scrollAreaWidgetContents);
    // The gap of 2 and a tile of 48 pixels make one row of 50, which is kHotkeyRow. Scrolling and
    // RelayoutHotkeyBar count in that unit, so the three numbers have to change together.
    verticalLayout_4->setSpacing(2);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    // The contents were made without a parent; the scroll area takes ownership of them here.
    sa_hotkeys->setWidget(scrollAreaWidgetContents);
    // A wheel turn steps by whole rows, as the up and down buttons do, so
    // that no button is left cut at the top or the bottom.
    sa_hotkeys->verticalScrollBar()->setSingleStep(kHotkeyRow);
    verticalLayout->addWidget(sa_hotkeys);

    pb_hotkey_down = MakeButton(wgt_left, "pb_hotkey_down", 20, 12);
    verticalLayout->addLayout(Centred(pb_hotkey_down, 6, 12));
    verticalLayout_2->addLayout(verticalLayout);

    // Kept as a member because RelayoutHotkeyBar gives it the height that does not fill a whole
    // row.
    spacer_hotkeys = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_2->addItem(spacer_hotkeys);

    auto *horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(0);
    pb_pvp_white = MakeButton(wgt_left, "pb_pvp_white", 20, 20);
    pb_pvp_yellow = MakeButton(wgt_left, "pb_pvp_yellow", 20, 20);
    pb_pvp_red = MakeButton(wgt_left, "pb_pvp_red", 20, 20);
    for (QPushButton *pvp : {pb_pvp_white, pb_pvp_yellow, pb_pvp_red}) {
        pvp->setIconSize(QSize(20, 20));
        pvp->setCheckable(true);
        // Auto-exclusive buttons under one parent form a group in which checking one unchecks the
        // others. pb_menu is checkable and has the same parent, but stays out of the group because
        // it is not auto-exclusive.
        pvp->setAutoExclusive(true);
        horizontalLayout_2->addWidget(pvp);
    }
    // The group needs a checked button to start with; from then on a click moves the mark but
    // cannot clear it.
    pb_pvp_white->setChecked(true);
    verticalLayout_2->addLayout(horizontalLayout_2);
    verticalLayout_2->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    pb_store = new BtnStore(wgt_left);
    pb_store->setObjectName(QStringLiteral("pb_store"));
    pb_store->setFixedSize(74, 30);
    pb_store->setFocusPolicy(Qt::NoFocus);
    pb_store->setStyleSheet(kButtonStyle);
    QFont storeFont = pb_store->font();
    storeFont.setWeight(75);
    pb_store->setFont(storeFont);
    pb_store->setCheckable(false);
    verticalLayout_2->addLayout(Centred(pb_store, 0, 20));
    pb_menu = MakeButton(wgt_left, "pb_menu", 60, 30);
    pb_menu->setCheckable(true);
    verticalLayout_2->addLayout(Centred(pb_menu, 0, 20));
    pb_logout = MakeButton(wgt_left, "pb_logout", 60, 30);
    verticalLayout_2->addLayout(Centred(pb_logout, 0, 20));
    horizontalLayout->addWidget(wgt_left);

    wgt_right = new game_widget(centralWidget, this);
    wgt_right->setObjectName(QStringLiteral("wgt_right"));
    auto *verticalLayout_5 = new QVBoxLayout(wgt_right);
    verticalLayout_5->setSpacing(0);
    // These 3 pixels on each side are the room for the painted frame. FitGameView takes the same 6
    // off width and height, and PaintMainBackground steps 3 back from the view, so all three must
    // agree.
    verticalLayout_5->setContentsMargins(3, 3, 3, 3);
    horizontalLayout_38 = new QHBoxLayout();
    horizontalLayout_38->setSpacing(0);
    // Stands left of the view with no width, so the view sits at the left while the expanding
    // spacer after it takes the rest. ApplyGameScreenCenter widens it to push the view towards the
    // middle.
    spacer_center = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_38->addItem(spacer_center);
    auto *verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setSpacing(0);
    // Equal expanding spacers above and below centre the view in height. PaintMainBackground
    // depends on this, since it works out the top of the frame from the window's height alone.
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    wgt_game = new game_widget(wgt_right, this);
    wgt_game->setObjectName(QStringLiteral("wgt_game"));
    wgt_game->setMinimumSize(0, 0);
    wgt_game->setStyleSheet(QString());
    verticalLayout_3->addWidget(wgt_game);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_38->addLayout(verticalLayout_3);
    horizontalLayout_38->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_5->addLayout(horizontalLayout_38);
    horizontalLayout->addWidget(wgt_right);
    setCentralWidget(centralWidget);

    // The texts of the form; start-up replaces the title.
    setWindowTitle(QStringLiteral("Korvalithe - Umbrathorn"));
    lbl_hotkey->setText(QStringLiteral("Hotkey Set"));
    for (QPushButton *b : {pb_hotkey_prev, pb_hotkey_next, pb_hotkey_up, pb_hotkey_down, pb_pvp_white, pb_pvp_yellow,
                           pb_pvp_red, static_cast<QPushButton *>(pb_store), pb_menu, pb_logout})
        b->setText(QString());
}

// ---------------------------------------------------------------- game view

void MainWindow::CreateGameWidget()
{
    FitGameView();
    PaintMainBackground();
    PutButtonIcons();
    MakeCreatureMarks();

    // The default format of a plain legacy OpenGL widget, with the swap
    // interval of the settings.
    auto *probe = new QGLWidget(this);
    QGLFormat format = probe->format();
    // With an interval of 1 a buffer swap waits for the display's refresh, with 0 it does not;
    // without a game state it is 0.
    format.setSwapInterval(gameState && gameState->settings.vsync ? 1 : 0);

    m_windows->CreateMinimapWindow();
    // A further call keeps the existing view, and with it the swap interval it was made with.
    if (!gameView) {
        gameView = new GLGameWidget(format, this);
        auto *layout = new QHBoxLayout(wgt_game);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(gameView);
    }
    if (dlg_chat *chat = m_windows->chatWindow)
        chat->SetInputEnabled(0);
    delete probe;
}

// An invalid size, as QSize() is, leaves the icon size alone: the PvP buttons got theirs in
// SetupUi. A picture that is not found leaves the present icon in place.
void MainWindow::SetButtonIcon(QPushButton *button, int imageId, const QSize &size)
{
    if (size.isValid())
        button->setIconSize(size);
    if (const QImage *image = Image(imageId))
        button->setIcon(QIcon(QPixmap::fromImage(*image)));
}

void MainWindow::PutButtonIcons()
{
    SetButtonIcon(pb_hotkey_prev, 228, QSize(20, 12));
    SetButtonIcon(pb_hotkey_next, 229, QSize(20, 12));
    SetButtonIcon(pb_hotkey_up, 180, QSize(19, 17));
    SetButtonIcon(pb_hotkey_down, 181, QSize(19, 17));
    SetButtonIcon(pb_pvp_white, 378, QSize());
    SetButtonIcon(pb_pvp_yellow, 833, QSize());
    SetButtonIcon(pb_pvp_red, 835, QSize());
    SetButtonIcon(pb_menu, 226, QSize(60, 30));
    SetButtonIcon(pb_logout, 222, QSize(60, 30));
}

void MainWindow::MakeCreatureMarks()
{
    if (!gameState)
        return;
    gameState->highlightMark = CreateItem(4269, 1);
    gameState->attackMark = CreateItem(4270, 1);
    gameState->followMark = CreateItem(4271, 1);
}

// Takes the largest whole tile size at which all columns and rows fit. With a right part of 1036 x
// 873, the height allows 867 / 13 = 66, but 21 x 66 = 1386 is wider than 1030, so the width
// decides: 1030 / 21 = 49. The view becomes 1029 x 637 and the zoom 49 / 64, about 0.77.
void MainWindow::FitGameView()
{
    const int w = wgt_right->width();
    const int h = wgt_right->height();
    int size = (h - 6) / kViewRows;
    if (w - 6 < kViewColumns * size)
        size = (w - 6) / kViewColumns;
    // Hover and click arithmetic divides by the tile size.
    tileSize = std::max(size, 1);
    const QSize view(kViewColumns * tileSize, kViewRows * tileSize);
    // Equal limits leave the layout no choice of size, so the view always covers whole tiles.
    wgt_game->setMinimumSize(view);
    wgt_game->setMaximumSize(view);
    wgt_game->resize(view);
    zoom = tileSize / 64.0;
}

// Draws everything into a pixmap of the window's size and makes that the window's background
// brush. It has to be made anew whenever the window, the tile size or the view's position changes.
void MainWindow::PaintMainBackground()
{
    if (width() <= 0 || height() <= 0)
        return;
    QPixmap background(size());
    background.fill(QColor(36, 23, 23, 255));
    {
        // The enclosing block ends the painter before the brush takes the pixmap, so no painter is
        // still active on it.
        QPainter painter(&background);
        const int W = width();
        const int H = height();
        // A picture of no width would never advance x and the loop would not end; the other three
        // strips are guarded likewise.
        if (const QImage *top = Image(524); top && top->width() > 0)
            for (int x = 0; x <= W; x += top->width())
                painter.drawImage(x, 0, *top);
        if (const QImage *bottom = Image(370); bottom && bottom->width() > 0)
            for (int x = 0; x <= W; x += bottom->width())
                painter.drawImage(x, H - bottom->height(), *bottom);
        if (const QImage *left = Image(371); left && left->height() > 0)
            for (int y = 0; y <= H; y += left->height())
                painter.drawImage(0, y, *left);
        if (const QImage *right = Image(372); right && right->height() > 0)
            for (int y = 0; y <= H; y += right->height())
                painter.drawImage(W - right->width(), y, *right);
        // The corners are drawn after the strips so that they cover their ends.
        if (const QImage *c = Image(375))
            painter.drawImage(W - c->width(), H - c->height(), *c);
        if (const QImage *c = Image(373))
            painter.drawImage(W - c->width(), 0, *c);
        if (const QImage *c = Image(374))
            painter.drawImage(0, 0, *c);
        if (const QImage *c = Image(376))
            painter.drawImage(0, H - c->height(), *c);

        // The frame around the game view.
        const int w = kViewColumns * tileSize;
        const int h = kViewRows * tileSize;
        // wgt_game's x counts from wgt_right, hence the sum. With the view of 1029 x 637 in a
        // window 873 high and wgt_right at 83, X is 83 + 3 - 3 = 83 and Y is 236 / 2 - 3 = 115.
        const int X = wgt_right->x() + wgt_game->x() - 3;
        const int Y = (H - h) / 2 - 3;
        if (const QImage *edge = Image(529)) {
            // The edges are stretched to length, not tiled. With X 83 and w 1029 the frame ends at
            // 1118, and the top edge covers 89 to 1109, leaving both ends to the corner pictures
            // drawn below.
            painter.drawImage(QRect(X + 6, Y, w - 9, 3), *edge);
            painter.drawImage(QRect(X + 6, Y + h + 3, w - 9, 3), *edge);
        }
        if (const QImage *edge = Image(530)) {
            painter.drawImage(QRect(X, Y + 6, 3, h - 9), *edge);
            painter.drawImage(QRect(X + w + 3, Y + 6, 3, h - 9), *edge);
        }
        if (const QImage *c = Image(525))
            painter.drawImage(X + w - c->width() + 6, Y, *c);
        if (const QImage *c = Image(526))
            painter.drawImage(X, Y, *c);
        if (const QImage *c = Image(527))
            painter.drawImage(X + w - c->width() + 6, Y + h - c->height() + 6, *c);
        if (const QImage *c = Image(528))
            painter.drawImage(X, Y + h - c->height() + 6, *c);
    }
    QPalette palette = this->palette();
    // Qt fills the window with this brush before the children are drawn, so the window needs no
    // paint handler for it.
    palette.setBrush(QPalette::Window, QBrush(background));
    setPalette(palette);
}

// Rounds the bar down to whole rows and gives the rest to the spacer, so that what stands below
// does not move. At a height of 873, a is 638, the bar gets 12 rows or 600 pixels and the spacer
// 38.
void MainWindow::RelayoutHotkeyBar()
{
    const int a = height() - 235;
    const int m = a / kHotkeyRow * kHotkeyRow;
    spacer_hotkeys->changeSize(20, std::max(a - m, 0), QSizePolicy::Expanding, QSizePolicy::Fixed);
    sa_hotkeys->setMaximumHeight(std::max(m, 0));
    // changeSize does not tell the layout that its spacer has changed; without invalidating, the
    // old sizes could stay.
    verticalLayout->invalidate();
    verticalLayout_2->invalidate();
}

void MainWindow::ApplyGameScreenCenter(bool reshow)
{
    int b = 0;
    // Half the window less half the view less the left column. In a window 1920 wide with a view
    // of 1386 at x 83 this is 960 - 693 - 83 = 184. A view that nearly fills the window gives a
    // negative number, which becomes 0 and leaves it at the left.
    if (gameState && gameState->settings.gameScreenCenter)
        b = std::max(width() / 2 - wgt_game->width() / 2 - wgt_right->x(), 0);
    spacer_center->changeSize(b, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_38->invalidate();
    if (reshow) {
        // Showing the child again makes Qt run the waiting layouts above it at once, so the view
        // moves without a further event pass.
        wgt_game->hide();
        wgt_game->show();
    }
}

void MainWindow::ApplyFullScreenMode()
{
    if (!g_inGame || !gameState)
        return;
    if (gameState->settings.fullScreen) {
        // showFullScreen would drop the maximised bit, and leaving full
        // screen would give back the window's smaller normal place.
        setWindowState(windowState() | Qt::WindowFullScreen);
        // A window state set on a hidden window only takes effect when it is shown.
        show();
        activateWindow();
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        show();
    }
}

// SetupUi calls resize before wgt_game exists, but Qt holds the event of a window not yet shown
// back until it is shown, so the form is complete here.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    wgt_game->hide();
    wgt_game->show();
    FitGameView();
    PaintMainBackground();
    RelayoutHotkeyBar();
}

// ---------------------------------------------------------------- lifecycle

void MainWindow::ReleaseGameState()
{
    // The game state saves the options and hotkeys while this window still
    // points to it, then the pointer is forgotten.
    GameState *state = gameState;
    if (!state)
        return;
    delete state;
    gameState = nullptr;
    // Another state may have become the current one; then its registration stays.
    if (GameState::Current() == state)
        GameState::SetCurrent(nullptr);
}

// The floating windows close while the game state still exists. Clearing the running flag ends the
// main loop, and the close is never refused.
void MainWindow::closeEvent(QCloseEvent *event)
{
    m_windows->CloseAllWindows();
    ReleaseGameState();
    if (gameView) {
        delete gameView;
        // The null pointer makes a later DropCachedText do nothing.
        gameView = nullptr;
    }
    SetRunning(false);
    event->accept();
}

void MainWindow::GoOffline()
{
    if (!g_inGame)
        return;
    MinimapManager::Instance().RequestSave();
    m_windows->CloseAllWindows();
    // A question of the game left (the logout's, a locked item's) stays
    // unanswered: over the login window it would hold the keyboard. The
    // server's own box stays to be read, since it may tell why the session
    // ended; its answer has no world left to go to.
    if (g_messageBox && g_messageBox->isVisible()) {
        // disconnect returns true only if that connection existed, so removing it also tells
        // whether the box was waiting to answer the server.
        const bool fromServer =
            disconnect(g_messageBox, &dlg_messagebox::signal_close, this, &MainWindow::slot_messagebox_close);
        dlg_messagebox::Release();
        if (!fromServer)
            g_messageBox->hide();
    }
    hide();
    if (g_loginWindow) {
        g_loginWindow->show();
        // The keys go where the player reads next: the server's box when it
        // stays, else the character page, so Return plays again.
        if (g_messageBox && g_messageBox->isVisible()) {
            g_messageBox->raise();
            g_messageBox->activateWindow();
        } else {
            g_loginWindow->activateWindow();
        }
    }
    // The game state outlives the session here, so the saving that comes with its deletion does
    // not happen and both are written explicitly.
    if (gameState) {
        gameState->options.Write();
        gameState->hotkeys.Save();
    }
    g_inGame = false;
    SoundManager::Instance().Stop(2);
    SoundManager::Instance().Play(1);
    LeaveGameInput();
    RichPresence::Instance().SetDetails(QStringLiteral("Offline"));
}

void MainWindow::DropCachedText(uint32_t textId)
{
    // There is no view before CreateGameWidget or after closing, and then no cached text to drop.
    if (gameView)
        gameView->Texts().EraseText(textId);
}
