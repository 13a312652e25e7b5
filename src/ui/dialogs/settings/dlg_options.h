#pragma once
// The options dialog (window 41): the settings record and the sound
// switches on six tabs. Every show loads every control afresh from the
// settings; Apply copies the controls of the tab shown, and only that tab,
// into the settings, carries out the refreshes the change needs and writes
// the options and hotkeys files; the dialog stays open. Closing without
// Apply drops the edits, except colours: a picked colour is stored and used
// at once. The Shortcuts tab edits the bindings in its table (a double-click
// opens a row for capture, Enter confirms, Escape unbinds) and stores them
// on Apply, taking each binding from any hotkey of the current set. Modal
// and frameless; made by the window manager on show and deleted when
// hidden, every way out going through it. Without a game state it loads
// the Sound tab only and applies nothing.

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class GameBtn;
class GameState;
class MoveButton;
class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
struct GameSettings;

class dlg_options : public QDialog
{
    Q_OBJECT

public:
    // The tabs, in their order; Apply runs the block of the one shown.
    enum Tab { GeneralTab = 0, DisplayTab = 1, ShortcutsTab = 2, GraphicsTab = 3, ColorsTab = 4, SoundTab = 5 };
    // The item data of a binding cell of the shortcut table: the edits the
    // table holds until Apply.
    enum ShortcutDataRole {
        ActionRole = Qt::UserRole + 1,  // 257
        KeyRole,                        // 258, the framework's key code, 0 for none
        ControlRole,
        ShiftRole,
        AltRole,
        MouseButtonRole,  // 262: 3, 4, 5 or 0
    };

    explicit dlg_options(QWidget *parent = nullptr);
    ~dlg_options() override;

    // Loads every control of the six tabs from the settings and the sound
    // manager and rebuilds the shortcut table; on every show.
    void FillShortcutTable();

    // ---- The shortcut table's capture
    // The row open for capture, -1 for none.
    int CaptureRow() const { return m_captureRow; }
    // Puts a captured binding into the capture row and flags it when another
    // row or a hotkey of the current set holds it.
    void SetCapturedBinding(int key, uint8_t mouseButton, Qt::KeyboardModifiers modifiers);
    bool IsBindingInUse(int row) const;
    // Unbinds every other row with the row's binding: the one confirmed last wins.
    void ClearDuplicateBindings(int row);
    // Ends an open capture as Enter does.
    void FinishCapture();

    // The swatch a colour button shows: the colour in a white outline.
    static QIcon ColorSwatchIcon(const QColor &colour, int width = 16, int height = 16);
    // The key code a key event is bound and looked up with.
    static int BindingKeyCode(const QKeyEvent &event);

private slots:
    void on_pb_apply_clicked();
    void on_pb_close_clicked();
    void on_pb_close_2_clicked();
    void on_pb_colors_party_members_clicked();
    void on_pb_colors_mouse_cursor_clicked();
    void on_pb_colors_hp_arc_clicked();
    void on_pb_colors_mp_arc_clicked();
    void on_twg_shotcuts_cellDoubleClicked(int row, int column);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *e) override;
    // Escape on the dialog itself leaves through the window manager too.
    void reject() override;

private:
    // ---- Form (dlg_options.cpp)
    void SetupForm();
    QWidget *AddTab(const char *name);
    void SetupShortcutTab(QWidget *page);
    void SetTexts(const GameState &state);
    void Close();
    // Escape, or a first press of the options shortcut's binding.
    static bool IsCloseKey(const QKeyEvent &key);

    // ---- The settings on the tabs (dlg_options_values.cpp)
    // The controls that stand for one setting each, made from their tables.
    void BuildSettingControls();
    // Captions, tool tips and list entries; the stored cursor size is chosen
    // here, once, by its item data.
    void SetSettingTexts(const GameState &state);
    void LoadSettings(GameSettings &s);
    void LoadSound();
    void ApplyGeneral(GameState &state, bool &languageChanged);
    void ApplyDisplay(GameSettings &s);
    void ApplyGraphics(GameState &state);
    void ApplySound();
    void ApplyColors(GameSettings &s);
    // What every Apply ends with: both files written, the view re-centred,
    // the slots repainted.
    void FinishApply(GameState &state);
    void ShowLanguageNotice(const GameState &state);
    void PickColor(QPushButton *button, QColor GameSettings::*setting, const std::function<void()> &followUp);
    static void LinkSliderLabel(QAbstractSlider *slider, QLabel *label);

    // ---- The shortcut table (dlg_options_shortcuts.cpp)
    void RebuildShortcutTable(const GameState *state);
    void ApplyShortcuts(GameState &state);
    // The binding cell of a row, or null.
    QTableWidgetItem *BindingCell(int row) const;
    static bool SameBinding(const QTableWidgetItem &a, const QTableWidgetItem &b);
    static bool IsUnbound(const QTableWidgetItem &cell);
    static void Unbind(QTableWidgetItem &cell);
    void OpenCapture(int row);
    void CancelCapture();
    bool FilterCaptureInput(QObject *watched, QEvent *event);

    int m_captureRow = -1;
    QPointer<QLabel> m_captureLabel;

    // The form.
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QTabWidget *tabWidget = nullptr;
    GameBtn *pb_apply = nullptr;
    GameBtn *pb_close_2 = nullptr;
    std::vector<QWidget *> m_pages;

    // Made from the tables of dlg_options_values.cpp, in table order.
    std::vector<QCheckBox *> m_switches;
    std::vector<QWidget *> m_numbers;  // spin boxes and sliders
    std::vector<QLabel *> m_labels;
    std::vector<QPushButton *> m_colorButtons;
    std::vector<QCheckBox *> m_soundSwitches;
    std::vector<QSpinBox *> m_soundVolumes;

    QCheckBox *cbx_status_hide = nullptr;
    QCheckBox *cbx_show_status_left = nullptr;
    QCheckBox *cbx_show_status_right = nullptr;
    QComboBox *cbx_language = nullptr;
    QComboBox *cbx_cursor_size = nullptr;

    QTableWidget *twg_shotcuts = nullptr;
    QLabel *lbl_shotcut_info = nullptr;
    QLabel *lbl_alert = nullptr;
};
