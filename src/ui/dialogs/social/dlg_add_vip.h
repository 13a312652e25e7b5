#pragma once
// The friend entry editor (window 56, modal): adds a name to the friend list
// or edits an entry's description and mark, as one request (0xd4) to the
// server, and closes. The friend list puts it into one of its two modes
// before showing it. Made on show and deleted when hidden by the main
// window's window manager, so each opening starts empty, with mark 0.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;

class dlg_add_vip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_add_vip(QWidget *parent = nullptr);
    ~dlg_add_vip() override;

    void SetAddMode();
    // The name cannot be changed in edit mode. A mark above 10 has no
    // button: mark 0 is chosen instead.
    void SetEditMode(const QString &name, const QString &description, uint8_t mark);
    // The first checked mark button, counted from 0; 0 with none.
    uint8_t ChosenMark() const;

protected:
    bool event(QEvent *event) override;

private slots:
    void on_pb_add_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

private:
    static constexpr int kMarks = 11;
    void SetupForm();
    void SelectMark(uint8_t mark);
    void Close();

    uint8_t editMode = 0;
    // The entry's name as the list gave it: the name field may hold less.
    QString editName;
    QLabel *lbl_background = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_name = nullptr;
    QLineEdit *le_name = nullptr;
    QLabel *lbl_desc = nullptr;
    QLineEdit *le_desc = nullptr;
    std::array<QPushButton *, kMarks> pb_marks{};
    QPushButton *pb_add = nullptr;
    QPushButton *pb_cancel = nullptr;
};
