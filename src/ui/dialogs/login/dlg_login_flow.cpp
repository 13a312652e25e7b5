// The road from the login button to the game: the login step, the hand-over
// to the world list, the play step with the login queue and the loading,
// and the entry into the game.
#include "ui/dialogs/login/dlg_login.h"

#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/SoundManager.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/login/LoginWait.h"
#include "ui/dialogs/login/dlg_login_queue.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/gLineEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <algorithm>

namespace {

constexpr qint64 kLoadingKeepAliveMs = 1000;
constexpr qint64 kQueueRefreshMs = 1000;
constexpr quint32 kTextConnectFailed = 3;
constexpr quint32 kTextNoCharacters = 2518;
constexpr quint32 kTextNoneSelected = 5142;

bool StepRunning() { return dlg_wait_connection::IsStepRunning() || dlg_login_queue::IsQueueRunning(); }

} // namespace

using LoginWait::Exit;

bool dlg_login::WaitForPings(dlg_wait_connection &box, qint64 start)
{
    GameConnection &connection = GameConnection::Instance();
    LoginWait::BoxPace pace(box, box.isVisible(), start);
    while (!connection.CollectServerPings()) {
        if (box.IsCancelled()) {
            connection.DropServerPings();
            return false;
        }
        pace.Pass(Clock::SteadyMs());
    }
    return true;
}

std::function<bool()> dlg_login::CancelCallback(dlg_wait_connection &box)
{
    return [&box] {
        box.Advance(50);
        QApplication::processEvents();
        return !box.IsCancelled();
    };
}

void dlg_login::on_pb_login_clicked()
{
    GameState *state = GameState::Current();
    if (!state || StepRunning())
        return;
    lbl_alert_info->clear();
    PlayerSession &session = PlayerSession::Instance();
    session.loginState = 0;
    session.account = le_username->text();
    session.SetPassword(le_password->text());

    GameConnection &connection = GameConnection::Instance();
    if (!connection.Login()) {
        ShowLoginError(state->GetText(kTextConnectFailed));
        le_password->clear();
        le_password->setFocus(Qt::OtherFocusReason);
        session.ClearPassword();
        return;
    }

    dlg_wait_connection box(this);
    const qint64 start = Clock::SteadyMs();
    const Exit exit = LoginWait::Run(box, false, LoginWait::kKeepAliveMs,
                               [&session] { return session.loginState == 1 || session.loginState == 2; });
    const bool listed = exit == Exit::Done && session.loginState == 1;
    if (listed)
        connection.Disconnect();
    // The worlds' pings are still under way; the box stays up for them.
    const bool measured = listed && WaitForPings(box, start);
    box.hide();
    if (measured) {
        stackedWidget->setCurrentIndex(1);
        OpenServerList();
        m_servers->SetErrorText(QString());
        state->options.user = cbx_remeber->isChecked() ? le_username->text() : QString();
        le_password->clear();
        return;
    }
    le_password->clear();
    le_password->setFocus(Qt::OtherFocusReason);
    if (exit == Exit::Error) {
        ShowLoginError(state->GetText(connection.GetErrorCode()));
        connection.Disconnect();
        session.ClearPassword();
        return;
    }
    lbl_alert_info->clear();
    connection.Disconnect();
    // The device-code window sends the account again; every other end of
    // the wait is back on the account page.
    if (session.loginState != 2)
        session.ClearPassword();
}

void dlg_login::OpenServerList()
{
    if (!m_servers) {
        m_servers = new dlg_servers(this);
        connect(m_servers, &dlg_servers::signal_accepted, this, &dlg_login::slot_server_accepted);
        connect(m_servers, &dlg_servers::signal_rejected, this, &dlg_login::slot_server_rejected);
        // Leaving the list before any characters were shown would strand
        // the player on an empty page: it goes back to the account page.
        // Once characters show, the page keeps them, and play goes to their
        // world rather than to one whose list never came.
        connect(m_servers, &QDialog::rejected, this, [this] {
            if (stackedWidget->currentIndex() != 1)
                return;
            if (wgt_btns->isHidden())
                slot_server_rejected();
            else
                PlayerSession::Instance().selectedWorldId = m_shownWorldId;
        });
    } else {
        // A list kept hidden may be from an earlier login.
        m_servers->FillTable();
    }
    m_servers->SetPremiumDays(PlayerSession::Instance().privilege);
    m_servers->show();
    m_servers->activateWindow();
    m_servers->FocusTable();
}

