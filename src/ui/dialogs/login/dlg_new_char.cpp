/*
 * Lets the player put together a new character from a name, a sex, a vocation and six colours, and
 * sends it to the server. Clicks on the radio buttons settle outfitType, colour changes go into
 * colors, and both end in RefreshPreview, which repaints the swatches and the figure. Creating
 * checks the name, sends the request, waits in a box for the answer and then has the login window
 * load the character list again. Closing merely hides the window, and ResetAndShow empties the
 * form for the next use.
 */
#include "ui/dialogs/login/dlg_new_char.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/RandomSource.h"
#include "net/GameConnection.h"
#include "render/CreatureOutfit.h"
#include "ui/dialogs/login/LoginWait.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"
#include "world/Creature.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kBackgroundImage = 129;
constexpr int kMaskImage = 534;
// First of six consecutive pictures, one for each colour slot: slot 2 uses 136.
constexpr int kFirstMarkerImage = 134;
constexpr quint32 kTextConnectFailed = 3;
// The length the name field is limited to. It is larger than kLongestName, which CheckName applies
// after trimming, so spaces around a name do not use up its 20 characters.
constexpr int kNameLength = 30;
constexpr int kLongestName = 20;
constexpr int kMostWords = 3;
// Upper bound for random colours. It lies below kUnsetColour, so a random colour cannot be
// mistaken for an unset slot.
constexpr int kHighestColour = 250;
constexpr int kPreviewSize = 128;
// Four cells in a two by two square fill the 128 pixel preview.
constexpr int kCellSize = 64;
// Sent to the server in place of a slot that still holds -1, since -1 does not fit the unsigned
// byte.
constexpr std::uint8_t kUnsetColour = 255;

// These are text numbers and result codes at once: CheckName returns one as its alert and
// ShowAlert looks up the text under it. Zero is kept for an accepted name, so no entry may be 0.
enum NameText : std::uint32_t {
    kNameEmpty = 2973,
    kEmptyWord = 2974,
    kNameTooLong = 2975,
    kBadWord = 2976,
    kTooManyWords = 2977,
    kShortWord = 2978,
};

// Vocation value, then the outfits of a male and of a female character.
struct Vocation
{
    int value;
    std::uint32_t male;
    std::uint32_t female;
};
// The first column must agree with the numbers CheckedVocation returns, because OutfitFor searches
// by it. Vocation 4 with a female character gives 5125.
constexpr Vocation kVocations[] = {
    {1, 2992, 5101},  // knight
    {2, 5126, 5127},  // barbarian
    {3, 5119, 5122},  // mage
    {4, 5123, 5125},  // shaman
    {5, 5106, 5110},  // archer
};

const char *const kWhite = "color: rgb(255, 255, 255);";
const char *const kRadioStyle =
    "QRadioButton { color: rgb(255, 255, 255); outline: none; }\n"
    "QRadioButton::indicator:unchecked { image: url(:/imagens/radio_uncheck.png); }\n"
    "QRadioButton::indicator:checked { image: url(:/imagens/radio_checked.png); }";
const char *const kClickAreaStyle = "QPushButton { background: transparent; border: none; }";

// The object name given here is what ties a button to its on_..._clicked slot, so renaming one
// means renaming the other. The caption is left to ApplyTexts.
QRadioButton *Radio(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    button->setStyleSheet(QLatin1String(kRadioStyle));
    return button;
}

