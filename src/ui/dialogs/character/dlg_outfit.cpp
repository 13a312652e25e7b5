/*
 * Keeps the chosen outfit id, the gender box and six colour slots as the window's state, and
 * copies them into a creature of its own that is drawn as the preview. Choosing a row, changing
 * gender or picking a colour updates one of these and runs UpdatePreview, while a timer animates
 * the same creature and redraws it. The outfit map has to be filled before LoadCurrentLook, which
 * looks up the player's present look in it and selects the matching row. The list is rebuilt from
 * that map whenever a filter changes. Confirm sends the selected id with the six colours and
 * closes the window.
 */
#include "ui/dialogs/character/dlg_outfit.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "net/GameConnection.h"
#include "render/CreatureOutfit.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>

using CharacterWindowParts::Text;

namespace {

constexpr int kBackground = 531;
constexpr int kMask = 534;
constexpr int kTurnLeftIcon = 775;
constexpr int kTurnRightIcon = 774;
// The key pictures are consecutive, one per colour slot: slot 0 uses 134 and slot 5 uses 139.
constexpr int kFirstKeyImage = 134;
// Each row carries its outfit id under this role, because filtering and sorting by name leave the
// row number unrelated to the outfit.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kCell = 64;
// Two cells of 64 pixels each way; change it together with kCell and the loops in DrawPreview.
constexpr int kPreviewSize = 128;

// The text lookups in this file run only after this has returned true.
bool Ready() { return GameWindowHost::Current() && GameState::Current(); }

QLabel *PlainLabel(QWidget *parent, const char *name, const QRect &at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    label->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    return label;
}

} // namespace

// The form comes first, since everything after it uses the widgets, and the slots are connected
// last, so filling the combo boxes does not yet run their change handlers.
dlg_outfit::dlg_outfit(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    preview = Creature::Create(0);
    preview->SetKind('P');
    preview->SetHealthPercent(100);
    // Without a local player the preview keeps the speed and sex it was created with.
    if (const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer()) {
        preview->SetSpeed(player->GetSpeed());
        preview->SetPlayerByte(0, player->GetSex());
    }
    preview->SetAnimation('S', 3);

    animation = new QTimer(this);
    connect(animation, &QTimer::timeout, this, &dlg_outfit::slot_timer_timeout);
    // A tick every 16 ms is about 60 a second; AdvanceAnimation decides on each whether the
    // animation has moved on.
    animation->start(16);

    if (Ready()) {
        lbl_title->setText(Text(2401));
        lbl_vocation->setText(Text(346));
        lbl_gender->setText(Text(4799));
        cbx_only_useable->setText(Text(4842));
        pb_confirm->setText(Text(111));
        pb_cancel->setText(Text(112));
        // Entry 0 means every vocation. The entries are added so that the index equals the
        // vocation number, which LoadCurrentLook relies on when it selects by index.
        cbx_vocation->addItem(Text(359), 0);
        for (int v = 1; v <= 5; ++v)
            cbx_vocation->addItem(Text(std::uint32_t(263 + v)), v);
        // The data value 1 makes UpdatePreview take the male look, any other value the female one.
        // The order matters as well: LoadCurrentLook selects index sex - 1.
        cbx_gender->addItem(Text(3444), 1);
        cbx_gender->addItem(Text(3445), 2);
    }
    QMetaObject::connectSlotsByName(this);
}

dlg_outfit::~dlg_outfit() = default;