void dlg_login::CloseServerList()
{
    if (!m_servers)
        return;
    // Often reached from inside one of the list's own signals.
    m_servers->hide();
    m_servers->deleteLater();
    m_servers = nullptr;
}

void dlg_login::slot_server_rejected()
{
    CloseServerList();
    if (const GameState *state = GameState::Current())
        pb_server->setText(state->GetText(109));
    stackedWidget->setCurrentIndex(0);
    wgt_btns->hide();
    wgt_play->hide();
    // Back on the account page the next login may be another account's:
    // a world refusing its greeting must not show this one's characters.
    UnbindCharacterButtons();
    wgt_chars->selectedSlot = -1;
    PlayerSession::Instance().ClearLoginLists();
    PlayerSession::Instance().ClearPassword();
    le_password->setFocus(Qt::OtherFocusReason);
    update();
}

void dlg_login::on_pb_server_clicked()
{
    if (StepRunning())
        return;
    OpenServerList();
}

void dlg_login::slot_server_accepted() { RequestCharacterList(); }

void dlg_login::on_pb_play_game_clicked()
{
    if (!GameState::Current() || StepRunning())
        return;
    // A queued entry tries again with a whole new play step.
    while (PlayOnce()) {
    }
}

bool dlg_login::PlayOnce()
{
    GameState *state = GameState::Current();
    if (!state)
        return false;
    state->ClearCreatures();
    PlayerSession &session = PlayerSession::Instance();
    if (wgt_chars->selectedSlot == -1) {
        ShowSelectionError(state->GetText(session.characters.empty() ? kTextNoCharacters : kTextNoneSelected));
        return false;
    }
    lbl_info_erro2->clear();
    session.worldEntryValue = 0;
    session.worldEntryValue2 = 0;

    GameConnection &connection = GameConnection::Instance();
    {
        dlg_wait_connection box(this);
        box.show();
        box.activateWindow();
        QApplication::processEvents();
        if (!connection.EnterWorld(CancelCallback(box))) {
            box.hide();
            if (!box.IsCancelled())
                ShowSelectionError(state->GetText(kTextConnectFailed));
            connection.Disconnect();
            return false;
        }
        state->AddCondition(0, 0);

        auto failed = [&](Exit exit) {
            box.hide();
            if (exit == Exit::Error)
                ShowSelectionError(state->GetText(connection.GetErrorCode()));
            else
                lbl_info_erro2->clear();
            connection.Disconnect();
        };
        Exit exit = LoginWait::Run(box, true, LoginWait::kKeepAliveMs, [&session] { return session.worldEntryValue != 0; });
        if (exit != Exit::Done) {
            failed(exit);
            return false;
        }
        box.hide();
        if (session.worldEntryValue != 2) {
            exit = LoginWait::Run(box, false, kLoadingKeepAliveMs, [&session] { return session.worldEntryValue == 3; });
            if (exit != Exit::Done) {
                failed(exit);
                return false;
            }
            EnterGame();
            return false;
        }
        connection.Disconnect();
    }

    // In the queue: no connection is held while the box counts down.
    dlg_login_queue queue;
    queue.SetCancelled(false);
    queue.show();
    const qint64 deadline = Clock::SteadyMs() + kQueueWaitMs;
    qint64 nextUpdate = 0;
    while (!queue.IsCancelled()) {
        const qint64 now = Clock::SteadyMs();
        if (now >= nextUpdate) {
            queue.SetQueueInfo(int(session.worldEntryValue2), int(std::max<qint64>(0, deadline - now)));
            nextUpdate = now + kQueueRefreshMs;
        }
        if (now >= deadline) {
            queue.hide();
            return true;
        }
        QApplication::processEvents();
        QThread::msleep(10);
    }
    lbl_info_erro2->clear();
    queue.hide();
    connection.Disconnect();
    return false;
}

void dlg_login::EnterGame()
{
    GameState *state = GameState::Current();
    GameWindowHost *host = GameWindowHost::Current();
    if (!state || !host)
        return;
    SoundManager::Instance().Stop(1);
    state->OnEnterGame();
    hide();
    host->ReleaseAllKeys();
    g_inGame = true;
    host->EnableGameInput();
    ChatModel::Instance().ResetChannels();
    QWidget *main = host->MainWidget();
    if (state->settings.fullScreen)
        main->setWindowState(main->windowState() | Qt::WindowMaximized);
    main->show();
    host->ApplyFullScreenMode();
    main->activateWindow();
    host->RestorePersistentWindows();
    hide();
    SoundManager::Instance().Play(2);
}
