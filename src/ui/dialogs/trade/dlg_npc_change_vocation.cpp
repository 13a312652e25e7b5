/*
 * Builds a window in which the player picks a main and a second vocation, and sends the pair to
 * the server when confirmed. Open stores the offered records, checks the buttons for the player's
 * present vocations, fills in the numbers and shows the form. From then on the radio buttons
 * themselves hold the choice: a click on a main vocation runs UpdateSelection, which keeps the
 * second choice different from the main one and redraws health and mana from the stored records.
 * Confirming reads both groups afresh, so nothing else has to be kept in step.
 */
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Vocation ids run from 1 to 5 and 0 means none; the arrays of this size are indexed by id - 1,
// except kShownOrder and kLevelY, which go by row.
constexpr int kVocations = 5;
constexpr int kBarFrame = 142;
// Text id of vocation 1; the others follow in id order, so archer (id 5, index 4) has text 268.
constexpr uint32_t kFirstVocationText = 264;
constexpr uint32_t kNoneText = 373;

// Object names by vocation id - 1, and the order the buttons stand in.
const char *const kVocationNames[kVocations] = {"knight", "barbarian", "mage", "shaman", "archer"};
constexpr int kShownOrder[kVocations] = {5, 2, 1, 3, 4};  // archer, barbarian, knight, mage, shaman
// Indexed by the row on screen, not by vocation: archer stands in row 0 and so gets 176.
const int kLevelY[kVocations] = {176, 206, 236, 267, 297};

// A light caption in the application font, bold, 8 points.
StrokeLabel *Stroke(QWidget *parent, const QString &name, const QRect &at)
{
    auto *label = new StrokeLabel(parent);
    label->setObjectName(name);
    label->setGeometry(at);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Skin::AppFont(QFont::Bold, 8));
    label->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    return label;
}

// The order of calls is the order on screen, since each button is appended to the layout. The
// group makes the buttons exclude one another.
QRadioButton *Radio(QWidget *parent, QLayout *layout, QButtonGroup *group, const QString &name)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Skin::AppFont(QFont::Normal, 8));
    FormParts::LightCaption(button);
    layout->addWidget(button);
    group->addButton(button);
    return button;
}

// Unchecks every button of an exclusive group.
void ClearGroup(QButtonGroup *group)
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the loop and then restored.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

QString Fraction(uint32_t value, uint32_t maximum) { return QStringLiteral("%1/%2").arg(value).arg(maximum); }

} // namespace

