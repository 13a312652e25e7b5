#pragma once
// The game's line edit: transparent, light text in the bold game font, with a
// drawn frame of rings just inside its edge (rgb 21,21,21 outside, then
// 97,94,96; the third ring shows the background, the fourth is 97,94,96).

#include <QLineEdit>

class gLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit gLineEdit(QWidget *parent = nullptr);
    ~gLineEdit() override;

protected:
    void paintEvent(QPaintEvent *e) override;
};
