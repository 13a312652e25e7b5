#pragma once
// The server transfer window (window 53): the worlds the server offers the
// character's move to, each with its country flag, name and kind. The
// player picks one, confirms a question in the shared message box, and the
// chosen world's id goes to the server, whose problems come back as a text
// on the error line for five seconds. The window never closes by itself;
// the window manager makes it for the server's list and deletes it once
// hidden. User-interface thread only.

#include "net/AccountWindows.h"

#include <QMap>
#include <QWidget>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
enum class MESSAGEBOX_BUTTON : int;

class dlg_transfer_server : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_transfer_server(QWidget *parent = nullptr);
    ~dlg_transfer_server() override;

    // Replaces the table with the worlds in ascending id.
    void SetServers(const QMap<std::uint16_t, TransferWorld> &servers);
    const QMap<std::uint16_t, TransferWorld> &GetServers() const { return m_servers; }
    // The error line, cleared 5000 ms after the last error.
    void ShowError(const QString &text);
    QString GetError() const;
    QTableWidget *Table() const { return twg_servers; }

    static constexpr int kErrorMs = 5000;
    // The item data role holding a row's world id.
    static constexpr int kWorldIdRole = Qt::UserRole + 1;

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void slot_timer_timeout();
    void on_pb_confirm_clicked();
    void slot_confirm_transfer(MESSAGEBOX_BUTTON btn);
    void on_pb_close_clicked();

private:
    void SetupForm();
    // The world id of the row the player chose, -1 for none: the table's
    // current row only while it is selected, since taking the focus makes
    // a row current that the player never picked.
    int ChosenWorld() const;

    QMap<std::uint16_t, TransferWorld> m_servers;
    QTimer *m_errorTimer = nullptr;

    QWidget *widget = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_Title = nullptr;
    QLabel *lbl_server_list = nullptr;
    QTableWidget *twg_servers = nullptr;
    GameBtn *pb_confirm = nullptr;
    QLabel *lbl_error = nullptr;
    QLabel *lbl_background = nullptr;
};
