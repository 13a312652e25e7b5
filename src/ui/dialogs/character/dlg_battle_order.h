#pragma once
// The battle list's sort order popup (window 0): eight exclusive boxes, one
// per order; ticking one stores that order and closes the popup, as do
// Escape and the popup losing the keyboard focus. Made on each opening by
// the window manager, with the stored order ticked, and deleted when hidden.
// The battle list takes the order at its next rebuild.

#include <QDialog>
#include <array>

class QCheckBox;

class dlg_battle_order : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_battle_order(QWidget *parent = nullptr);
    ~dlg_battle_order() override;

    QCheckBox *Box(int order) const { return order >= 1 && order <= 8 ? m_boxes[size_t(order - 1)] : nullptr; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_cbx_order_1_clicked();
    void on_cbx_order_2_clicked();
    void on_cbx_order_3_clicked();
    void on_cbx_order_4_clicked();
    void on_cbx_order_5_clicked();
    void on_cbx_order_6_clicked();
    void on_cbx_order_7_clicked();
    void on_cbx_order_8_clicked();

private:
    void Choose(int order);
    // A focus-out of from that takes the keyboard out of the popup.
    bool FocusLeft(const QObject *from, const QEvent *event) const;
    // Hides the popup through the window manager, once: hiding it moves the
    // focus, and the focus-out that follows must not close it again.
    void Close();

    std::array<QCheckBox *, 8> m_boxes{};
    bool m_closing = false;
};
