#pragma once
// The hotkey editor (window 22): edits one hotkey of the current set. The
// player picks a learned spell (an item hotkey keeps its item), the spell
// level, the use mode and the pinned target slot, and captures a key with
// modifiers or an extra mouse button in the key field; keys are captured
// through the same virtual-key translation that held-key polling looks
// them up with, so whatever is captured also fires. Confirm stores the
// hotkey, takes its binding from every other hotkey of the set and from any
// shortcut action and writes the hotkeys and options files; Clean empties
// the hotkey; Close and Escape store nothing. Frameless and modal; made by
// the window manager on show and deleted when hidden, every way out going
// through it. Does nothing without the main window and its game state.

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;

class dlg_hotkey_config : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_hotkey_config(QWidget *parent = nullptr);
    ~dlg_hotkey_config() override;

    // Loads hotkey index (0..49) of the current set, shows and activates.
    void Open(int index);

    int GetHotkeyIndex() const { return m_index; }
    // The binding the key field shows and Confirm stores.
    int32_t CapturedKey() const { return m_key; }
    uint8_t CapturedMouseButton() const { return m_mouseButton; }

private slots:
    void on_pb_close_clicked();
    void on_rbt_spell_clicked(bool checked);
    void on_rbt_item_clicked(bool checked);
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_clean_clicked();
    void on_pb_confirm_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape on the dialog itself leaves through the window manager too.
    void reject() override;

private:
    void SetupForm();
    void SetTexts();
    void ListSpells();
    void ListItem();
    void ClearList();
    void Capture(int32_t key, uint8_t mouseButton, Qt::KeyboardModifiers modifiers);
    bool BindingTakenElsewhere() const;
    void Close();

    int m_index = -1;
    uint32_t m_spellId = 0;
    uint32_t m_itemId = 0;
    int32_t m_key = 0;
    uint8_t m_mouseButton = 0;
    bool m_control = false;
    bool m_shift = false;
    bool m_alt = false;

    QLabel *lbl_background = nullptr;
    QWidget *wgt_top = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    MoveButton *pb_move = nullptr;
    QLabel *lbl_key = nullptr;
    QLineEdit *let_key = nullptr;
    QRadioButton *rbt_spell = nullptr;
    QRadioButton *rbt_item = nullptr;
    QLabel *lbl_alert = nullptr;
    QTableWidget *tableWidget = nullptr;
    QLabel *lbl_level = nullptr;
    QComboBox *cbx_level = nullptr;
    QLabel *lbl_usage = nullptr;
    QComboBox *cbx_usage = nullptr;
    QLabel *lbl_position = nullptr;
    QComboBox *cbx_position = nullptr;
    GameBtn *pb_clean = nullptr;
    GameBtn *pb_confirm = nullptr;
};
