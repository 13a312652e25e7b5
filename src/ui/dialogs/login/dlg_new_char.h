#pragma once
// The character creation window over the login window's character page: a
// name, a sex, one of five vocations and six outfit colours with a still
// preview of the outfit. Create checks and normalises the name, sends the
// request to the selected world on a connection of its own and waits for
// the answer; a created character closes the window and the character list
// is fetched again. The login window makes it once and reopens it with
// ResetAndShow. User-interface thread only.

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class Dialog;
class GameBtn;
class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class StrokeLabel;

class dlg_new_char : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_new_char(QWidget *parent = nullptr);
    ~dlg_new_char() override;

    // What the name check found: the text id of its alert (0: none) and,
    // when it passed, the name as it is sent (each word capitalised, one
    // blank between words).
    struct NameCheck
    {
        std::uint32_t alert = 0;
        QString name;
    };
    static NameCheck CheckName(const QString &typed);
    // The outfit of a vocation (1..5) for that sex; 0 for another value.
    static std::uint32_t OutfitFor(int vocation, bool female);

    // Empties the name, the sex back to male, no vocation, no preview, the
    // colours back to the outfit's own, no alert; shows the window.
    void ResetAndShow();
    // Checks and normalises the name in the field; false after an alert.
    bool ValidateName();
    void UpdateCreateButton();
    void UpdateOutfit();
    void RefreshPreview();
    // Runs the colour picker for slot 0..5.
    void PickColor(int slot);
    void ShowAlert(std::uint32_t textId);

    // Palette index per slot, -1 for the outfit's own colour.
    const std::array<std::int16_t, 6> &GetColors() const { return colors; }
    std::uint32_t GetOutfitType() const { return outfitType; }
    Dialog *Picker() const { return picker; }
    QString AlertText() const;

    static constexpr int kAlertMs = 5000;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_cancel_clicked();
    void on_pb_create_clicked();
    void on_pb_color1_clicked();
    void on_pb_color2_clicked();
    void on_pb_color3_clicked();
    void on_pb_color4_clicked();
    void on_pb_color5_clicked();
    void on_pb_color6_clicked();
    void slot_changeColor(std::uint8_t index, std::uint8_t cor);
    void on_rbt_male_clicked(bool checked);
    void on_rbt_female_clicked();
    void on_rbt_archer_clicked();
    void on_rbt_barbarian_clicked();
    void on_rbt_knight_clicked();
    void on_rbt_mage_clicked();
    void on_rbt_shaman_clicked();
    void on_pb_random_clicked();
    void on_pb_default_clicked();
    void on_le_name_textChanged(const QString &arg1);
    void slot_timeout_timer();

private:
    void SetupForm();
    void ApplyTexts();
    // The checked vocation's value, testing them in the order given; 0 for none.
    int CheckedVocation(const std::array<QRadioButton *, 5> &order) const;

    std::array<std::int16_t, 6> colors;
    std::uint32_t outfitType = 0;
    Dialog *picker = nullptr;
    std::vector<QLabel *> swatchLabels;
    std::vector<QLabel *> markerLabels;
    QTimer *alertTimer = nullptr;

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_info2 = nullptr;
    StrokeLabel *lbl_info4 = nullptr;
    StrokeLabel *lbl_info1 = nullptr;
    StrokeLabel *lbl_info3 = nullptr;
    QLabel *lbl_character = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_mask = nullptr;
    QLabel *label = nullptr;
    GameBtn *pb_create = nullptr;
    GameBtn *pb_cancel = nullptr;
    QLineEdit *le_name = nullptr;
    QWidget *widget = nullptr;
    QRadioButton *rbt_male = nullptr;
    QRadioButton *rbt_female = nullptr;
    std::array<QPushButton *, 6> colorButtons{};
    GameBtn *pb_random = nullptr;
    GameBtn *pb_default = nullptr;
    StrokeLabel *lbl_alert = nullptr;
    QWidget *widget_2 = nullptr;
    QRadioButton *rbt_archer = nullptr;
    QRadioButton *rbt_barbarian = nullptr;
    QRadioButton *rbt_knight = nullptr;
    QRadioButton *rbt_mage = nullptr;
    QRadioButton *rbt_shaman = nullptr;
};