// Sibling widgets made later lie above earlier ones, so the order here is also the stacking order:
// the background picture goes first, and the close button follows the mover whose area covers it.
// The object names must match the on_... slots, or connectSlotsByName leaves the widget
// unconnected.
void dlg_outfit::SetupForm()
{
    setObjectName(QStringLiteral("dlg_outfit"));
    setFixedSize(609, 361);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 609, 361), kBackground);
    lbl_title = CharacterWindowParts::Caption(this, "lbl_title", QRect(0, 5, 609, 20));
    lbl_title->setAlignment(Qt::AlignCenter);
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 631, 41), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(591, 12, 11, 11));
    lbl_voc = PlainLabel(this, "lbl_voc", QRect(7, 40, 101, 251));

    const auto combo = [this](const char *name, const QRect &at) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(at);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    lbl_vocation = PlainLabel(this, "lbl_vocation", QRect(123, 40, 95, 20));
    cbx_vocation = combo("cbx_vocation", QRect(220, 38, 132, 22));
    lbl_gender = PlainLabel(this, "lbl_gender", QRect(375, 40, 70, 20));
    cbx_gender = combo("cbx_gender", QRect(447, 38, 132, 22));

    twg_outfits = new QTableWidget(0, 1, this);
    twg_outfits->setObjectName(QStringLiteral("twg_outfits"));
    twg_outfits->setGeometry(124, 69, 226, 215);
    // The column leaves 16 of the 226 pixels for the scroll bar, which is always shown.
    twg_outfits->setColumnWidth(0, 210);
    // Lowered first, so that a larger minimum height from the style cannot stop the rows from
    // being 20 pixels high.
    twg_outfits->verticalHeader()->setMinimumSectionSize(1);
    twg_outfits->verticalHeader()->setDefaultSectionSize(20);
    twg_outfits->horizontalHeader()->hide();
    twg_outfits->verticalHeader()->hide();
    twg_outfits->setShowGrid(false);
    twg_outfits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_outfits->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_outfits->setSelectionBehavior(QAbstractItemView::SelectRows);
    twg_outfits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_outfits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_outfits->setFont(Skin::AppFont(QFont::Normal, 8));
    twg_outfits->setStyleSheet(QStringLiteral("QTableWidget { background: rgba(0,0,0,90); color: rgb(210,210,210);"
                                              " border: none; }"
                                              "QTableWidget::item:selected { background: rgb(50,20,20); }")
                               + QLatin1String(Skin::VerticalScrollBarStyle()));

    lbl_char = PlainLabel(this, "lbl_char", QRect(403, 83, 128, 128));
    const auto turn = [this](const char *name, int x, int icon) {
        QPushButton *button = FormParts::CloseButton(this, name, QRect(x, 191, 23, 23));
        button->setIcon(Skin::Icon(icon));
        button->setIconSize(QSize(23, 23));
        return button;
    };
    pb_left = turn("pb_left", 403, kTurnLeftIcon);
    pb_rigth = turn("pb_rigth", 540, kTurnRightIcon);
    lbl_mask = FormParts::Picture(this, "lbl_mask", QRect(377, 233, 215, 35), kMask);

    static constexpr int kColourX[6] = {385, 420, 457, 493, 529, 565};
    static constexpr int kButtonX[6] = {381, 416, 453, 489, 525, 561};
    static constexpr int kKeyX[6] = {384, 419, 456, 492, 528, 564};
    // Slots count from 0 but the object names from 1: slot 0 makes pb_color1, whose click slot
    // calls OpenColorPicker(0).
    for (int slot = 0; slot < 6; ++slot) {
        const QByteArray n = QByteArray::number(slot + 1);
        colourLabels[size_t(slot)] = PlainLabel(this, ("lbl_cor" + n).constData(), QRect(kColourX[slot], 241, 19, 21));
        // The button is transparent and made after the colour label it covers, so the swatch shows
        // through while the button takes the click.
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String("pb_color" + n));
        button->setGeometry(kButtonX[slot], 238, 25, 25);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle())
                              + QStringLiteral("QPushButton { background: transparent; }"));
        keyLabels[size_t(slot)] = PlainLabel(this, ("lbl_key" + n).constData(), QRect(kKeyX[slot], 270, 19, 21));
    }
    cbx_only_useable = new QCheckBox(this);
    cbx_only_useable->setObjectName(QStringLiteral("cbx_only_useable"));
    cbx_only_useable->setGeometry(32, 321, 228, 17);
    cbx_only_useable->setFocusPolicy(Qt::NoFocus);
    cbx_only_useable->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    const auto button = [this](const char *name, int x) {
        auto *b = new GameBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 317, 134, 25);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    pb_confirm = button("pb_confirm", 293);
    pb_cancel = button("pb_cancel", 451);
}