dlg_npc_change_vocation::dlg_npc_change_vocation(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

dlg_npc_change_vocation::~dlg_npc_change_vocation() = default;

void dlg_npc_change_vocation::SetupForm()
{
    setObjectName(QStringLiteral("dlg_npc_change_vocation"));
    setFixedSize(639, 368);

    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 637, 368);
    {
        // Both skin pictures are painted into one transparent image, so a single label serves as
        // the whole background.
        QImage composed(size(), QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::transparent);
        QPainter p(&composed);
        Skin::DrawAt(p, QPoint(0, 0), 207);
        Skin::DrawAt(p, QPoint(44, 90), 211);
        // Painting must be finished before the image is read for the pixmap.
        p.end();
        lbl_background->setPixmap(QPixmap::fromImage(composed));
    }
    lbl_avatar = new QLabel(this);
    lbl_avatar->setObjectName(QStringLiteral("lbl_avatar"));
    lbl_avatar->setGeometry(0, 0, 138, 156);

    pb_move = FormParts::Mover(this, "pb_move", QRect(140, 26, 497, 57), this);

    lbl_npc_dialog = Stroke(this, QStringLiteral("lbl_npc_dialog"), QRect(150, 44, 470, 35));
    lbl_npc_dialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_npc_dialog->setWordWrap(true);
    lbl_npc_dialog->setStyleSheet(QStringLiteral("color: white;"));

    pb_close = FormParts::CloseButton(this, "pb_close", QRect(615, 30, 11, 11));

    lbl_npc_name = new QLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(150, 27, 501, 16));
    // The name lies over the drag strip and the close icon.
    lbl_npc_name->setAttribute(Qt::WA_TransparentForMouseEvents);

    lbl_main_voc = Stroke(this, QStringLiteral("lbl_main_voc"), QRect(153, 107, 141, 20));
    lbl_sub_voc = Stroke(this, QStringLiteral("lbl_sub_voc"), QRect(306, 107, 151, 20));
    lbl_main_voc->setAlignment(Qt::AlignCenter);
    lbl_sub_voc->setAlignment(Qt::AlignCenter);

    auto *mainBox = new QWidget(this);
    mainBox->setObjectName(QStringLiteral("widget"));
    mainBox->setGeometry(150, 160, 100, 171);
    auto *mainColumn = new QVBoxLayout(mainBox);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    auto *subBox = new QWidget(this);
    subBox->setObjectName(QStringLiteral("widget_2"));
    subBox->setGeometry(310, 160, 100, 201);
    auto *subColumn = new QVBoxLayout(subBox);
    subColumn->setContentsMargins(0, 0, 0, 0);
    mainGroup = new QButtonGroup(this);
    subGroup = new QButtonGroup(this);
    for (int row = 0; row < kVocations; ++row) {
        // The row gives the place on screen and v gives the array slot. In row 0 the id is 5, so v
        // is 4: the archer widgets are stored in slot 4 but stand at the top.
        const int v = kShownOrder[row] - 1;
        const QString name = QLatin1String(kVocationNames[v]);
        lbl_lvl[v] = Stroke(this, QStringLiteral("lbl_lvl_") + name, QRect(49, kLevelY[row], 86, 16));
        rbt_main[v] = Radio(mainBox, mainColumn, mainGroup, QStringLiteral("rbt_") + name);
        rbt_sub[v] = Radio(subBox, subColumn, subGroup, QStringLiteral("rbt_sub_") + name);
    }
    // Added last, so it stands below the five vocations; subBox is 30 pixels taller than mainBox
    // for this sixth row. It is not in rbt_sub, so loops over that array leave it alone.
    rbt_sub_none = Radio(subBox, subColumn, subGroup, QStringLiteral("rbt_sub_none"));

    const struct
    {
        const char *name;
        int y;
        uint32_t textId;
    } skills[] = {{"archery", 175, 369}, {"two_hand", 205, 370}, {"one_hand", 235, 371},
                  {"black_magic", 265, 372}, {"white_magic", 296, 374}};
    // Without a game state the form is still built, but the texts that come from it stay empty.
    const GameState *state = GameState::Current();
    StrokeLabel *values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const QString name = QLatin1String(skills[i].name);
        StrokeLabel *caption = Stroke(this, QStringLiteral("lbl_") + name, QRect(471, skills[i].y, 121, 16));
        if (state)
            caption->setText(state->GetText(skills[i].textId));
        values[i] = Stroke(this, QStringLiteral("lbl_%1_val").arg(name), QRect(571, skills[i].y + 2, 47, 13));
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values[i]->setStyleSheet(QStringLiteral("color: rgb(88,155,210);"));
    }
    // These indices follow the rows of skills above; reordering the rows without changing them
    // would put values beside the wrong captions.
    lbl_archery_val = values[0];
    lbl_two_hand_val = values[1];
    lbl_one_hand_val = values[2];
    lbl_black_magic_val = values[3];
    lbl_white_magic_val = values[4];

    StrokeLabel *hp = Stroke(this, QStringLiteral("lbl_hp"), QRect(470, 109, 21, 16));
    StrokeLabel *mp = Stroke(this, QStringLiteral("lbl_mp"), QRect(470, 133, 21, 16));
    hp->setText(QStringLiteral("Hp"));
    mp->setText(QStringLiteral("Mp"));
    for (StrokeLabel *label : {hp, mp})
        label->setStyleSheet(QStringLiteral("color: white;"));
    lbl_hp_bar = new QLabel(this);
    lbl_hp_bar->setObjectName(QStringLiteral("lbl_hp_bar"));
    lbl_hp_bar->setGeometry(495, 110, 123, 17);
    lbl_mp_bar = new QLabel(this);
    lbl_mp_bar->setObjectName(QStringLiteral("lbl_mp_bar"));
    lbl_mp_bar->setGeometry(495, 135, 123, 17);
    lbl_hp_val = Stroke(this, QStringLiteral("lbl_hp_val"), QRect(498, 107, 117, 20));
    lbl_mp_val = Stroke(this, QStringLiteral("lbl_mp_val"), QRect(498, 132, 117, 20));
    for (StrokeLabel *label : {lbl_hp_val, lbl_mp_val}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Skin::AppFont(QFont::Normal, 7));
        label->setStyleSheet(QStringLiteral("color: white;"));
    }

    pb_confirm = new GameBtn(this);
    pb_confirm->setObjectName(QStringLiteral("pb_confirm"));
    pb_confirm->setGeometry(470, 325, 150, 31);
    // Return in the window changes no vocation: only a click confirms.
    pb_confirm->setAutoDefault(false);
    // Nor Space: the window opens with the keyboard on no button.
    pb_confirm->setFocusPolicy(Qt::NoFocus);

    if (state) {
        lbl_main_voc->setText(state->GetText(367));
        lbl_sub_voc->setText(state->GetText(368));
        for (int v = 0; v < kVocations; ++v) {
            rbt_main[v]->setText(state->GetText(kFirstVocationText + uint32_t(v)));
            rbt_sub[v]->setText(state->GetText(kFirstVocationText + uint32_t(v)));
        }
        rbt_sub_none->setText(state->GetText(kNoneText));
        pb_confirm->setText(state->GetText(111));
    }
    lbl_background->lower();
    // Qt matches slots such as on_rbt_archer_clicked to children by object name, so this must come
    // after all the widgets are made and named. Renaming a widget silently cuts its slot off.
    QMetaObject::connectSlotsByName(this);
}

