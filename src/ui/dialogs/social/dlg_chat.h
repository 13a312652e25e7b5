#pragma once
// The chat panel of the game screen: a row of tabs, one per open channel of
// the chat model, one read-only view of the current tab's lines, the input
// line with its lock, and the buttons that clear, open, ignore, close and
// move. Lines for the shown channel are drawn together 50 ms after the first
// of them, appending only those after the last line drawn; a tab with lines
// not yet seen has a red caption; a hidden panel draws nothing and catches
// up when it is shown. Only lines the client built are rich text; every
// other line shows its markup as typed. A typed line goes to the server in
// the current channel (never in the loot channel); lines beginning "\c" or
// "/c" are client commands, taken here or sent in channel 2. Made hidden once
// by the main window and never destroyed. User-interface thread only.

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <cstdint>
#include <memory>

class GameChannel;
class GameTab;
class MoveButton;
class QFont;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextCursor;
class QTextEdit;
class ResizeButton;
struct ChatMessage;

class dlg_chat : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFlushDelayMs = 50;
    static constexpr int kCaptionWidth = 75;
    static constexpr int kMaxBlocks = 300;

    explicit dlg_chat(QWidget *parent = nullptr);
    ~dlg_chat() override;

    // ---- Called by the chat model
    // A tab for the channel, made current.
    void AddChannelTab(uint8_t type, const QString &name);
    // The first tab of the type and, for a private channel, exactly that
    // name; never the default channel's.
    void RemoveChannelTab(uint8_t type, const QString &name);
    void RemoveAllTabs();
    // A line came into that channel: drawn soon when it is the current tab,
    // else the channel's tab is marked unread.
    void NotifyNewMessage(const std::shared_ptr<ChatMessage> &line, uint8_t type, const QString &name);
    // Makes the first tab of the type (and that name, unless it is empty)
    // current and draws its channel afresh.
    void SelectChannel(uint8_t type, const QString &name);
    GameTab *CurrentTab() const;

    // ---- Called by the main window and the window manager
    void SendInputLine();
    // 0 closes the input line; 1 opens it (the lock), 2 opens it for one line.
    void SetInputEnabled(int state);
    int GetInputState() const { return m_inputState; }
    void NextTab();
    void PreviousTab();
    void CloseCurrentChannel();
    // The types of the tabs in tab order, without 0, 2, 6 and 8.
    QVector<uint8_t> OpenChannelTypes() const;

    // A tab's caption: the name when it is at most 75 pixels wide in font,
    // else shortened by at least four characters and ended by "...".
    static QString ElidedCaption(const QString &name, const QFont &font);

    // How often the view took new lines: appended behind the last drawn
    // line, or drawn afresh from the channel.
    struct DrawCounts
    {
        int appends = 0;
        int redraws = 0;
    };
    DrawCounts GetDrawCounts() const { return m_draws; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_tabChat_currentChanged(int index);
    void on_pb_clear_clicked();
    void on_pb_open_clicked();
    void on_pb_ignore_clicked();
    void on_pb_close_clicked();
    void on_pb_lock_clicked();
    void on_le_text_textChanged(const QString &text);
    void flushChatUpdate();

private:
    void SetupForm();
    void PlaceChildren();
    QFont TabFont() const;
    // The first tab of the type and name; any name when anyName is set.
    int FindTab(uint8_t type, const QString &name, bool anyName) const;
    void ColourCaption(int index, bool unread);
    void ScheduleFlush();
    // The current tab's channel, drawn afresh now, or once the panel shows.
    void ShowCurrentChannel();
    void AppendNewMessages(const GameChannel &channel);
    void RedrawChannel(const GameChannel &channel);
    void InsertMessage(QTextCursor &cursor, const ChatMessage &line) const;
    void RunClientCommand(const QString &lower);
    void SetLockImage(int imageId);

    QTabWidget *tabChat = nullptr;
    QPushButton *pb_clear = nullptr;
    QPushButton *pb_open = nullptr;
    QPushButton *pb_ignore = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;
    QTextEdit *te_chat = nullptr;
    QPushButton *pb_lock = nullptr;
    QLineEdit *le_text = nullptr;
    ResizeButton *pb_risize = nullptr;

    int m_inputState = 0;
    bool m_newLines = false;
    bool m_flushPosted = false;
    // The view lags the current channel (drawn while hidden would have been
    // due): the next flush draws it afresh.
    bool m_staleView = false;
    uint8_t m_shownType = 0;
    QString m_shownName;
    bool m_hasShownChannel = false;
    // The tab whose channel the view shows, or is to show once the panel
    // shows.
    QPointer<GameTab> m_viewTab;
    std::shared_ptr<ChatMessage> m_lastDrawn;
    DrawCounts m_draws;
};
