#pragma once
// The bug report window (window 2): a category, a description of at most
// 1000 characters with a few characters blanked out, and, for a report on
// another player, that player's name. Sending a non-empty description
// makes one request and closes the window; the server does not answer. The
// window manager makes it on demand (Open follows when a name is given)
// and deletes it once hidden. User-interface thread only.

#include <QDialog>
#include <QString>

class GameBtn;
class MoveButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class StrokeLabel;

class dlg_bug_repot : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_bug_repot(QWidget *parent = nullptr);
    ~dlg_bug_repot() override;

    // A report on that player: its title and the categories for players.
    void Open(const QString &reportedName);
    QString GetReportedName() const { return m_reported; }

    // The description as it is kept: the filtered characters blanked, at
    // most kLongest characters, never ending inside a surrogate pair.
    static QString Filtered(const QString &text);

    static constexpr int kLongest = 1000;

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_send_clicked();
    void on_tet_description_textChanged();
    void on_pb_close_clicked();

private:
    void SetupForm();
    // The categories for a report without (false) or with a name.
    void FillCategories(bool named);
    void Close();

    QString m_reported;

    QComboBox *cbx_town_filter = nullptr;
    StrokeLabel *lbl_category = nullptr;
    StrokeLabel *lbl_description = nullptr;
    QTextEdit *tet_description = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_chars = nullptr;
    GameBtn *pb_send = nullptr;
    QLabel *lbl_background = nullptr;
};
