#pragma once
// The channel opening window (window 39): the chat model's kinds of channel
// but the default one, and a name field for a private talk with a
// character. Opening hides the window; the player's own name opens nothing.
// It sends nothing itself: a public channel joins from inside the model.
// Dragged by its background, never out of the main window. Made on first
// show and deleted when hidden by the main window's window manager.

#include <QDialog>
#include <QPoint>

class GameBtn;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class dlg_open_chat : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_open_chat(QWidget *parent = nullptr);
    ~dlg_open_chat() override;

    void FillChannelList();
    void FocusNameEdit();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_pb_open_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    // Hides the window through the window manager; the chat window takes over.
    void CloseToChat();

    QLabel *lbl_background = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_select_channel = nullptr;
    QTableWidget *tbw_channels = nullptr;
    QLabel *label = nullptr;
    QLineEdit *le_name = nullptr;
    QLabel *lbl_info = nullptr;
    GameBtn *pb_open = nullptr;

    QPoint m_pressCursor;
    QPoint m_pressWindow;
};
