/*
 * Asks for a friend's name, a description and a mark, and sends them through GameConnection as an
 * add or an edit. The constructor builds the form and leaves it in add mode; to edit an entry,
 * SetEditMode is called afterwards, which locks the name and keeps it in editName. The mark
 * buttons themselves are the record of the chosen mark: SelectMark sets them and ChosenMark reads
 * them when the entry is sent. Add, cancel, the close button and Escape all end in Close.
 */
#include "ui/dialogs/social/dlg_add_vip.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/VipItem.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/WholeCharacters.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// These numbers are handed to SendVipAction as they stand, so renumbering them changes what is
// sent.
enum VipAction : uint8_t { Add = 0, Edit = 5 };
constexpr int kBackgroundImage = 187;

const char *const kFieldStyle = "QLineEdit { color: white; background: transparent; border: none; }";
const char *const kCaptionStyle = "color: rgb(230, 230, 230);";
const char *const kButtonStyle =
    "QPushButton { color: rgb(230, 230, 230); background-color: rgb(90, 90, 90); border: none; }";

QLabel *Caption(QWidget *parent, const char *name, const QRect &place)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setStyleSheet(QLatin1String(kCaptionStyle));
    return label;
}

QLineEdit *Field(QWidget *parent, const char *name, const QRect &place, int maxLength)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(place);
    WholeCharacters::Limit(field, maxLength);
    field->setFont(Skin::AppFont(75, 8));
    field->setStyleSheet(QLatin1String(kFieldStyle));
    return field;
}

QPushButton *Button(QWidget *parent, const char *name, const QRect &place)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setStyleSheet(QLatin1String(kButtonStyle));
    // Return in a half-typed field is no press: only a click adds or saves.
    button->setAutoDefault(false);
    return button;
}

} // namespace

dlg_add_vip::dlg_add_vip(QWidget *parent) : QDialog(parent)
{
    // The form comes first: the captions and SetAddMode write to its widgets, and CentreOver needs
    // the size fixed there.
    SetupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    // Without a game state the captions stay empty, but the dialog is still built.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(2152));
        lbl_name->setText(state->GetText(355));
        lbl_desc->setText(state->GetText(345));
        pb_cancel->setText(state->GetText(112));
    }
    SetAddMode();
    FormParts::CentreOver(this, parent);
}

dlg_add_vip::~dlg_add_vip() = default;

