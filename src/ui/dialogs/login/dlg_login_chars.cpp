// The character page: fetching the characters of the chosen world, placing
// them on the three buttons, selection, scrolling, deletion and the way
// back to the account page.
#include "ui/dialogs/login/dlg_login.h"

#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/login/LoginWait.h"
#include "ui/dialogs/login/dlg_login_queue.h"
#include "ui/dialogs/login/dlg_new_char.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"
#include "world/Creature.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <algorithm>

namespace {

constexpr quint32 kTextConnectFailed = 3;
constexpr quint32 kTextDeleteTitle = 189;
constexpr quint32 kTextDeleteQuestion = 366;
// Both ids are looked up through ArrowIcon when the list is longer than three; with three or
// fewer, the arrows keep an empty icon.
constexpr int kLeftArrowImage = 1138;
constexpr int kRightArrowImage = 1139;
// Compared with the size of the session's list before the new-character window opens: a tenth
// character can still be added, an eleventh cannot.
constexpr std::size_t kMostCharacters = 10;

QIcon ArrowIcon(int id)
{
    // An id without an image gives an empty icon, so the arrow button then shows nothing instead
    // of dereferencing null.
    const QImage *image = Skin::Image(id);
    return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

} // namespace

// Connects, waits under the box until the list is in, then fills the buttons.
// characterListReceived steers it: 0 at the start, 1 once connected, 3 after the request is sent
// on seeing 2, and 4 or 5 ends the wait.
void dlg_login::RequestCharacterList()
{
    GameState *state = GameState::Current();
    // processEvents and the wait below deliver clicks, which could start a second fetch while this
    // one is still on the stack; this test turns it away.
    if (!state || dlg_wait_connection::IsStepRunning() || dlg_login_queue::IsQueueRunning())
        return;
    PlayerSession &session = PlayerSession::Instance();
    session.characterListReceived = 0;
    // A fetch that brings no list leaves the shown characters as they were,
    // the checked one still the one to play.
    const int shownSlot = wgt_chars->selectedSlot;
    // With -1 the delete slots return early, so nothing can act on the old selection while the
    // fetch runs. The paths that bring no list put shownSlot back.
    wgt_chars->selectedSlot = -1;

    GameConnection &connection = GameConnection::Instance();
    dlg_wait_connection box(this);
    box.show();
    box.activateWindow();
    // Gives the box a chance to appear before ConnectToServer takes over the thread.
    QApplication::processEvents();
    if (!connection.ConnectToServer(CancelCallback(box))) {
        box.hide();
        // A cancelled connect shows no error. A failed one reports on the world list while that is
        // open, otherwise on the page itself.
        if (box.IsCancelled())
            connection.Disconnect();
        else if (m_servers)
            m_servers->SetErrorText(state->GetText(kTextConnectFailed));
        else
            ShowSelectionError(state->GetText(kTextConnectFailed));
        session.characterListReceived = 5;
        wgt_chars->selectedSlot = shownSlot;
        return;
    }

    session.characterListReceived = 1;
    const LoginWait::Exit exit = LoginWait::Run(box, true, LoginWait::kKeepAliveMs, [&session, &connection] {
        const quint8 linkState = session.characterListReceived;
        if (linkState == 4 || linkState == 5)
            return true;
        // Moving to 3 before sending makes the request go out once, although the wait calls this
        // function again and again.
        if (linkState == 2) {
            session.characterListReceived = 3;
            connection.SendCharacterListRequest();
        }
        return false;
    });
    box.hide();
    switch (exit) {
    case LoginWait::Exit::Done:
        // The characters are already in the session, so the link can go before the buttons are
        // filled.
        connection.Disconnect();
        FillCharacterButtons();
        break;
    case LoginWait::Exit::Error: {
        // Without the world list (a reload after a deletion) the page shows it.
        const QString text = state->GetText(connection.GetErrorCode());
        if (m_servers)
            m_servers->SetErrorText(text);
        else
            ShowSelectionError(text);
        connection.Disconnect();
        wgt_chars->selectedSlot = shownSlot;
        break;
    }
    case LoginWait::Exit::Cancelled:
        lbl_alert_info->clear();
        if (m_servers)
            m_servers->SetErrorText(QString());
        connection.Disconnect();
        wgt_chars->selectedSlot = shownSlot;
        break;
    }
}

// Rebuilds the panel from the session's list alone, so it serves a fresh fetch as well as a
// carousel step. It drops the old selection and ends with the first character selected, if there
// is one.
void dlg_login::FillCharacterButtons()
{
    PlayerSession &session = PlayerSession::Instance();
    wgt_chars->selectedSlot = -1;
    pb_char_left->setIcon(QIcon());
    pb_char_right->setIcon(QIcon());
    m_shownWorldId = session.selectedWorldId;
    // A button takes "&" for the mark of a shortcut letter; the world's name
    // is shown as the server gave it.
    if (const auto world = session.FindServer(session.selectedWorldId))
        pb_server->setText(QString(world->name).replace(QLatin1Char('&'), QLatin1String("&&")));

    const int n = int(std::min<std::size_t>(session.characters.size(), 255));
    // A deletion may have shortened the list under the carousel.
    session.carouselFirst = std::clamp(session.carouselFirst, 0, std::max(0, n - 3));
    const int f = session.carouselFirst;

    auto bind = [&session](gBtnChar *button, int index) {
        button->SetCharacter(index);
        // An entry may be null; its button is then bound and shown without a name.
        const auto &character = session.characters[std::size_t(index)];
        button->setText(character ? character->name : QString());
        button->show();
        button->setEnabled(true);
    };
    auto empty = [](gBtnChar *button) {
        button->SetCharacter(-1);
        button->setText(QString());
        button->hide();
        button->setEnabled(false);
    };
    // One character sits in the middle and two sit on the outer buttons. SelectFirstCharacter and
    // SelectedListIndex rely on this placement and must change with it.
    switch (n) {
    case 0:
        empty(pb_char1);
        empty(pb_char2);
        // An empty list still shows the middle button, enabled but with index -1, so
        // SelectCharacter refuses it.
        pb_char2->show();
        pb_char2->setEnabled(true);
        empty(pb_char3);
        break;
    case 1:
        empty(pb_char1);
        bind(pb_char2, 0);
        empty(pb_char3);
        break;
    case 2:
        bind(pb_char1, 0);
        empty(pb_char2);
        bind(pb_char3, 1);
        break;
    default:
        bind(pb_char1, f);
        bind(pb_char2, f + 1);
        bind(pb_char3, f + 2);
        if (n > 3) {
            if (f > 0)
                pb_char_left->setIcon(ArrowIcon(kLeftArrowImage));
            if (f + 3 < n)
                pb_char_right->setIcon(ArrowIcon(kRightArrowImage));
        }
        break;
    }

    for (gBtnChar *button : {pb_char1, pb_char2, pb_char3})
        button->setChecked(false);
    wgt_btns->show();
    wgt_play->show();
    wgt_chars->shownCount = n;
    if (n > 0)
        SelectFirstCharacter();
    CloseServerList();
    update();
}

// A lone character is on button 2; any longer list starts on button 1.
void dlg_login::SelectFirstCharacter() { SelectCharacter(wgt_chars->shownCount == 1 ? 2 : 1); }

gBtnChar *dlg_login::CharacterButton(int slot) const
{
    switch (slot) {
    case 1:
        return pb_char1;
    case 2:
        return pb_char2;
    case 3:
        return pb_char3;
    default:
        return nullptr;
    }
}

void dlg_login::SelectCharacter(int slot)
{
    gBtnChar *button = CharacterButton(slot);
    // The empty button of an empty list shows but holds nobody to play.
    if (!button || button->isHidden() || button->GetIndex() == -1) {
        if (button)
            button->setChecked(false);
        return;
    }
    if (const auto &preview = button->GetPreview())
        preview->SetAnimation('A', 3);
    // Sets all three, so exactly one stays checked, even when the selected button is clicked
    // again. setChecked doesn't emit clicked, so this can't call itself.
    for (int k = 1; k <= 3; ++k)
        CharacterButton(k)->setChecked(k == slot);
    // The name is read back from the button, so FillCharacterButtons has to put the plain name
    // there, without doubling "&" as it does for the world.
    PlayerSession::Instance().selectedCharacter = button->text();
    wgt_chars->selectedSlot = slot;
    wgt_chars->RestartSelectionTimer();
    wgt_chars->update();
}

void dlg_login::on_pb_char1_clicked() { SelectCharacter(1); }

void dlg_login::on_pb_char2_clicked() { SelectCharacter(2); }

void dlg_login::on_pb_char3_clicked() { SelectCharacter(3); }

// Scrolls by one character. The refill selects button 1 again, so the selection doesn't follow the
// character that was chosen before.
void dlg_login::on_pb_char_left_clicked()
{
    PlayerSession &session = PlayerSession::Instance();
    if (session.characters.size() > 3 && session.carouselFirst > 0) {
        --session.carouselFirst;
        FillCharacterButtons();
    }
}

void dlg_login::on_pb_char_right_clicked()
{
    PlayerSession &session = PlayerSession::Instance();
    const int n = int(session.characters.size());
    // With five characters the start stops at 2, since 2 + 3 is no longer below 5.
    if (n > 3 && session.carouselFirst + 3 < n) {
        ++session.carouselFirst;
        FillCharacterButtons();
    }
}

// Turns the selected button into an index in the session's list. Callers must first check that
// selectedSlot isn't -1: with one character shown, the result is 0 whatever the slot.
int dlg_login::SelectedListIndex() const
{
    const int k = wgt_chars->selectedSlot;
    const int c = wgt_chars->shownCount;
    // Position among the filled buttons, from 1. Two characters with button 3 give 2, so index 1;
    // one character on button 2 gives 1, so index 0; five characters scrolled to 2 with button 3
    // give 2 + 3 - 1 = 4.
    const int d = (k == 3 && c == 2) ? 2 : (c == 1 ? 1 : k);
    const int f = c > 3 ? PlayerSession::Instance().carouselFirst : 0;
    return f + d - 1;
}

// The buttons hold indexes into the session's list, so they're released before that list is
// replaced or cleared. Names and visibility stay as they are.
void dlg_login::UnbindCharacterButtons()
{
    for (gBtnChar *button : {pb_char1, pb_char2, pb_char3}) {
        button->SetCharacter(-1);
        button->setChecked(false);
    }
}

void dlg_login::on_pb_add_char_clicked()
{
    if (PlayerSession::Instance().characters.size() >= kMostCharacters)
        return;
    // Made on first use and kept; later clicks reset and show the same window.
    if (!m_newChar)
        m_newChar = new dlg_new_char(this);
    m_newChar->ResetAndShow();
}

// Only asks the question; the deletion itself runs in slot_messagebox_logout when the answer
// comes.
void dlg_login::on_pb_del_char_clicked()
{
    const GameState *state = GameState::Current();
    if (!state || !g_messageBox || wgt_chars->selectedSlot == -1)
        return;
    dlg_messagebox::Ask(this, &dlg_login::slot_messagebox_logout, state->GetText(kTextDeleteTitle),
                        state->GetText(kTextDeleteQuestion), int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO),
                        int(MESSAGEBOX_BUTTON::NO));
}

