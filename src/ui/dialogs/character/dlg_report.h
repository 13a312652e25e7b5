#pragma once
// The form for reporting a player's rule violation: four kinds of violation
// and a free text. Nothing in the client opens it and it sends nothing;
// players are reported through the bug report window.

#include <QDialog>

class MoveButton;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class StrokeLabel;

class dlg_report : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_report(QWidget *parent = nullptr);
    ~dlg_report() override;

private:
    MoveButton *pb_move = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *label_2 = nullptr;
    QListWidget *listWidget = nullptr;
    StrokeLabel *label = nullptr;
    QTextEdit *textEdit = nullptr;
};
