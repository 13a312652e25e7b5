#pragma once
// The human check (window 6): the server asks the player to pick the number
// shown as a distorted picture from ten buttons carrying the digits 0..9 in
// random order, with a countdown. Confirming sends the checked digit (99
// for none) and closes the window; what follows when the countdown runs out
// is the server's decision. The window manager makes it anew for every
// check; the main window's frame update runs its countdown.
// User-interface thread only.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;

class dlg_check_human : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_check_human(QWidget *parent = nullptr);
    ~dlg_check_human() override;

    // A new check: the picture of number, the digits shuffled onto the
    // buttons, and a countdown of limitMs.
    void Start(std::uint16_t number, std::uint32_t limitMs);
    void RestartCountdown(std::uint32_t ms);
    // Shows the remaining time when its whole seconds changed; answers the
    // remaining seconds.
    std::int64_t UpdateCountdown();
    // The checked button's digit, or 99 when none is checked.
    int Answer() const;
    void SubmitAnswer();

    // "1d 1h 1m 1s", leaving out the zero parts but the seconds.
    static QString FormatDuration(std::uint32_t seconds);
    // A draw between lo and hi, lo + (hi - lo) times a normal value of mean
    // 0.5 and deviation 0.25 clamped to 0..1, truncated.
    static int RandomNormalInt(int lo, int hi);

    std::uint16_t GetNumber() const { return number; }
    std::uint64_t GetDeadlineMs() const { return deadline; }
    QString TimeText() const;
    // The ten number buttons in their list order.
    const std::array<QPushButton *, 10> &NumberButtons() const { return buttons; }

    static constexpr int kNoAnswer = 99;

protected:
    void paintEvent(QPaintEvent *e) override;
    // Escape does nothing: the check stands until the player answers.
    void reject() override {}

private slots:
    void on_pb_close_clicked();
    void on_pb_close_2_clicked();

private:
    void SetupForm();
    QImage DrawNumber() const;

    std::uint16_t number = 0;
    std::uint64_t deadline = 0;
    std::int64_t lastShownSeconds = -1;

    std::array<QPushButton *, 10> buttons{};
    GameBtn *pb_close_2 = nullptr;
    QWidget *widget = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *label = nullptr;
    QLabel *lbl_time = nullptr;
    QLabel *lbl_number = nullptr;
};