// The offer is stored even when the window cannot be shown; without a window host or game state
// the form is left as it was.
void dlg_npc_change_vocation::Open(uint32_t npcId, const QString &text, const VocationOffer &offer)
{
    records = offer;
    const GameState *state = GameState::Current();
    if (!GameWindowHost::Current() || !state)
        return;
    lbl_npc_dialog->setText(text);
    FormParts::ShowNpc(npcId, lbl_npc_name, lbl_avatar);
    for (int v = 0; v < kVocations; ++v)
        lbl_lvl[v]->setText(QStringLiteral("Lv. %1").arg(records[size_t(v)].level));

    // If the player has no main vocation, nothing below checks a main button, so a choice left
    // from an earlier opening would otherwise remain.
    ClearGroup(mainGroup);
    ClearGroup(subGroup);
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    const uint8_t main = player ? player->GetVocation() : 0;
    const uint8_t sub = player ? player->GetSubVocation() : 0;
    // An id outside 1 to 5 leaves the main group unchecked, while for the second vocation it
    // selects the "none" button.
    if (main >= 1 && main <= kVocations)
        rbt_main[main - 1]->setChecked(true);
    (sub >= 1 && sub <= kVocations ? rbt_sub[sub - 1] : rbt_sub_none)->setChecked(true);

    // The first five character attributes, in the character sheet's order.
    lbl_one_hand_val->setText(QString::number(state->attributeValue[0]));
    lbl_two_hand_val->setText(QString::number(state->attributeValue[1]));
    lbl_white_magic_val->setText(QString::number(state->attributeValue[2]));
    lbl_black_magic_val->setText(QString::number(state->attributeValue[3]));
    lbl_archery_val->setText(QString::number(state->attributeValue[4]));
    // Called by hand because setChecked does not emit clicked, the signal that the slots listen
    // to.
    UpdateSelection();
    show();
}

// Returns the vocation id, not the array index: with mage checked (index 2) the result is 3. It is
// 0 when no button is checked.
uint8_t dlg_npc_change_vocation::CheckedMain() const
{
    for (int v = 0; v < kVocations; ++v)
        if (rbt_main[v]->isChecked())
            return uint8_t(v + 1);
    return 0;
}

// As CheckedMain, but 0 is also the answer when rbt_sub_none is checked.
uint8_t dlg_npc_change_vocation::CheckedSub() const
{
    for (int v = 0; v < kVocations; ++v)
        if (rbt_sub[v]->isChecked())
            return uint8_t(v + 1);
    return 0;
}

