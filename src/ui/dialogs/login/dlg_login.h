#pragma once
// The login window: the first window of the client and the one it comes
// back to after a game. Page 0 asks for the account and the password, page
// 1 shows the characters of the chosen world on three character buttons
// with the world, add, delete, exit and play buttons. Start-up makes the one
// instance without a parent; it lives until exit, hidden while in the game.
//
// Every step that talks to a server (login, character list, deletion, play)
// runs inside the slot that started it, pumping the network queue itself
// under a wait box; no other step can start meanwhile. The password is kept
// only in the player session for the requests that need it again; the
// window never stores it and empties its field after every login.
// Main thread only.

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <QtGlobal>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class StrokeLabel;
class dlg_device_code;
class dlg_new_char;
class dlg_servers;
class dlg_wait_connection;
class gBtnChar;
class gLineEdit;
enum class MESSAGEBOX_BUTTON : int;

// The character panel of page 1: draws the turning selection circle under
// the selected character button.
class selCharWidget : public QWidget
{
    Q_OBJECT

public:
    explicit selCharWidget(QWidget *parent = nullptr);
    ~selCharWidget() override;

    // Where the circle sits for that slot and shown count.
    static QPoint CirclePosition(int slot, int shownCount);
    void RestartSelectionTimer() { selectionTimer.start(); }

    int selectedSlot = -1;  // -1 none, 1..3 pb_char1..pb_char3
    int shownCount = 0;     // characters at the last fill

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QElapsedTimer selectionTimer;
    QImage circle;
};

class dlg_login : public QMainWindow
{
    Q_OBJECT

public:
    explicit dlg_login(QWidget *parent = nullptr);
    ~dlg_login() override;

    // The main loop's repaint of the character previews, at most about 70
    // times a second while no character is in the world.
    void AnimateCharacterPreviews();
    // The password field when an account is remembered, else the account field.
    void FocusFirstField();
    // The world was entered (session start and world entered received):
    // the login window gives way to the main window.
    void EnterGame();
    void ShowLoginError(const QString &text);
    void ShowSelectionError(const QString &text);
    // Checked and image 512 while the music is off, image 511 while it plays.
    void SetSoundButton(bool musicOff);

    // Fetches the characters of the selected world and shows them.
    void RequestCharacterList();
    // Places the character list on the three buttons and the arrows.
    void FillCharacterButtons();
    void SelectFirstCharacter();

    // Puts the text of that id on the device-code window's error line.
    void SetDeviceCodeMessage(quint32 textId);
    // true makes the device-code window once and shows it; false forgets it
    // at once and deletes it later (it may be inside one of its own slots).
    void ShowDeviceCode(bool show);

    gLineEdit *AccountField() const { return le_username; }
    gLineEdit *PasswordField() const { return le_password; }
    dlg_device_code *DeviceCodeWindow() const { return m_deviceCode; }
    dlg_new_char *NewCharacterWindow() const { return m_newChar; }
    dlg_servers *ServerList() const { return m_servers; }
    selCharWidget *CharacterPanel() const { return wgt_chars; }
    int CurrentPage() const;
    QString LoginErrorText() const;
    QString SelectionErrorText() const;
    quint64 GetAnimationPasses() const { return m_animationPasses; }

    // The milliseconds the deletion pauses before the list is fetched again.
    static constexpr int kReloadPauseMs = 1000;
    static constexpr int kMessageMs = 3000;
    static constexpr qint64 kQueueWaitMs = 60000;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private slots:
    void on_pb_login_clicked();
    void on_pb_server_clicked();
    void on_pb_add_char_clicked();
    void on_pb_del_char_clicked();
    void on_pb_play_game_clicked();
    void on_pb_disconnect_clicked();
    void on_pb_char1_clicked();
    void on_pb_char2_clicked();
    void on_pb_char3_clicked();
    void slot_messagebox_logout(MESSAGEBOX_BUTTON type);
    void on_pb_register_clicked();
    void on_cbx_remeber_clicked(bool checked);
    void on_pb_sound_clicked();
    void slot_server_accepted();
    void slot_server_rejected();
    void slot_timer_timeout();
    void on_pb_options_clicked();
    void on_pb_char_left_clicked();
    void on_pb_char_right_clicked();

private:
    void SetupForm();
    void SetupLoginPage();
    void SetupSelectionPage();
    void ApplyTexts();
    void OpenServerList();
    void CloseServerList();
    void SelectCharacter(int slot);
    gBtnChar *CharacterButton(int slot) const;
    int SelectedListIndex() const;
    void UnbindCharacterButtons();
    // One play attempt; true when the queue asks for another one.
    bool PlayOnce();
    // The pings of a world list that has arrived, under the same box (its
    // delay counted from start); false when the player cancelled.
    bool WaitForPings(dlg_wait_connection &box, qint64 start);
    std::function<bool()> CancelCallback(dlg_wait_connection &box);

    dlg_device_code *m_deviceCode = nullptr;
    dlg_new_char *m_newChar = nullptr;
    dlg_servers *m_servers = nullptr;
    QTimer m_messageTimer;
    // The world whose characters the page shows.
    quint32 m_shownWorldId = 0;

    QStackedWidget *stackedWidget = nullptr;
    QWidget *page_login = nullptr;
    QWidget *wgt_center = nullptr;
    QLabel *lbl_user = nullptr;
    gLineEdit *le_username = nullptr;
    QLabel *lbl_password = nullptr;
    gLineEdit *le_password = nullptr;
    QCheckBox *cbx_remeber = nullptr;
    QLabel *lbl_forgot = nullptr;
    QPushButton *pb_login = nullptr;
    QPushButton *pb_register = nullptr;
    QPushButton *pb_sound = nullptr;
    QPushButton *pb_options = nullptr;
    StrokeLabel *lbl_alert_info = nullptr;

    QWidget *page_selection = nullptr;
    QWidget *wgt_btns = nullptr;
    QPushButton *pb_server = nullptr;
    QPushButton *pb_add_char = nullptr;
    QPushButton *pb_del_char = nullptr;
    QPushButton *pb_disconnect = nullptr;
    StrokeLabel *lbl_info_erro2 = nullptr;
    selCharWidget *wgt_chars = nullptr;
    QPushButton *pb_char_left = nullptr;
    gBtnChar *pb_char1 = nullptr;
    gBtnChar *pb_char2 = nullptr;
    gBtnChar *pb_char3 = nullptr;
    QPushButton *pb_char_right = nullptr;
    QWidget *wgt_play = nullptr;
    QPushButton *pb_play_game = nullptr;

    quint64 m_animationPasses = 0;
};
