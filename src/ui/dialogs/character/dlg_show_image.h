#pragma once
// The image viewer (window 48): one picture of the image archive the server
// names, in a window that fits itself to it. Made on the first image message
// but shown only once it has a picture; never activated, and game keys pass
// through it. Deleted when hidden.

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;

class dlg_show_image : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_show_image(QWidget *parent = nullptr);
    ~dlg_show_image() override;

    // Shows that picture and refits the window; an id the archive lacks
    // changes nothing.
    void ShowImage(uint32_t imageId);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_close_2_clicked();

private:
    void SetupForm();
    void Close();

    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_Title = nullptr;
    QPushButton *pb_close_2 = nullptr;
    QLabel *lbl_image = nullptr;
    QWidget *widget_2 = nullptr;
    GameBtn *pb_close = nullptr;
};