// Keeps the rule that the second vocation differs from the main one, then shows the main
// vocation's record. It works only from the buttons, so it may be called at any time after
// SetupForm.
void dlg_npc_change_vocation::UpdateSelection()
{
    // Frees the button that the previous main vocation had locked before the new one is locked.
    for (QRadioButton *button : rbt_sub)
        button->setEnabled(true);
    const uint8_t main = CheckedMain();
    if (main != 0)
        rbt_sub[main - 1]->setEnabled(false);
    // Disabling a radio button does not uncheck it. If mage is the second vocation and is now
    // clicked as main, the second choice moves to "none" here; otherwise mage would be sent twice.
    if (main != 0 && CheckedSub() == main)
        rbt_sub_none->setChecked(true);
    // Without a main vocation there is no record to show.
    if (main == 0) {
        lbl_hp_val->clear();
        lbl_mp_val->clear();
        lbl_hp_bar->clear();
        lbl_mp_bar->clear();
        return;
    }
    // main is 1 to 5 here, so the index is 0 to 4; the records are in vocation id order.
    const VocationProgress &r = records[main - 1];
    lbl_hp_val->setText(Fraction(r.health, r.maxHealth));
    lbl_mp_val->setText(Fraction(r.mana, r.maxMana));
    lbl_hp_bar->setPixmap(MakeBar(r.health, r.maxHealth, QColor(255, 0, 0)));
    lbl_mp_bar->setPixmap(MakeBar(r.mana, r.maxMana, QColor(0, 144, 255)));
}

// Draws a bar the size of the frame picture, filled in proportion to value. The result is a null
// pixmap if the picture is not available.
QPixmap dlg_npc_change_vocation::MakeBar(uint32_t value, uint32_t maximum, const QColor &fill)
{
    const QImage *frame = Skin::Image(kBarFrame);
    if (!frame)
        return QPixmap();
    QImage bar(frame->size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    QPainter p(&bar);
    // A maximum of 0 gives an empty frame and avoids the division by zero.
    if (maximum != 0) {
        // Rounded up to a whole percent, so a small value still counts as 1. With a frame 123
        // pixels wide, 1 of 300 becomes 1 percent and floor(1.19) = 1 pixel, and 50 of 200 becomes
        // 25 percent and 29 pixels. Working in double keeps value * 100 from overflowing 32 bits.
        const double percent = std::ceil(double(value) * 100.0 / double(maximum));
        // A value above its maximum is cut at the picture's edge.
        const double width = std::min(std::floor(percent * (frame->width() - 4) * 0.01), double(bar.width()));
        // The fill starts 2 pixels in from the left and top, which is why 4 is taken from the
        // width and height.
        p.fillRect(QRect(2, 2, int(width), frame->height() - 4), fill);
    }
    // Drawn after the fill so that the frame lies on top of it.
    p.drawImage(0, 0, *frame);
    p.end();
    return QPixmap::fromImage(bar);
}

// The five main buttons share one handler, which finds out for itself which is checked. The second
// group needs none, as its choice is read on confirming.
void dlg_npc_change_vocation::on_rbt_archer_clicked() { UpdateSelection(); }
void dlg_npc_change_vocation::on_rbt_barbarian_clicked() { UpdateSelection(); }
void dlg_npc_change_vocation::on_rbt_knight_clicked() { UpdateSelection(); }
void dlg_npc_change_vocation::on_rbt_mage_clicked() { UpdateSelection(); }
void dlg_npc_change_vocation::on_rbt_shaman_clicked() { UpdateSelection(); }

// Sends ids, with 0 for no choice: archer with no second vocation goes out as 5 and 0.
void dlg_npc_change_vocation::on_pb_confirm_clicked()
{
    GameConnection::Instance().SendChangeVocation(CheckedMain(), CheckedSub());
    Close();
}

void dlg_npc_change_vocation::on_pb_close_clicked() { Close(); }

// Confirming, the close button and Escape all end here, so the window is closed by its window id
// in each case.
void dlg_npc_change_vocation::Close() { CloseGameWindow(this, WindowId::NpcChangeVocation); }

// Escape is taken before QDialog sees it, because QDialog would reject and hide the window itself
// without going through Close.
bool dlg_npc_change_vocation::event(QEvent *e)
{
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
