#pragma once
// The door access window (window 23): who may open one door of a house, as
// a list of names with a check box each, sorted by name. Saving sends the
// checked names in the order shown and closes. Made on first show and
// deleted when hidden by the window manager. User-interface thread only.

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class StrokeLabel;

class dlg_house_door_manage : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_door_manage(QWidget *parent = nullptr);
    ~dlg_house_door_manage() override;

    // The names with whether each may open the door.
    void SetNames(const QMap<QString, bool> &names);
    const QMap<QString, bool> &GetNames() const { return m_names; }
    // The checked names, top to bottom.
    QStringList CheckedNames() const;

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_save_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    QMap<QString, bool> m_names;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QLabel *lbl_door_info = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_save = nullptr;
};
