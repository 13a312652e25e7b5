// The left column of the main window: the hotkey bar (fifty buttons in a
// scroll area, scrolled a button at a time, with the hotkey set shown above
// and paged by its two buttons), the PvP mode buttons, the store, the option
// menu and the logout question, and the answers of the shared message box.
#include "ui/main/MainWindow.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "settings/HotkeySets.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/BtnStore.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Archive images of the PvP buttons: [button][chosen].
constexpr int kPvpImages[3][2] = {{377, 378}, {833, 834}, {835, 836}};
constexpr int kMenuReleased = 226;
constexpr int kMenuPressed = 227;
constexpr int kLogoutReleased = 222;
constexpr int kLogoutPressed = 223;
constexpr int kLogoutTitleText = 189;
constexpr int kLogoutQuestionText = 190;
// The buttons are bit flags, joined here to offer both.
constexpr int kYesNo = int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO);

const QString kHotkeyButtonStyle = QStringLiteral(
    "QPushButton {\nborder: none;\noutline: none;\nmargin: 0px;\npadding: 0px;\ncolor: rgb(255, 255, 255);\n}");

} // namespace

// Meant to run once, as another run would add a second row of buttons. Each button joins
// hotkeyButtons in the order of its index, and UpdateHotkeyButton relies on the two being equal.
void MainWindow::BuildHotkeyBar()
{
    QFont font(QStringLiteral("Microsoft Sans Serif"), 8);
    font.setBold(true);
    font.setWeight(75);
    for (int i = 0; i < HotkeySet::kHotkeys; ++i) {
        // Names count from 0 and are padded to three digits, while the caption counts from 1:
        // index 7 is pb_hotkey_007 and shows 8.
        const QString name = QStringLiteral("pb_hotkey_%1").arg(i, 3, 10, QLatin1Char('0'));
        auto *row = new QHBoxLayout();
        row->setObjectName(QStringLiteral("horizontalLayout_1"));
        row->setSpacing(0);
        // The scroll area's contents widget is the parent and deletes the button; hotkeyButtons
        // holds plain pointers that own nothing.
        auto *button = new HotkeyButton(scrollAreaWidgetContents);
        button->setObjectName(name);
        button->setFixedSize(48, 48);
        button->setFont(font);
        // A click on the bar leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(kHotkeyButtonStyle);
        button->setIconSize(QSize(51, 51));
        button->index = i;
        button->setText(QString::number(i + 1));
        // An equal stretch on either side keeps the button centred in its row.
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addWidget(button);
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_4->addLayout(row);
        hotkeyButtons.push_back(button);
    }
    // Qt no longer clears the background before painting, so the paint code has to cover the whole
    // area.
    sa_hotkeys->setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainWindow::ConnectButtons()
{
    connect(pb_hotkey_up, &QPushButton::clicked, this, &MainWindow::on_pb_hotkey_up_clicked);
    connect(pb_hotkey_down, &QPushButton::clicked, this, &MainWindow::on_pb_hotkey_down_clicked);
    connect(pb_hotkey_prev, &QPushButton::clicked, this, &MainWindow::on_pb_hotkey_prev_clicked);
    connect(pb_hotkey_next, &QPushButton::clicked, this, &MainWindow::on_pb_hotkey_next_clicked);
    // The menu button uses three signals. Qt emits released before clicked, so the normal icon is
    // back before the option menu is shown or hidden.
    connect(pb_menu, &QPushButton::pressed, this, &MainWindow::on_pb_menu_pressed);
    connect(pb_menu, &QPushButton::released, this, &MainWindow::on_pb_menu_released);
    connect(pb_menu, &QPushButton::clicked, this, &MainWindow::on_pb_menu_clicked);
    // Logout has no clicked connection: its question is asked from the release.
    connect(pb_logout, &QPushButton::pressed, this, &MainWindow::on_pb_logout_pressed);
    connect(pb_logout, &QPushButton::released, this, &MainWindow::on_pb_logout_released);
    connect(pb_store, &QPushButton::clicked, this, &MainWindow::on_pb_store_clicked);
    connect(pb_pvp_white, &QPushButton::clicked, this, &MainWindow::on_pb_pvp_white_clicked);
    connect(pb_pvp_yellow, &QPushButton::clicked, this, &MainWindow::on_pb_pvp_yellow_clicked);
    connect(pb_pvp_red, &QPushButton::clicked, this, &MainWindow::on_pb_pvp_red_clicked);
}

// Only schedules the painting, so several calls in a row are merged into one repaint.
void MainWindow::UpdateHotkeyBar()
{
    sa_hotkeys->update();
    scrollAreaWidgetContents->update();
}

// An index beyond the bar is ignored.
void MainWindow::UpdateHotkeyButton(uint8_t index)
{
    if (index < hotkeyButtons.size())
        hotkeyButtons[index]->update();
}

// Compares addresses, so any object may be passed, null included. Only the button itself matches,
// not a child of it.
HotkeyButton *MainWindow::IsHotkeyButton(QObject *obj) const
{
    if (!obj)
        return nullptr;
    const auto it = std::find(hotkeyButtons.begin(), hotkeyButtons.end(), obj);
    return it != hotkeyButtons.end() ? *it : nullptr;
}

// ---------------------------------------------------------------- hotkey bar

void MainWindow::ScrollHotkeyBar(int pixels)
{
    // The scroll bar keeps the value inside its range.
    QScrollBar *bar = sa_hotkeys->verticalScrollBar();
    // Positive pixels move the view down and negative ones up; at either end a further click
    // changes nothing.
    bar->setValue(bar->value() + pixels);
}

void MainWindow::on_pb_hotkey_up_clicked() { ScrollHotkeyBar(-kHotkeyRow); }

void MainWindow::on_pb_hotkey_down_clicked() { ScrollHotkeyBar(kHotkeyRow); }

// Switches the bar to another set and lets go of what was held under the old one. Asking for a set
// past the end picks the last one again, yet the keys are still released and the armed spells
// dropped.
void MainWindow::ChooseHotkeySet(int set)
{
    if (!gameState)
        return;
    // No wrap-around at either end.
    const int n = std::clamp(set, 0, HotkeySets::kSets - 1);
    // Sets are shown as they are numbered, from 0, so the first reads Set 0.
    lbl_hotkey->setText(QStringLiteral("Set %1").arg(n));
    // Done while the old set is still current. The armed spells are cleared after it, so nothing
    // it might leave armed carries over.
    ReleaseAllKeys();
    // A spell armed from the old set is dropped uncast, by key as by button.
    smartCastKeys.clear();
    // From here on a mouse button pressed under another set no longer matches, and
    // RepeatHeldMouseButtons drops its hotkey.
    gameState->hotkeys.current = uint8_t(n);
    // A tooltip over the bar told of the old set's hotkey there.
    if (TooltipShown() && IsHotkeyButton(QApplication::widgetAt(QCursor::pos())))
        HideTooltip();
    UpdateHotkeyBar();
}

void MainWindow::on_pb_hotkey_next_clicked()
{
    if (gameState)
        ChooseHotkeySet(gameState->hotkeys.current + 1);
}

void MainWindow::on_pb_hotkey_prev_clicked()
{
    // The subtraction is done in int, so set 0 gives -1 and not 255, and the clamp brings it back
    // to 0.
    if (gameState)
        ChooseHotkeySet(gameState->hotkeys.current - 1);
}

// ---------------------------------------------------------------- PvP mode

void MainWindow::ShowPvpIcons(uint8_t mode)
{
    // Touches the icons only, neither the checked state nor the server. Mode 1 gives white 377,
    // yellow 834 and red 835.
    QPushButton *buttons[3] = {pb_pvp_white, pb_pvp_yellow, pb_pvp_red};
    for (int i = 0; i < 3; ++i)
        SetButtonIcon(buttons[i], kPvpImages[i][i == mode ? 1 : 0], QSize());
}

// Shows a mode without sending it. Checking a button from code does not emit clicked, so the slots
// below do not run and no message goes out. A mode above 2 leaves the buttons unchanged.
void MainWindow::SetPvpMode(uint8_t mode)
{
    if (mode > 2)
        return;
    ShowPvpIcons(mode);
    QPushButton *buttons[3] = {pb_pvp_white, pb_pvp_yellow, pb_pvp_red};
    // Auto-exclusive: checking one unchecks the other two.
    buttons[mode]->setChecked(true);
}

// The click has already checked the button, so this slot and the next two only change the icons
// and tell the server.
void MainWindow::on_pb_pvp_white_clicked()
{
    ShowPvpIcons(0);
    GameConnection::Instance().SendSetPvpMode(0);
}

void MainWindow::on_pb_pvp_yellow_clicked()
{
    ShowPvpIcons(1);
    GameConnection::Instance().SendSetPvpMode(1);
}

void MainWindow::on_pb_pvp_red_clicked()
{
    ShowPvpIcons(2);
    GameConnection::Instance().SendSetPvpMode(2);
}

// ---------------------------------------------------------------- menu, store, logout

void MainWindow::on_pb_menu_pressed() { SetButtonIcon(pb_menu, kMenuPressed, QSize()); }

void MainWindow::on_pb_menu_released() { SetButtonIcon(pb_menu, kMenuReleased, QSize()); }

// Qt flips a checkable button before it emits clicked, so this reads the new state: checked shows
// the menu, unchecked hides it.
void MainWindow::on_pb_menu_clicked() { m_windows->ShowOptionMenu(pb_menu->isChecked()); }

// Does the same as shortcut action 18.
void MainWindow::on_pb_store_clicked()
{
    if (m_windows->storeWindow)
        m_windows->ShowStore(false, true);
    else
        GameConnection::Instance().SendOutfitWindowRequest();  // its contents open the store
}

void MainWindow::on_pb_logout_pressed() { SetButtonIcon(pb_logout, kLogoutPressed, QSize()); }

void MainWindow::on_pb_logout_released()
{
    // The icon is restored first, since AskLogout may leave the game screen at once.
    SetButtonIcon(pb_logout, kLogoutReleased, QSize());
    AskLogout();
}

// Reached from the logout button and from shortcut action 41. Without a connection there is no
// server to ask, so it goes offline with no question.
void MainWindow::AskLogout()
{
    if (!GameConnection::Instance().IsConnected()) {
        GoOffline();
        return;
    }
    if (!g_messageBox || !gameState)
        return;
    // Returns no answer here; the choice arrives later in slot_messagebox_logout.
    dlg_messagebox::Ask(this, &MainWindow::slot_messagebox_logout, gameState->GetText(kLogoutTitleText),
                        gameState->GetText(kLogoutQuestionText), kYesNo, 0);
}

// Either answer releases the shared message box, and No does nothing more.
void MainWindow::slot_messagebox_logout(MESSAGEBOX_BUTTON type)
{
    dlg_messagebox::Release();
    // The server's logout result brings the player back to the login window.
    if (type == MESSAGEBOX_BUTTON::YES)
        GameConnection::Instance().SendLogout();
}

// Sends the answer of the shared box to slot_messagebox_close, which reports it to the server,
// unlike the logout question, which has its own slot.
void MainWindow::ConnectMessageBoxClose() { dlg_messagebox::AnswerTo(this, &MainWindow::slot_messagebox_close); }

void MainWindow::slot_messagebox_close(MESSAGEBOX_BUTTON type)
{
    dlg_messagebox::Release();
    // The server is told which button closed the box, as the number of its flag.
    GameConnection::Instance().SendMessageBoxClosed(uint16_t(type));
}