// When no picture is found, the one already shown stays.
void dlg_outfit::SetVocationPicture(std::uint8_t vocation, std::uint8_t sex)
{
    const QPixmap picture = FormParts::Pixmap(CharacterWindowParts::VocationEmblem(vocation, sex));
    if (!picture.isNull())
        lbl_voc->setPixmap(picture);
}

// Rebuilds the rows from the outfit map under the two filters. Emptying the table drops a current
// row, which sets selectedOutfit to 0 through currentItemChanged, so a caller that wants a
// selection must make it after this call.
void dlg_outfit::FillOutfitList()
{
    if (!Ready())
        return;
    // With sorting on, setItem could move the new row at once and the row number would no longer
    // point to it; sorting is therefore off until all rows are in.
    twg_outfits->setSortingEnabled(false);
    twg_outfits->setRowCount(0);
    const int vocation = cbx_vocation->currentData().toInt();
    const bool onlyUsable = cbx_only_useable->isChecked();
    for (const std::shared_ptr<OutfitType> &outfit : outfits) {
        // With vocation 3 and the usable box ticked, only usable outfits of vocation 3 remain;
        // vocation 0 lets all vocations pass.
        if ((vocation != 0 && vocation != outfit->vocation) || (onlyUsable && outfit->usable == 0))
            continue;
        const QString name = Text(outfit->nameTextId);
        auto *item = new QTableWidgetItem(name);
        item->setData(kIdRole, outfit->id);
        item->setToolTip(PlainToolTip(name));
        const int row = twg_outfits->rowCount();
        twg_outfits->insertRow(row);
        twg_outfits->setItem(row, 0, item);
    }
    twg_outfits->sortItems(0, Qt::AscendingOrder);
    twg_outfits->setSortingEnabled(true);
}

void dlg_outfit::on_twg_outfits_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    selectedOutfit = current ? current->data(kIdRole).toUInt() : 0;
    UpdatePreview();
}

// Carries the selected outfit, gender and colours into the preview creature, repaints the six
// swatches and decides whether confirm is shown. An id that is not in the map changes nothing, so
// the last preview stays visible while no row is selected.
void dlg_outfit::UpdatePreview()
{
    const std::shared_ptr<OutfitType> outfit = outfits.value(selectedOutfit);
    if (!outfit)
        return;
    const std::uint32_t look = cbx_gender->currentData().toInt() == 1 ? outfit->maleLook : outfit->femaleLook;
    preview->SetOutfitType(look);
    CreatureOutfit::ClearOutfitImages(*preview);
    preview->Stand();
    const ColorPalette &palette = ColorPalette::Instance();
    std::array<std::uint8_t, 6> bytes{};
    for (size_t slot = 0; slot < colours.size(); ++slot) {
        QLabel *label = colourLabels[slot];
        QPixmap swatch(label->size());
        // Colours are held in 16 bits but only the low byte is the palette index; the bytes for
        // the creature are cut the same way, so swatch and preview agree.
        swatch.fill(palette.GetColor(colours[slot] & 0xff));
        label->setPixmap(swatch);
        bytes[slot] = std::uint8_t(colours[slot]);
    }
    preview->SetColours(bytes);
    if (!preview->GetOutfitType())
        return;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    const std::uint8_t vocation = player ? player->GetVocation() : 0;
    // Shown only for a usable outfit of the player's own vocation. The vocation filter can list
    // outfits of other vocations, and those can be previewed but not confirmed.
    pb_confirm->setVisible(outfit->usable != 0 && vocation == outfit->vocation);
    DrawPreview();
}

// Puts the creature together from two rows and two columns of cells numbered from 1: row 2, column
// 1 lands at x 0, y 64. A missing cell leaves its quarter transparent.
void dlg_outfit::DrawPreview()
{
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        for (std::uint8_t r = 1; r <= 2; ++r)
            for (std::uint8_t c = 1; c <= 2; ++c)
                if (const QPixmap *cell = CreatureOutfit::GetOutfitCell(*preview, r, c))
                    p.drawPixmap(kCell * (c - 1), kCell * (r - 1), *cell);
    }
    lbl_char->setPixmap(QPixmap::fromImage(image));
}

