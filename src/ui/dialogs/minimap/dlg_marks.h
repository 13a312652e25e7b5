#pragma once
// The mark editor: the big map's small modal window for a mark's icon and
// text. The big map loads the mark into it and reads the choice back when it
// signals; the editor itself touches no mark store.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <map>

class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;

class dlg_marks : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMarkTypes = 23;

    explicit dlg_marks(QWidget *parent = nullptr);
    ~dlg_marks() override;

    // Shows that type selected (a darkened icon) and the text; a type
    // without a button selects none.
    void SetMark(uint8_t type, const QString &description);
    // The first checked button's type in button order; 0 when none is.
    uint32_t GetSelectedType() const;
    QString GetDescription() const;
    QPushButton *MarkButton(uint32_t type) const;

signals:
    void signal_update();

public slots:
    void on_pb_ok_clicked();
    void on_pb_close_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Mark
    {
        uint32_t type;
        int imageId;
    };

    void Untrack();

    QLabel *lbl_background = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_description = nullptr;
    QLineEdit *le_description = nullptr;
    QPushButton *pb_ok = nullptr;
    std::map<QPushButton *, Mark> m_marks;  // ordered by the buttons' identity
};
