#pragma once
// The box that puts another player's invitation to the player: a party
// invitation (kind 235) or a trade request (kind 2077), answered with Accept
// or Decline (window 44). A second question replaces the one shown. The text
// is the server's, shown as plain text. User-interface thread only.

#include <QWidget>
#include <cstdint>

class GameBtn;
class MoveButton;
class QCheckBox;
class StrokeLabel;

class dlg_question : public QWidget
{
    Q_OBJECT

public:
    static constexpr int32_t kPartyInvitation = 235;
    static constexpr int32_t kTradeRequest = 2077;

    explicit dlg_question(QWidget *parent = nullptr);
    ~dlg_question() override;

    void SetQuestion(uint32_t creatureId, int32_t kind, const QString &text);

    int32_t Kind() const { return kind; }
    uint32_t CreatureId() const { return creatureId; }

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_accept_clicked();
    void on_pb_decline_clicked();

private:
    void SetupForm();
    void Answer(bool accept);

    int32_t kind = 0;
    uint32_t creatureId = 0;
    StrokeLabel *lbl_text = nullptr;
    MoveButton *pb_move = nullptr;
    GameBtn *pb_accept = nullptr;
    GameBtn *pb_decline = nullptr;
    QCheckBox *cbx_hide = nullptr;
};
