#pragma once
// The two areas of the main window's right side (the whole right side and
// the game area inside it): moving either repaints the main window's
// background, resizing either re-centres the game view; resizing the right
// area also fits the view to it.

#include <QWidget>

class MainWindow;

class game_widget : public QWidget
{
    Q_OBJECT

public:
    game_widget(QWidget *parent, MainWindow *owner);
    ~game_widget() override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MainWindow *m_owner;
};