// The vocation buttons are exclusive among themselves; unchecking the
// checked one needs the exclusivity off for a moment.
void Uncheck(QRadioButton *button)
{
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

QPixmap Swatch(const QSize &size, int colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // A new QImage holds undefined pixels. Source mode replaces them outright, where the default
    // mode would blend a partly transparent colour with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image.rect(), ColorPalette::Instance().GetColor(colour));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

dlg_new_char::dlg_new_char(QWidget *parent) : QDialog(parent)
{
    // -1 marks a slot with no colour yet; RefreshPreview replaces it with the outfit's default.
    colors.fill(-1);
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    ApplyTexts();
    lbl_alert->clear();
    setModal(true);
    // Needs the named children from SetupForm. It also wires the name field's textChanged, so from
    // here on a change of the name re-checks the create button.
    QMetaObject::connectSlotsByName(this);
}

dlg_new_char::~dlg_new_char()
{
    if (picker)
        picker->close();
}

// Creation order matters here, because Qt stacks a later sibling above an earlier one: the
// background comes first, the swatches next, the mask over them and the clickable colour buttons
// on top.
void dlg_new_char::SetupForm()
{
    setObjectName(QStringLiteral("dlg_new_char"));
    resize(534, 510);
    const QString white = QLatin1String(kWhite);

    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 534, 510), kBackgroundImage);
    auto swatch = [this](int slot, int x) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl_cor%1").arg(slot + 1));
        label->setGeometry(x, 367, 19, 21);
        label->setFixedSize(19, 21);
        swatchLabels[std::size_t(slot)] = label;
    };
    // Both lists get their six places up front, because the loops below store by index instead of
    // appending.
    swatchLabels.assign(6, nullptr);
    markerLabels.assign(6, nullptr);
    const int swatchX[6] = {293, 328, 365, 401, 437, 473};
    for (int slot = 0; slot < 4; ++slot)
        swatch(slot, swatchX[slot]);

    lbl_name = FormParts::Stroke(this, "lbl_name", QRect(29, 16, 181, 20), white, true);
    lbl_info2 = FormParts::Stroke(this, "lbl_info2", QRect(248, 14, 251, 20), white, true);
    QFont nine = lbl_info2->font();
    nine.setPointSize(9);
    lbl_info2->setFont(nine);
    lbl_info2->setAlignment(Qt::AlignCenter);
    lbl_info4 = FormParts::Stroke(this, "lbl_info4", QRect(29, 114, 191, 16), white, true);
    lbl_info1 = FormParts::Stroke(this, "lbl_info1", QRect(10, 320, 231, 20), white, true);
    lbl_info1->setAlignment(Qt::AlignCenter);
    lbl_info3 = FormParts::Stroke(this, "lbl_info3", QRect(10, 354, 221, 71), white, false);
    lbl_info3->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lbl_info3->setWordWrap(true);

    lbl_character = new QLabel(this);
    lbl_character->setObjectName(QStringLiteral("lbl_character"));
    lbl_character->setGeometry(300, 125, kPreviewSize, kPreviewSize);

    const int markerX[6] = {292, 327, 364, 400, 436, 472};
    for (int slot = 0; slot < 6; ++slot) {
        // Starts without a picture; PickColor puts one here while this slot's colour is being
        // chosen.
        auto *marker = new QLabel(this);
        marker->setObjectName(QStringLiteral("lbl_key%1").arg(slot + 1));
        marker->setGeometry(markerX[slot], 396, 19, 21);
        marker->setFixedSize(19, 21);
        markerLabels[std::size_t(slot)] = marker;
    }
    for (int slot = 4; slot < 6; ++slot)
        swatch(slot, swatchX[slot]);

    pb_move = FormParts::Mover(this, "pb_move", QRect(4, 4, 508, 41), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(515, 8, 11, 11));
    lbl_mask = FormParts::Picture(this, "lbl_mask", QRect(285, 359, 215, 35), kMaskImage);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(20, 39, 196, 25);
    label->setPixmap(QPixmap(QStringLiteral(":/label001.png")));
    label->setAlignment(Qt::AlignCenter);

    pb_create = FormParts::GreyButton(this, "pb_create", QRect(140, 450, 116, 41), QStringLiteral("Criar"));
    pb_create->setFixedSize(116, 41);
    // Stays off until UpdateCreateButton finds a sex, a vocation and a long enough name.
    pb_create->setEnabled(false);
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(280, 450, 116, 41), QStringLiteral("Cancelar"));
    pb_cancel->setFixedSize(116, 41);

    le_name = new QLineEdit(this);
    le_name->setObjectName(QStringLiteral("le_name"));
    le_name->setGeometry(30, 40, 177, 20);
    WholeCharacters::Limit(le_name, kNameLength);
    QFont bold = le_name->font();
    bold.setBold(true);
    le_name->setFont(bold);
    le_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background: transparent; border: none;"));

    // Radio buttons exclude each other among children of one parent. Sex and vocation therefore
    // sit in separate widgets; in a shared one, choosing a vocation would uncheck the sex.
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(10, 60, 241, 41);
    rbt_male = Radio(widget, "rbt_male", QRect(14, 13, 79, 17));
    rbt_male->setChecked(true);
    rbt_female = Radio(widget, "rbt_female", QRect(124, 13, 74, 17));

    const int colorX[6] = {290, 325, 362, 398, 434, 470};
    for (int slot = 0; slot < 6; ++slot) {
        // Transparent click area over the swatch, 25 pixels square against the swatch's 19 by 21.
        // Its name counts from 1 while the slot counts from 0, so pb_color1 belongs to slot 0.
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pb_color%1").arg(slot + 1));
        button->setGeometry(colorX[slot], 363, 25, 25);
        button->setStyleSheet(QLatin1String(kClickAreaStyle));
        colorButtons[std::size_t(slot)] = button;
    }
    pb_random = FormParts::GreyButton(this, "pb_random", QRect(285, 326, 92, 25), QStringLiteral("Random"));
    pb_default = FormParts::GreyButton(this, "pb_default", QRect(410, 326, 92, 25), QStringLiteral("Default"));
    lbl_alert = FormParts::Stroke(this, "lbl_alert", QRect(20, 413, 481, 20),
                                  QStringLiteral("color: rgb(255, 30, 30);"), true);
    lbl_alert->setAlignment(Qt::AlignCenter);

    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setGeometry(33, 140, 221, 161);
    rbt_archer = Radio(widget_2, "rbt_archer", QRect(0, 7, 201, 17));
    rbt_barbarian = Radio(widget_2, "rbt_barbarian", QRect(0, 38, 201, 17));
    rbt_knight = Radio(widget_2, "rbt_knight", QRect(0, 69, 201, 17));
    rbt_mage = Radio(widget_2, "rbt_mage", QRect(0, 99, 201, 17));
    rbt_shaman = Radio(widget_2, "rbt_shaman", QRect(0, 130, 201, 17));

    // Return in the name presses no button: only a click creates the
    // character, closes the window or changes the colours.
    for (QPushButton *button : {pb_create, pb_cancel, pb_random, pb_default})
        button->setAutoDefault(false);
    for (QPushButton *button : colorButtons)
        button->setAutoDefault(false);
}

