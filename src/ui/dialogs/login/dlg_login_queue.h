#pragma once
// The login-queue box of the play step: the player's place in the queue and
// the seconds to the next attempt, with a cancel button. It never hides
// itself: Cancel and Escape only set the cancelled flag, and the play step,
// which drives the countdown, hides the box and ends the queue. So the queue
// never runs on unseen.

#include <QDialog>

class GameBtn;
class MoveButton;
class StrokeLabel;

class dlg_login_queue : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_login_queue(QWidget *parent = nullptr);
    ~dlg_login_queue() override;

    // "position" and the whole seconds of ms in text 2076.
    void SetQueueInfo(int position, int ms);
    bool IsCancelled() const { return cancelled; }
    void SetCancelled(bool value) { cancelled = value; }

    // True while a queue box exists, that is while the play step waits in
    // the queue.
    static bool IsQueueRunning() { return liveBoxes > 0; }

public slots:
    // Escape and closing the window count as Cancel.
    void reject() override;

private slots:
    void on_pb_cancel_clicked();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void SetupForm();

    bool cancelled = false;
    QWidget *widget = nullptr;
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_title = nullptr;
    GameBtn *pb_cancel = nullptr;
    StrokeLabel *lbl_info = nullptr;

    static int liveBoxes;
};