void dlg_add_vip::SetupForm()
{
    setObjectName(QStringLiteral("dlg_add_vip"));
    setFixedSize(324, 202);
    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    // setFixedSize has already run, so rect() is the full 324 by 202. Being the first child, the
    // label lies under all the others.
    lbl_background->setGeometry(rect());
    lbl_background->setScaledContents(true);
    if (const QImage *image = Skin::Image(kBackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*image));
    else  // a see-through dialog would be lost over the game view
        lbl_background->setStyleSheet(QStringLiteral("background-color: rgba(30, 25, 32, 235);"));

    lbl_title = Caption(this, "lbl_title", QRect(0, 4, 324, 16));
    lbl_title->setAlignment(Qt::AlignCenter);
    // Made after the caption and before the close button. The later sibling lies on top, so a drag
    // on the caption reaches the mover and a click on the cross reaches the button.
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 324, 22), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(306, 6, 11, 11));

    lbl_name = Caption(this, "lbl_name", QRect(24, 32, 276, 16));
    le_name = Field(this, "le_name", QRect(24, 50, 276, 20), 20);
    lbl_desc = Caption(this, "lbl_desc", QRect(24, 78, 276, 16));
    le_desc = Field(this, "le_desc", QRect(24, 96, 276, 20), 200);
    for (int i = 0; i < kMarks; ++i) {
        auto *button = new QPushButton(this);
        // Names count from 01 but marks from 0: the button of mark 3 is pb_mark04, at x 24 + 26 *
        // 3 = 102.
        button->setObjectName(QStringLiteral("pb_mark%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        button->setGeometry(24 + 26 * i, 130, 16, 16);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // The loop index is captured by value, so each button keeps its own mark. Clicking the
        // chosen button would uncheck it, but SelectMark checks it again. setChecked does not emit
        // clicked, so SelectMark cannot set itself off.
        connect(button, &QPushButton::clicked, this, [this, i] { SelectMark(uint8_t(i)); });
        pb_marks[i] = button;
    }
    pb_add = Button(this, "pb_add", QRect(64, 164, 92, 25));
    pb_cancel = Button(this, "pb_cancel", QRect(168, 164, 92, 25));
    // Connects the on_..._clicked slots by object name, so the named buttons must exist by now. A
    // renamed button loses its slot without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void dlg_add_vip::SetAddMode()
{
    // Sets just the button's text and the mark. It does not take back what SetEditMode changes, so
    // it suits a freshly built form.
    if (const GameState *state = GameState::Current())
        pb_add->setText(state->GetText(115));
    SelectMark(0);
}

void dlg_add_vip::SetEditMode(const QString &name, const QString &description, uint8_t mark)
{
    if (const GameState *state = GameState::Current())
        pb_add->setText(state->GetText(1812));
    le_name->setText(name);
    le_desc->setText(description);
    le_name->setReadOnly(true);
    editName = name;
    // The name stays: what the player types goes to the description.
    le_desc->setFocus(Qt::OtherFocusReason);
    editMode = 1;
    // SelectMark uses the mark as an index, so a mark outside the row of buttons becomes 0 here.
    SelectMark(mark < kMarks ? mark : 0);
}

// Needs a mark below kMarks. All buttons are first unchecked and given their plain icons, then the
// chosen one is darkened and checked, so exactly one stays checked.
void dlg_add_vip::SelectMark(uint8_t mark)
{
    for (int i = 0; i < kMarks; ++i) {
        pb_marks[i]->setChecked(false);
        // Mark 0 has no icon, so its button is blank until it is chosen and shows the dark square.
        const QImage *icon = i ? Skin::Image(VipItem::MarkImage(uint8_t(i))) : nullptr;
        pb_marks[i]->setIcon(icon ? QIcon(QPixmap::fromImage(*icon)) : QIcon());
    }
    QImage darkened(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is cleared before anything is drawn on it.
    darkened.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is turned into a pixmap.
        QPainter p(&darkened);
        if (const QImage *icon = mark ? Skin::Image(VipItem::MarkImage(mark)) : nullptr)
            p.drawImage(0, 0, *icon);
        // Black at alpha 150 leaves about 41 percent of the brightness: a white 255 becomes 105.
        // The icon is drawn anew each time, so the darkening does not build up.
        p.fillRect(darkened.rect(), QColor(0, 0, 0, 150));
    }
    pb_marks[mark]->setIcon(QIcon(QPixmap::fromImage(darkened)));
    pb_marks[mark]->setChecked(true);
}

uint8_t dlg_add_vip::ChosenMark() const
{
    for (int i = 0; i < kMarks; ++i)
        if (pb_marks[i]->isChecked())
            return uint8_t(i);
    return 0;
}

void dlg_add_vip::on_pb_add_clicked()
{
    // An edit names the entry itself, not what the field could hold of it.
    GameConnection::Instance().SendVipAction(editMode ? editName : le_name->text(), le_desc->text(), ChosenMark(),
                                             editMode ? Edit : Add);
    // Closes straight after sending, without waiting for an answer.
    Close();
}

void dlg_add_vip::on_pb_cancel_clicked() { Close(); }

void dlg_add_vip::on_pb_close_clicked() { Close(); }

void dlg_add_vip::Close() { CloseGameWindow(this, WindowId::AddVip); }

bool dlg_add_vip::event(QEvent *event)
{
    // Caught before QDialog sees it, because its own handling of Escape would reject the dialog
    // without going through Close.
    if (FormParts::IsEscape(event)) {
        Close();
        return true;
    }
    return QDialog::event(event);
}