void dlg_outfit::slot_timer_timeout()
{
    // A new animation starts only when the creature has advanced and is back in state 'S'. The
    // step runs 0 to 4 and wraps, choosing W, W, A, S, S; as it starts at 0 and is raised first,
    // the first round begins W, A, S, S, W.
    if (preview->AdvanceAnimation() && preview->GetState() == 'S') {
        ++animationStep;
        if (animationStep > 4)
            animationStep = 0;
        const char next = animationStep <= 1 ? 'W' : animationStep == 2 ? 'A' : 'S';
        preview->SetAnimation(next, preview->GetDirection());
    }
    DrawPreview();
}

void dlg_outfit::on_pb_left_clicked()
{
    // Steps through the directions 1, 2, 3, 4 and back to 1: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1.
    preview->SetDirection(std::uint8_t(preview->GetDirection() % 4 + 1));
    DrawPreview();
}

void dlg_outfit::on_pb_rigth_clicked()
{
    const std::uint8_t d = preview->GetDirection();
    // The opposite way round: 4 goes to 3 and 1 wraps to 4. A direction outside 1 to 4 also
    // becomes 4.
    preview->SetDirection(d <= 1 || d > 4 ? 4 : std::uint8_t(d - 1));
    DrawPreview();
}

// Does nothing without a local player. The steps overlap on purpose of state: filling the list can
// reset the selection, so the row is chosen only after the last fill.
void dlg_outfit::LoadCurrentLook()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (!player)
        return;
    const std::uint8_t sex = player->GetSex();
    const std::uint8_t vocation = player->GetVocation();
    const std::uint32_t look = player->GetOutfitId();
    SetVocationPicture(vocation, sex);
    for (size_t slot = 0; slot < colours.size(); ++slot)
        colours[slot] = player->GetColours()[slot];
    // Either gender's look counts as a match, so the outfit is found whatever the gender box
    // shows.
    const auto wears = [look](const OutfitType &o) { return o.maleLook == look || o.femaleLook == look; };
    for (const std::shared_ptr<OutfitType> &outfit : outfits)
        if (wears(*outfit)) {
            selectedOutfit = outfit->id;
            UpdatePreview();
            break;
        }
    FillOutfitList();
    // Sex 1 selects index 0 and sex 2 index 1; sex 0 gives -1, which leaves no entry chosen.
    cbx_gender->setCurrentIndex(int(sex) - 1);
    UpdatePreview();
    // A single outfit is listed with the vocation filter off, so it appears whatever its vocation,
    // and its row is selected even if the player does not wear it. The try-on state always comes
    // this way.
    if (outfits.size() == 1) {
        cbx_vocation->setCurrentIndex(0);
        FillOutfitList();
        twg_outfits->setCurrentCell(0, 0);
        return;
    }
    // A vocation above 5 has no entry; index -1 then yields 0 as the filter value, and all
    // vocations are listed.
    cbx_vocation->setCurrentIndex(vocation <= 5 ? int(vocation) : -1);
    // Called directly because the combo box signals only a real change of index; if it already
    // stood there, the list would not be refilled.
    FillOutfitList();
    for (int row = 0; row < twg_outfits->rowCount(); ++row) {
        const std::shared_ptr<OutfitType> outfit = outfits.value(twg_outfits->item(row, 0)->data(kIdRole).toUInt());
        if (outfit && wears(*outfit)) {
            twg_outfits->setCurrentCell(row, 0);
            break;
        }
    }
}

// Replaces the whole outfit map with the one offered look, so the outfits set before are gone
// until SetOutfits is called again.
void dlg_outfit::ShowTryOn(std::uint32_t nameTextId, std::uint32_t maleLook, std::uint32_t femaleLook)
{
    if (!Ready())
        return;
    lbl_title->setText(Text(3419));
    pb_cancel->setText(Text(147));
    // A shown window becomes modal only when it is shown again.
    if (isVisible() && !isModal())
        hide();
    setModal(true);
    tryOn = 1;
    // UpdatePreview changes only the visibility of this button, so it stays disabled through the
    // calls below.
    pb_confirm->setEnabled(false);
    cbx_vocation->setEnabled(false);
    auto offered = std::make_shared<OutfitType>();
    offered->nameTextId = nameTextId;
    offered->maleLook = maleLook;
    offered->femaleLook = femaleLook;
    outfits.clear();
    // Stored under key 0, the id that selectedOutfit is set to below. That last selection and
    // update show the offered look even when LoadCurrentLook returned early for want of a player.
    outfits.insert(0, offered);
    LoadCurrentLook();
    selectedOutfit = 0;
    UpdatePreview();
    show();
    activateWindow();
}

