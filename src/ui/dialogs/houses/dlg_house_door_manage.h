#pragma once
// The house door access list (window 23). Made on first show and deleted when
// hidden by the main window's window manager. It lists who may open a
// door.

#include <QMap>

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_house_door_manage : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_house_door_manage(QWidget *parent = nullptr);
    ~dlg_house_door_manage() override;

    // The names with whether each may open the door.
    void SetNames(const QMap<QString, bool> &names);
    const QMap<QString, bool> &GetNames() const { return m_names; }

private:
    QMap<QString, bool> m_names;
};
