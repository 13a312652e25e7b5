#pragma once
// The death screen (window 8): a message with a countdown and a shrinking
// bar, and the buttons to return to the point of origin, to resurrect (only
// when the server offers it with a text) and to log out. When the countdown
// runs out the return is chosen by itself. The window manager makes it for
// the server's death message and deletes it once hidden; the main window's
// frame update runs the countdown. User-interface thread only.

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;

class dlg_dead : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_dead(QWidget *parent = nullptr);
    ~dlg_dead() override;

    // Starts a countdown of countdownMs with the server's text (empty: no
    // resurrection), centres the window over the main window and shows it.
    void Show(std::uint32_t countdownMs, const QString &text);
    // A new text; the next update redraws the message and the buttons.
    void SetText(const QString &text);
    // Redraws once per whole second; at 0 hides the window and sends the
    // return choice.
    void UpdateCountdown();

    // The bar's width for the milliseconds left: full from 15 minutes on.
    static int BarWidth(std::int64_t remainingMs);

    QString GetText() const { return deathText; }
    std::uint64_t GetDeadlineMs() const { return deadline; }
    QString MessageText() const;

    static constexpr int kBarWidth = 491;
    static constexpr std::int64_t kFullBarMs = 900000;

protected:
    void paintEvent(QPaintEvent *e) override;
    // Escape does nothing: the screen stays until a choice or the end of
    // the countdown.
    void reject() override {}

private slots:
    void on_pb_logout_clicked();
    void on_pb_return_clicked();
    void on_pb_revive_clicked();

private:
    void SetupForm();
    void Close();

    QString deathText;
    std::uint64_t deadline = 0;
    std::int64_t lastShownSecond = -1;
    bool closed = false;

    QLabel *lbl_dead = nullptr;
    QLabel *lbl_text1 = nullptr;
    QLabel *lbl_text2 = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_bar = nullptr;
    GameBtn *pb_return = nullptr;
    GameBtn *pb_revive = nullptr;
    GameBtn *pb_logout = nullptr;
};