void dlg_new_char::ApplyTexts()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    lbl_name->setText(state->GetText(355));
    lbl_info2->setText(state->GetText(363));
    lbl_info4->setText(state->GetText(365));
    lbl_info1->setText(state->GetText(362));
    lbl_info3->setText(state->GetText(364));
    rbt_knight->setText(state->GetText(264));
    rbt_barbarian->setText(state->GetText(265));
    rbt_mage->setText(state->GetText(266));
    rbt_shaman->setText(state->GetText(267));
    rbt_archer->setText(state->GetText(268));
    rbt_male->setText(state->GetText(3444));
    rbt_female->setText(state->GetText(3445));
}

QString dlg_new_char::AlertText() const { return lbl_alert->text(); }

// An unknown vocation gives 0, the value RefreshPreview takes as no outfit. Vocation 1 gives 2992
// for a male and 5101 for a female.
std::uint32_t dlg_new_char::OutfitFor(int vocation, bool female)
{
    for (const Vocation &v : kVocations)
        if (v.value == vocation)
            return female ? v.female : v.male;
    return 0;
}

// Checks the name and returns it tidied, or returns the number of the first complaint with an
// empty name. " joHN smITH " becomes "John Smith" with alert 0. The order of the checks decides
// which complaint the player reads when several apply.
dlg_new_char::NameCheck dlg_new_char::CheckName(const QString &typed)
{
    if (typed.isEmpty())
        return {kNameEmpty, QString()};
    const QString trimmed = typed.trimmed();
    if (trimmed.size() > kLongestName)
        return {kNameTooLong, QString()};
    // Empty parts are kept so that two spaces in a row show up as an empty word and are refused. A
    // name made of spaces alone trims to nothing, splits into one empty part and ends with the
    // same alert.
    const QStringList words = trimmed.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    QString result;
    for (const QString &typedWord : words) {
        // Lower case first, so that the run and vowel checks below ignore case: "Aaaron" counts as
        // three equal letters in a row.
        QString word = typedWord.toLower();
        if (word.isEmpty())
            return {kEmptyWord, QString()};
        if (word.size() < 3)
            return {kShortWord, QString()};
        // Not a letter, so the first letter of a word can't match it and starts a run of 1.
        QChar previous = QLatin1Char('0');
        int run = 0;
        bool vowel = false;
        for (const QChar c : word) {
            if (!c.isLetter())
                return {kBadWord, QString()};
            if (c == previous) {
                // Two equal letters pass and the third fails: "Anna" is accepted, "Annna" is not.
                if (++run == 3)
                    return {kBadWord, QString()};
            } else {
                previous = c;
                run = 1;
            }
            // Only these five letters count as vowels; "Lynn" has none of them and is refused.
            if (QStringLiteral("aeiou").contains(c))
                vowel = true;
        }
        if (!vowel)
            return {kBadWord, QString()};
        word[0] = word[0].toUpper();
        result += word + QLatin1Char(' ');
    }
    // Tested after the loop, so a faulty word is reported before the number of words. "Aba Aba Aba
    // Aba" has 15 characters and four valid words, and fails here.
    if (words.size() > kMostWords)
        return {kTooManyWords, QString()};
    // Trimming drops the space the loop put after the last word.
    return {0, result.trimmed()};
}

