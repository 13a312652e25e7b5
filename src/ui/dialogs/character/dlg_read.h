#pragma once
// The book or letter window (window 46): the text of a readable item as the
// server sent it, editable for the item types that may be written on (kind 2
// always, kind 3 while unsigned), saved back in one request. Made on first
// show and deleted when hidden, so every text starts on a fresh window.

#include <QDialog>
#include <QString>
#include <cstdint>

class MoveButton;
class QLabel;
class QPushButton;
class QTextEdit;
class GameBtn;

class dlg_read : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_read(QWidget *parent = nullptr);
    ~dlg_read() override;

    // Fills the page: caption, text, author, date (ms since 1970 in UTC,
    // 0 for none) and the mode the item type allows.
    void Open(uint32_t itemType, const QString &text, uint64_t date, const QString &author);
    bool IsWritable() const { return writable; }

    // The page a "<ID>id,arg,..." text stands for: the template of text
    // id with its own "%s" places filled in order, each argument with a
    // blank on both sides; ":@:n" arguments are the text n. Empty when
    // the id is no number or no argument list follows.
    static QString ExpandTemplate(const QString &text);

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_save_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    bool writable = false;
    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    QLabel *lbl_item_name = nullptr;
    QTextEdit *textEdit = nullptr;
    QLabel *lbl_write_name = nullptr;
    QLabel *lbl_write_date = nullptr;
    GameBtn *pb_save = nullptr;
    GameBtn *pb_cancel = nullptr;
};
