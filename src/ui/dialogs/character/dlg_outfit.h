#pragma once
// The change-look window (window 4): the outfits the server offers, filtered
// by vocation and by usability, six look colours from the palette picker,
// and an animated preview of the character that the player can turn; confirm
// sends the set-look request for a usable outfit of the player's vocation.
// In the try-on state (opened by the store) it previews one offered outfit
// and sends nothing. Made on first show and deleted when hidden by the main
// window's window manager. User-interface thread only.

#include "net/QuestRecords.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Creature;
class Dialog;
class GameBtn;
class MoveButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class StrokeLabel;

class dlg_outfit : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_outfit(QWidget *parent = nullptr);
    ~dlg_outfit() override;

    // The outfits the server offers, by id, replacing the earlier ones.
    void SetOutfits(const OutfitMap &list) { outfits = list; }
    const OutfitMap &Outfits() const { return outfits; }

    // Takes the local player's look, colours and vocation into the window.
    void LoadCurrentLook();
    // Previews one offered outfit; the window then sends nothing.
    void ShowTryOn(std::uint32_t nameTextId, std::uint32_t maleLook, std::uint32_t femaleLook);
    void FillOutfitList();
    void UpdatePreview();
    void DrawPreview();
    void OpenColorPicker(int slot);

    std::uint32_t SelectedOutfit() const { return selectedOutfit; }
    const std::array<std::uint16_t, 6> &Colours() const { return colours; }
    const std::shared_ptr<Creature> &Preview() const { return preview; }

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_twg_outfits_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_cbx_vocation_currentIndexChanged(int index);
    void on_cbx_only_useable_stateChanged(int state);
    void on_cbx_gender_currentIndexChanged(int index);
    void on_pb_left_clicked();
    void on_pb_rigth_clicked();
    void on_pb_confirm_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();
    void on_pb_color1_clicked() { OpenColorPicker(0); }
    void on_pb_color2_clicked() { OpenColorPicker(1); }
    void on_pb_color3_clicked() { OpenColorPicker(2); }
    void on_pb_color4_clicked() { OpenColorPicker(3); }
    void on_pb_color5_clicked() { OpenColorPicker(4); }
    void on_pb_color6_clicked() { OpenColorPicker(5); }
    void slot_changeColor(std::uint8_t index, std::uint8_t cor);
    void slot_updateColor();
    void slot_timer_timeout();

private:
    void SetupForm();
    void Close();
    void SetVocationPicture(std::uint8_t vocation, std::uint8_t sex);

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_voc = nullptr;
    QLabel *lbl_vocation = nullptr;
    QComboBox *cbx_vocation = nullptr;
    QLabel *lbl_gender = nullptr;
    QComboBox *cbx_gender = nullptr;
    QTableWidget *twg_outfits = nullptr;
    QLabel *lbl_char = nullptr;
    QPushButton *pb_left = nullptr;
    QPushButton *pb_rigth = nullptr;
    QLabel *lbl_mask = nullptr;
    std::array<QLabel *, 6> colourLabels{};
    std::array<QLabel *, 6> keyLabels{};
    QCheckBox *cbx_only_useable = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_cancel = nullptr;

    OutfitMap outfits;
    std::shared_ptr<Creature> preview;
    std::array<std::uint16_t, 6> colours{};
    std::uint32_t selectedOutfit = 0;
    int editedSlot = 0;
    int savedColour = 0;
    Dialog *picker = nullptr;
    QTimer *animation = nullptr;
    std::uint8_t animationStep = 0;
    std::uint8_t tryOn = 0;
};