bool dlg_new_char::ValidateName()
{
    const NameCheck check = CheckName(le_name->text());
    if (check.alert != 0) {
        ShowAlert(check.alert);
        return false;
    }
    // The tidied name goes back into the field, and on_pb_create_clicked reads it from there. It
    // must therefore read the field after this call, or it would send the text as typed.
    le_name->setText(check.name);
    return true;
}

void dlg_new_char::ShowAlert(std::uint32_t textId)
{
    if (const GameState *state = GameState::Current())
        lbl_alert->setText(state->GetText(textId));
    if (!alertTimer) {
        alertTimer = new QTimer(this);
        connect(alertTimer, &QTimer::timeout, this, &dlg_new_char::slot_timeout_timer);
    }
    // Starting a running timer begins its interval anew, so a second alert gets its full time
    // instead of being wiped by the first one's timeout.
    alertTimer->start(kAlertMs);
}

void dlg_new_char::slot_timeout_timer() { lbl_alert->clear(); }

void dlg_new_char::ResetAndShow()
{
    le_name->clear();
    // Setting a button from code emits no clicked signal, so neither UpdateOutfit nor
    // UpdateCreateButton runs from these lines.
    rbt_male->setChecked(true);
    Uncheck(rbt_female);
    for (QRadioButton *vocation : {rbt_archer, rbt_barbarian, rbt_knight, rbt_mage, rbt_shaman})
        Uncheck(vocation);
    lbl_character->setPixmap(QPixmap());
    // Back to unset, so the next preview takes the defaults of the outfit chosen then, not the
    // colours of the last character.
    colors.fill(-1);
    // The swatches show the colours just forgotten until they are painted again.
    for (QLabel *swatch : swatchLabels)
        swatch->setPixmap(QPixmap());
    // An alert tells of the last attempt (a name taken, a world that did
    // not answer); the new form has made none yet.
    lbl_alert->clear();
    // Called directly because clearing the name signals a change only if there was text. With no
    // vocation checked, the button ends up disabled.
    UpdateCreateButton();
    show();
    activateWindow();
    le_name->setFocus(Qt::OtherFocusReason);
}

// Turns the checked button into the vocation number used by kVocations and by the create request,
// or 0 if none is checked. The buttons exclude each other, so the callers' different orders lead
// to the same result.
int dlg_new_char::CheckedVocation(const std::array<QRadioButton *, 5> &order) const
{
    for (QRadioButton *button : order) {
        if (!button->isChecked())
            continue;
        if (button == rbt_knight)
            return 1;
        if (button == rbt_barbarian)
            return 2;
        if (button == rbt_mage)
            return 3;
        if (button == rbt_shaman)
            return 4;
        // The four others are ruled out above, so this is the archer; a sixth vocation would need
        // its own test before this line.
        return 5;
    }
    return 0;
}

void dlg_new_char::UpdateCreateButton()
{
    const bool sex = rbt_male->isChecked() || rbt_female->isChecked();
    const bool vocation = CheckedVocation({rbt_knight, rbt_barbarian, rbt_mage, rbt_shaman, rbt_archer}) != 0;
    // This counts the raw text, spaces included, and is just a first hurdle: "a b" enables the
    // button, but CheckName then refuses it with kShortWord.
    pb_create->setEnabled(sex && vocation && le_name->text().size() > 2);
}

void dlg_new_char::UpdateOutfit()
{
    UpdateCreateButton();
    const int vocation = CheckedVocation({rbt_archer, rbt_barbarian, rbt_knight, rbt_mage, rbt_shaman});
    // With no vocation checked, the outfit stays what it was, so a click on a sex button alone
    // does not set one.
    if (vocation != 0)
        outfitType = OutfitFor(vocation, !rbt_male->isChecked());
    RefreshPreview();
}

