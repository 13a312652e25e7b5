#pragma once
// The window of the items inside an item (window 30). Made on first show and
// deleted when hidden by the main window's window manager. What the rest of
// the client asks of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <cstdint>

class dlgItemsInside : public QDialog
{
    Q_OBJECT

public:
    explicit dlgItemsInside(QWidget *parent = nullptr);
    ~dlgItemsInside() override;
};
