#pragma once
// The one confirmation and information box of the client, made once at
// start-up and kept in g_messageBox. A caller takes it over through Ask (or
// Notify for a plain notice), which first tells the question it replaces
// (signal_takenAway) and drops every earlier receiver; the box answers
// later with exactly one signal_close per press, after hiding itself. While
// shown it is registered as window 57, holding the keyboard and keeping keys
// from the game. Escape, and the desktop closing the box, answer No, else
// Cancel, else nothing; Return answers the button that holds the focus, and
// a question shown with none focused answers nothing to Return or Space (a
// notice of OK alone has OK focused). A question goes with its asker: when
// the one answered to is deleted while its question is shown (a window the
// server closed), the box is put away unanswered. It keeps its width and is
// as tall as its text needs, never less than its form.

#include <QDialog>
#include <functional>
#include <utility>

class GameBtn;
class StrokeLabel;

enum class MESSAGEBOX_BUTTON : int {
    OK = 1,
    CANCEL = 2,
    YES = 4,
    NO = 8,
};
Q_DECLARE_METATYPE(MESSAGEBOX_BUTTON)

class dlg_messagebox : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_messagebox(QWidget *parent = nullptr);
    ~dlg_messagebox() override;

    // Replaces title, text and buttons and shows the box; does not wait.
    // mask: the MESSAGEBOX_BUTTON values to show; focus: the one that takes
    // the keyboard focus, 0 for none.
    void ShowMessage(const QString &title, const QString &text, int mask, int focus);
    // Drops the receivers of both signals without telling them.
    void DisconnectAll();

    // The shared box's answer taken over for receiver: the question shown
    // told it is taken away, every earlier receiver dropped, then answer (a
    // member slot of receiver or a functor) connected. Nothing before the
    // box is made.
    template <typename Receiver, typename AnswerFn>
    static void AnswerTo(const Receiver *receiver, AnswerFn answer);
    // AnswerTo, then the shared box shown with title, text and buttons.
    template <typename Receiver, typename AnswerFn>
    static void Ask(const Receiver *receiver, AnswerFn answer, const QString &title, const QString &text, int mask,
                    int focus);
    // The shared box shown answered by nobody: no receiver left from an
    // earlier box answers for this one.
    static void Notify(const QString &title, const QString &text, int mask, int focus);
    // Drops every receiver of the shared box: an answer slot's first step, so
    // the next box is answered only by whoever asks it.
    static void Release();

    static constexpr quint8 WindowId = 57;

    // The window registry's tracking call (widget, window id, show,
    // releasesKeys, allowsGameKeys); the window manager installs it.
    using WindowTracker = std::function<void(QWidget *, quint8, bool, bool, bool)>;
    static void SetWindowTracker(WindowTracker tracker);

signals:
    void signal_close(MESSAGEBOX_BUTTON btn);
    // The question shown is gone unanswered: another box took its place
    // while it was shown.
    void signal_takenAway();

private slots:
    void on_pb_ok_clicked();
    void on_pb_cancel_clicked();
    void on_pb_yes_clicked();
    void on_pb_no_clicked();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void SetupForm();
    // Sizes the box to its text at its own width.
    void FitToText();
    // Tells the receivers of signal_takenAway, then drops every receiver.
    void TakeOver();
    void Answer(MESSAGEBOX_BUTTON value);
    // No, else Cancel; false when the box shows neither.
    bool AnswerEscape();
    void Unregister();
    // The asker's deletion puts its question away; a later asker replaces it.
    void FollowAsker(const QObject *asker);
    void StopFollowingAsker();
    void AskerGone();

    QMetaObject::Connection m_askerGone;
    bool stretchPage = false;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_message = nullptr;
    GameBtn *pb_ok = nullptr;
    GameBtn *pb_cancel = nullptr;
    GameBtn *pb_yes = nullptr;
    GameBtn *pb_no = nullptr;

    static WindowTracker tracker;
};

// Set by start-up after making the box, cleared before deleting it.
extern dlg_messagebox *g_messageBox;

template <typename Receiver, typename AnswerFn>
void dlg_messagebox::AnswerTo(const Receiver *receiver, AnswerFn answer)
{
    if (!g_messageBox)
        return;
    g_messageBox->TakeOver();
    connect(g_messageBox, &dlg_messagebox::signal_close, receiver, std::move(answer));
    g_messageBox->FollowAsker(receiver);
}

template <typename Receiver, typename AnswerFn>
void dlg_messagebox::Ask(const Receiver *receiver, AnswerFn answer, const QString &title, const QString &text, int mask,
                         int focus)
{
    if (!g_messageBox)
        return;
    AnswerTo(receiver, std::move(answer));
    g_messageBox->ShowMessage(title, text, mask, focus);
}
