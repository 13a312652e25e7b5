#pragma once
// The wait box of the login steps: a spinner turning once a second above a
// Close button. Its only output is the cancelled flag, set by Close or Escape,
// which the waiting step reads; once set it stays set for this box. The step
// that owns it shows it, turns the spinner with Advance and destroys it.

#include <QDialog>

class GameBtn;
class QLabel;

class dlg_wait_connection : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_wait_connection(QWidget *parent = nullptr);
    ~dlg_wait_connection() override;

    // Turns the spinner by the milliseconds since the last call (one turn a
    // second; a time of 1000 ms or more starts the turn again from 0).
    void Advance(qint64 ms);
    bool IsCancelled() const { return cancelled; }
    qint64 SpinnerTime() const { return spinnerTime; }

    // True while any wait box exists, that is while a login step runs; the
    // login window must not start another step meanwhile.
    static bool IsStepRunning() { return liveBoxes > 0; }

public slots:
    void reject() override;

private slots:
    void on_pb_cancel_clicked();

private:
    void SetupForm();

    bool cancelled = false;
    QLabel *lbl_background = nullptr;
    GameBtn *pb_cancel = nullptr;
    QLabel *lbl_img = nullptr;
    qint64 spinnerTime = 0;

    static int liveBoxes;
};