void dlg_outfit::on_cbx_vocation_currentIndexChanged(int) { FillOutfitList(); }

void dlg_outfit::on_cbx_only_useable_stateChanged(int) { FillOutfitList(); }

void dlg_outfit::on_cbx_gender_currentIndexChanged(int) { UpdatePreview(); }

// Starts editing one slot with the single picker, which is made on first use, reused for all six
// slots and owned by this window.
void dlg_outfit::OpenColorPicker(int slot)
{
    if (slot < 0 || slot >= int(colours.size()))
        return;
    if (!picker) {
        picker = new Dialog(this);
        picker->move(x() + 200, y() + 420);
        connect(picker, &Dialog::signal_changeColor, this, &dlg_outfit::slot_changeColor);
        connect(picker, &Dialog::signal_updateColor, this, &dlg_outfit::slot_updateColor);
    }
    // Marks the edited slot and clears the other five marks; slot 2 shows picture 136.
    for (int k = 0; k < int(keyLabels.size()); ++k)
        keyLabels[size_t(k)]->setPixmap(k == slot ? FormParts::Pixmap(kFirstKeyImage + k) : QPixmap());
    editedSlot = slot;
    // Kept because slot_changeColor overwrites the slot while colours are being tried;
    // slot_updateColor puts it back if none is chosen.
    savedColour = colours[size_t(slot)];
    picker->slotIndex = slot;
    picker->SelectColor(std::uint8_t(colours[size_t(slot)]));
    picker->FocusColorTable();
    picker->show();
}

// Shows a colour from the picker at once, before it is final. The index comes with the signal, so
// it is checked against the six slots.
void dlg_outfit::slot_changeColor(std::uint8_t index, std::uint8_t cor)
{
    if (index >= colours.size())
        return;
    colours[index] = cor;
    UpdatePreview();
}

// Ends the edit with the chosen colour, or with the saved one when chosenColor is -1: a slot that
// held 10 and was tried with 40 goes back to 10.
void dlg_outfit::slot_updateColor()
{
    const int chosen = picker ? picker->chosenColor : -1;
    colours[size_t(editedSlot)] = std::uint16_t(chosen == -1 ? savedColour : chosen);
    keyLabels[size_t(editedSlot)]->setPixmap(QPixmap());
    UpdatePreview();
}

// Sends the id and the low byte of each colour, then closes without waiting for an answer. With no
// outfit selected the window stays open.
void dlg_outfit::on_pb_confirm_clicked()
{
    const std::shared_ptr<OutfitType> outfit = outfits.value(selectedOutfit);
    if (!outfit)
        return;
    std::array<std::uint8_t, 6> bytes{};
    for (size_t slot = 0; slot < colours.size(); ++slot)
        bytes[slot] = std::uint8_t(colours[slot]);
    GameConnection::Instance().SendSetOutfit(outfit->id, bytes);
    Close();
}

void dlg_outfit::on_pb_cancel_clicked() { Close(); }

void dlg_outfit::on_pb_close_clicked() { Close(); }

void dlg_outfit::Close() { CloseGameWindow(this, WindowId::Outfit); }

bool dlg_outfit::event(QEvent *e)
{
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}

void dlg_outfit::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        // Source mode writes the colour with its alpha instead of blending it, giving a backdrop
        // of 60 percent opacity (153 of 255) whatever was there before. The frame needs normal
        // blending again.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), QColor(0, 0, 0, 153));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Skin::PaintFrame(p, rect());
    }
    QDialog::paintEvent(e);
}