void dlg_login::slot_messagebox_logout(MESSAGEBOX_BUTTON type)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    dlg_messagebox::Release();
    // The selection is checked again because it may have changed since the question was asked.
    if (type != MESSAGEBOX_BUTTON::YES || wgt_chars->selectedSlot == -1)
        return;
    // Must come before selectedSlot is reset, as the index is worked out from it.
    const int index = SelectedListIndex();
    wgt_chars->selectedSlot = -1;
    UnbindCharacterButtons();

    GameConnection &connection = GameConnection::Instance();
    const bool deleted = index >= 0 && connection.DeleteCharacter(std::size_t(index));
    // Taken now because the reload uses the same connection and may replace its error code.
    const QString failure = deleted ? QString() : state->GetText(connection.GetErrorCode());
    QThread::msleep(kReloadPauseMs);
    // Runs after a failed deletion too, since the buttons were unbound above and need binding
    // again. If this fetch fails, nothing is selected.
    RequestCharacterList();
    // Shown last, so the reason for the failed deletion replaces any message from the reload.
    if (!deleted)
        ShowSelectionError(failure);
}

void dlg_login::on_pb_disconnect_clicked()
{
    // Comes before ClearLoginLists, so no button still points at a character when the list goes.
    UnbindCharacterButtons();
    wgt_chars->selectedSlot = -1;
    PlayerSession &session = PlayerSession::Instance();
    session.ClearLoginLists();
    session.ClearPassword();
    stackedWidget->setCurrentIndex(0);
    // The next login starts as the first: no buttons until characters show.
    wgt_btns->hide();
    wgt_play->hide();
    le_username->setFocus(Qt::OtherFocusReason);
    update();
}
