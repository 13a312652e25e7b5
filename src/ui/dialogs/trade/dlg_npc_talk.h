#pragma once
// The NPC conversation window (window 36): one step of a talk with a
// non-player character, its picture and name, its question and the
// player's answers as clickable lines. A click sends the answer's number
// (1 for the first) and leaves the window open for the server's next step;
// the close button and Escape tell the server and close it. Every step
// replaces the whole content. Texts are shown as plain text. Made on first
// show and deleted when hidden by the main window's window manager.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class MoveButton;
class QLabel;
class QPushButton;
class QScrollArea;
class StrokeLabel;

class dlg_npc_talk : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_npc_talk(QWidget *parent = nullptr);
    ~dlg_npc_talk() override;

    void SetConversation(uint32_t creatureId, const QString &question, const QStringList &answers);
    uint32_t GetCreatureId() const { return npcId; }
    QString GetQuestion() const { return question; }
    QStringList GetAnswers() const { return answers; }

    static constexpr int kSpacing = 10;
    static constexpr int kDenseSpacing = 5;  // from this many answers on
    static constexpr int kDenseAnswers = 13;

protected:
    bool event(QEvent *e) override;
    // Keeps the second press of a double click on an answer from answering.
    bool eventFilter(QObject *watched, QEvent *e) override;

private slots:
    void on_pb_close_clicked();

private:
    // Connected to each answer line by hand: the lines come with each step.
    void on_answer_clicked(StrokeLabel *answer);
    void SetupForm();
    void Close();
    StrokeLabel *TextLine(QWidget *parent, const QString &text);

    QLabel *lbl_fundo = nullptr;
    QLabel *lbl_avatar = nullptr;
    StrokeLabel *lbl_npc_name = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;

    uint32_t npcId = 0;
    QString question;
    QStringList answers;
};