// Repaints the swatches and the figure from outfitType and colors. It also writes: an unset slot
// takes the outfit's default and keeps it. Changing from knight to mage therefore carries the
// colours over, until Default is pressed or the form is reset.
void dlg_new_char::RefreshPreview()
{
    if (outfitType == 0)
        return;
    // A creature made just for this picture, since the outfit cells are fetched for a creature; it
    // is released when the method returns.
    const std::shared_ptr<Creature> creature = Creature::Create(0);
    creature->SetHealthPercent(100);
    creature->SetKind('P');
    creature->SetOutfitType(outfitType);
    creature->SetAnimation('S', 3);
    // The type supplies the default colours, so without it the method leaves before touching
    // colors or the old picture.
    const ItemType *type = creature->GetOutfitType();
    if (!type)
        return;
    std::array<std::uint8_t, 6> look{};
    for (std::size_t slot = 0; slot < colors.size(); ++slot) {
        if (colors[slot] == -1)
            colors[slot] = type->defaultColors[slot];
        look[slot] = std::uint8_t(colors[slot]);
        QLabel *swatch = swatchLabels[slot];
        swatch->setPixmap(Swatch(swatch->size(), colors[slot]));
    }
    // Has to happen before the cells are fetched below, which are asked for with this creature and
    // its colours.
    creature->SetColours(look);

    QImage preview(kPreviewSize, kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    // Clears the undefined pixels of the new image; a cell that is not available then simply stays
    // transparent.
    preview.fill(Qt::transparent);
    {
        QPainter p(&preview);
        // Cells count from 1, with a as the row and b as the column: a = 2, b = 1 is drawn at x 0,
        // y 64.
        for (std::uint8_t a = 1; a <= 2; ++a)
            for (std::uint8_t b = 1; b <= 2; ++b)
                if (const QPixmap *cell = CreatureOutfit::GetOutfitCell(*creature, a, b))
                    p.drawPixmap((b - 1) * kCellSize, (a - 1) * kCellSize, *cell);
    }
    lbl_character->setPixmap(QPixmap::fromImage(preview));
}

// Lets the player choose the colour of one slot, numbered 0 to 5. While the picker is open,
// slot_changeColor may already write trial colours into colors, so the old value is remembered
// first and the final one is settled after the picker closes.
void dlg_new_char::PickColor(int slot)
{
    if (slot < 0 || slot >= int(colors.size()))
        return;
    // Created on first use and kept. Connecting inside this block keeps the signal tied once; a
    // connect on each call would run the slot several times per change.
    if (!picker) {
        picker = new Dialog(this);
        picker->move(pos() + QPoint(200, 420));
        connect(picker, &Dialog::signal_changeColor, this, &dlg_new_char::slot_changeColor);
    }
    // Marks the slot being edited and clears the other five.
    for (int k = 0; k < int(markerLabels.size()); ++k) {
        const QImage *image = k == slot ? Skin::Image(kFirstMarkerImage + k) : nullptr;
        markerLabels[std::size_t(k)]->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
    }
    // An unset slot reaches the picker as 255, because -1 & 0xff is 255. Getting 255 back is then
    // read as no change, and the slot returns to -1.
    const std::int16_t before = colors[std::size_t(slot)];
    picker->slotIndex = slot;
    picker->SelectColor(std::uint8_t(before & 0xff));
    picker->FocusColorTable();
    picker->exec();
    // Closed, or handed back what it was given (Escape, Confirm on no
    // cell): the slot stays as it was, also one with no colour yet.
    const int chosen = picker->chosenColor;
    // Needed even when nothing was chosen, since trial colours may have overwritten the slot;
    // writing back the old value undoes them.
    colors[std::size_t(slot)] = chosen == -1 || chosen == (before & 0xff) ? before : std::int16_t(chosen);
    markerLabels[std::size_t(slot)]->setPixmap(QPixmap());
    RefreshPreview();
}

// Shows a colour while the picker is still open. The index is used as a slot, so anything above 5
// is dropped before it can reach past the array.
void dlg_new_char::slot_changeColor(std::uint8_t index, std::uint8_t cor)
{
    if (index >= colors.size())
        return;
    colors[index] = cor;
    RefreshPreview();
}

// Works before a vocation is chosen too: the preview returns early then, but the colours are kept
// and appear with the first outfit.
void dlg_new_char::on_pb_random_clicked()
{
    for (std::int16_t &colour : colors)
        colour = std::int16_t(RandomSource::Integer(0, kHighestColour));
    RefreshPreview();
}

void dlg_new_char::on_pb_default_clicked()
{
    // If no type is found for the current outfit, the colours stay as they are.
    const ItemType *type = ItemTypeDatabase::Instance().FindType(outfitType);
    if (!type)
        return;
    for (std::size_t slot = 0; slot < colors.size(); ++slot)
        colors[slot] = type->defaultColors[slot];
    RefreshPreview();
}

void dlg_new_char::on_pb_create_clicked()
{
    // The wait below handles events, so another click can arrive while a step is running; it is
    // ignored here.
    if (!GameState::Current() || dlg_wait_connection::IsStepRunning())
        return;
    PlayerSession &session = PlayerSession::Instance();
    // Reset before the request goes out, because the wait ends as soon as this is not 0; a value
    // left from an earlier creation would end it at once.
    session.characterCreated = 0;
    if (!ValidateName())
        return;
    const QString name = le_name->text();
    const std::uint8_t sex = rbt_female->isChecked() ? 2 : 1;
    const int vocation = CheckedVocation({rbt_knight, rbt_barbarian, rbt_mage, rbt_shaman, rbt_archer});
    if (vocation == 0)
        return;
    std::array<std::uint8_t, 6> look{};
    // An unset slot is sent as 255, any other as its colour number.
    for (std::size_t slot = 0; slot < colors.size(); ++slot)
        look[slot] = colors[slot] == -1 ? kUnsetColour : std::uint8_t(colors[slot] & 0xff);

    GameConnection &connection = GameConnection::Instance();
    // If the request can't be made, the form stays open with its entries, so the player can try
    // again.
    if (!connection.CreateCharacter(name, std::uint8_t(vocation), sex, look)) {
        ShowAlert(kTextConnectFailed);
        return;
    }
    LoginWait::Exit exit;
    {
        dlg_wait_connection box(this);
        exit = LoginWait::Run(box, false, LoginWait::kKeepAliveMs, [&session] { return session.characterCreated != 0; });
        box.hide();
    }
    // Taken before Disconnect, so the alert below shows the code as it stood at the end of the
    // wait. ShowAlert uses that code as a text number.
    const quint16 error = connection.GetErrorCode();
    connection.Disconnect();
    if (exit != LoginWait::Exit::Done) {
        ShowAlert(error);
        return;
    }
    hide();
    // The world needs a moment before the new character is in its list.
    QThread::msleep(dlg_login::kReloadPauseMs);
    // Without a login window there is no list to load, and this window just stays hidden.
    if (g_loginWindow)
        g_loginWindow->RequestCharacterList();
}

void dlg_new_char::keyPressEvent(QKeyEvent *e)
{
    // Escape held to cancel the wait of a create repeats on into this
    // window once the wait box is gone; only a press of its own closes it.
    if (e->key() == Qt::Key_Escape && e->isAutoRepeat()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void dlg_new_char::on_pb_close_clicked() { hide(); }
void dlg_new_char::on_pb_cancel_clicked() { hide(); }
void dlg_new_char::on_pb_color1_clicked() { PickColor(0); }
void dlg_new_char::on_pb_color2_clicked() { PickColor(1); }
void dlg_new_char::on_pb_color3_clicked() { PickColor(2); }
void dlg_new_char::on_pb_color4_clicked() { PickColor(3); }
void dlg_new_char::on_pb_color5_clicked() { PickColor(4); }
void dlg_new_char::on_pb_color6_clicked() { PickColor(5); }
// Outfits depend on sex and vocation together, so both groups of buttons take the same path.
void dlg_new_char::on_rbt_male_clicked(bool) { UpdateOutfit(); }
void dlg_new_char::on_rbt_female_clicked() { UpdateOutfit(); }
void dlg_new_char::on_rbt_archer_clicked() { UpdateOutfit(); }
void dlg_new_char::on_rbt_barbarian_clicked() { UpdateOutfit(); }
void dlg_new_char::on_rbt_knight_clicked() { UpdateOutfit(); }
void dlg_new_char::on_rbt_mage_clicked() { UpdateOutfit(); }
void dlg_new_char::on_rbt_shaman_clicked() { UpdateOutfit(); }
// Also runs when ValidateName writes a changed name back, not just on typing.
void dlg_new_char::on_le_name_textChanged(const QString &) { UpdateCreateButton(); }
