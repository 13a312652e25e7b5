#pragma once
// The world list: the modal dialog in which the player picks the game world
// after a login. One row per world of the player session's list, in its
// order, with flag, name, type, own characters, population and ping; the
// account's premium line with a button to the web shop; and an error line
// the login window fills when the character list of the chosen world fails.
// Confirming stores the chosen world as the session's selected world and
// emits signal_accepted; the exit button emits signal_rejected. Escape or a
// confirm without a valid row only hides the dialog. Main thread only.

#include <QDialog>
#include <QtGlobal>
#include <memory>
#include <vector>

class BtnStore;
class GameBtn;
class QLabel;
class QTableWidget;
class StrokeLabel;
struct ServerInfo;

class dlg_servers : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_servers(QWidget *parent = nullptr);
    ~dlg_servers() override;

    // One row per world of the session's list, as it is now; the world
    // selected before stays selected when it is still listed, else the
    // first row is. The login window calls it each time it shows the list.
    void FillTable();
    void SetPremiumDays(quint32 days);
    void SetErrorText(const QString &text);
    void FocusTable();

    // The population picture of n bars (at most five), 40 x 20.
    static QImage PopulationImage(int population);

    QTableWidget *Table() const { return twg_servers; }
    QString ErrorText() const;
    QString PremiumText() const;

signals:
    void signal_accepted();
    void signal_rejected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void on_pb_confirm_clicked();
    void on_pb_disconnect_clicked();
    void on_pb_premium_clicked();

private:
    void SetupForm();

    QLabel *lbl_background = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_disconnect = nullptr;
    QLabel *lbl_chars = nullptr;
    QLabel *lbl_pop = nullptr;
    QLabel *lbl_ping = nullptr;
    QLabel *lbl_server = nullptr;
    QLabel *lbl_type = nullptr;
    QTableWidget *twg_servers = nullptr;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_error = nullptr;
    StrokeLabel *lbl_premium = nullptr;
    BtnStore *pb_premium = nullptr;
    // The worlds the rows show, row by row.
    std::vector<std::shared_ptr<ServerInfo>> m_shown;
};
