/*
 * Takes a name and an amount of gold, asks for confirmation and sends the transfer.
 * on_pb_send_clicked checks the fields and opens the shared message box; the answer arrives in
 * slot_messagebox_gold_transfer_action, which reads the fields again and sends on Yes. The spin
 * box enforces the upper limit, set once in the constructor from the session's gold. The ways out
 * go through Close, which hands the window to the window manager by its id.
 */
#include "ui/dialogs/login/dlg_gold_transfer.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr int kBackgroundImage = 841;
constexpr int kNameLength = 20;
const char *const kWhite = "color: rgb(255, 255, 255);";
const char *const kFieldStyle = "color: rgb(255, 255, 255); background: transparent; border: none;";

} // namespace

dlg_gold_transfer::dlg_gold_transfer(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Dialog);
    // The form is built without texts, so without a state the captions and both buttons stay
    // blank.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(2887));
        lbl_name->setText(state->GetText(355));
        lbl_value->setText(state->GetText(356));
        pb_cancel->setText(state->GetText(112));
        pb_send->setText(state->GetText(2106));
    }
    // With 2500 gold the range becomes 1..2500. With none, a maximum of 0 pulls the minimum down
    // as well, so the value turns 0 and Send merely closes the window.
    spx_value->setMaximum(MaximumAmount(PlayerSession::Instance().gold));
    // What is typed first is the name: with a button holding the keyboard,
    // a blank would press it.
    setTabOrder(let_name, spx_value);
    let_name->setFocus(Qt::OtherFocusReason);
    // Connects the on_ slots by object name; the message box slot does not follow that pattern and
    // is passed to Ask instead.
    QMetaObject::connectSlotsByName(this);
}

dlg_gold_transfer::~dlg_gold_transfer() = default;

void dlg_gold_transfer::SetupForm()
{
    setObjectName(QStringLiteral("dlg_gold_transfer"));
    resize(282, 168);
    const QString white = QLatin1String(kWhite);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 282, 168), kBackgroundImage);
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(0, 5, 300, 20), QStringLiteral("color: rgb(228, 202, 187);"),
                                  true);
    lbl_title->setAlignment(Qt::AlignCenter);
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 300, 31), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(257, 13, 11, 11));
    lbl_name = FormParts::Stroke(this, "lbl_name", QRect(24, 45, 61, 16), white, true);
    lbl_value = FormParts::Stroke(this, "lbl_value", QRect(24, 87, 61, 16), white, true);
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(173, 128, 98, 29), QString());
    pb_cancel->setMinimumSize(90, 25);
    pb_send = FormParts::GreyButton(this, "pb_send", QRect(64, 128, 99, 28), QString());
    pb_send->setMinimumSize(90, 25);
    // Return in a field sends; Cancel, made first, would otherwise take it
    // and throw away what was typed.
    pb_send->setDefault(true);

    spx_value = new QSpinBox(this);
    spx_value->setObjectName(QStringLiteral("spx_value"));
    spx_value->setGeometry(90, 85, 151, 22);
    spx_value->setStyleSheet(QLatin1String(kFieldStyle));
    spx_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spx_value->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spx_value->setGroupSeparatorShown(true);
    // The game's own grouping, as the equipment window shows the gold.
    spx_value->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A spin box starts with 0..99; this holds it at 1 until the constructor sets the real
    // maximum.
    spx_value->setRange(1, 1);
    spx_value->setValue(1);

    let_name = new QLineEdit(this);
    let_name->setObjectName(QStringLiteral("let_name"));
    let_name->setGeometry(92, 45, 149, 20);
    WholeCharacters::Limit(let_name, kNameLength);
    let_name->setStyleSheet(QLatin1String(kFieldStyle));
    let_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    lbl_background->lower();
    // Raised in list order, so the later lies higher: the close button must come after the mover,
    // whose area includes it.
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_title, pb_move, pb_close, lbl_name, lbl_value, pb_cancel,
                                                        pb_send, spx_value, let_name})
        w->raise();
}

// The limit is applied before the conversion, so a large sum cannot overflow int: 5000000000 gives
// 10000000, while 700 stays 700.
int dlg_gold_transfer::MaximumAmount(std::uint64_t gold) { return int(std::min(gold, kMostGold)); }

void dlg_gold_transfer::Close() { CloseGameWindow(this, WindowId::GoldTransfer); }

bool dlg_gold_transfer::event(QEvent *e)
{
    // Caught before QDialog handles the key, so Escape takes the same way out as Cancel instead of
    // the dialog's own reject.
    if (FormParts::IsEscape(e)) {
        Close();
        return false;
    }
    return QDialog::event(e);
}

void dlg_gold_transfer::on_pb_send_clicked()
{
    const QString name = let_name->text();
    const int amount = spx_value->value();
    const GameState *state = GameState::Current();
    // Without a name, an amount, texts or a message box there is nothing to ask, and the window
    // closes without sending.
    if (name.isEmpty() || amount == 0 || !state || !g_messageBox) {
        Close();
        return;
    }
    dlg_messagebox::Ask(this, &dlg_gold_transfer::slot_messagebox_gold_transfer_action, state->GetText(189),
                        state->GetText(7789).arg(QString::number(amount), name),
                        int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), int(MESSAGEBOX_BUTTON::NO));
}

void dlg_gold_transfer::slot_messagebox_gold_transfer_action(MESSAGEBOX_BUTTON type)
{
    // Comes before the answer is looked at, so that the shared box is released after No as well.
    dlg_messagebox::Release();
    // No leaves this window open with the entries in place for correction.
    if (type != MESSAGEBOX_BUTTON::YES)
        return;
    // The question carried just a formatted text, so name and amount come from the fields again
    // and are tested again.
    const QString name = let_name->text();
    const int amount = spx_value->value();
    if (!name.isEmpty() && amount != 0)
        GameConnection::Instance().SendGoldTransfer(name, std::uint32_t(amount));
    Close();
}

void dlg_gold_transfer::on_pb_close_clicked() { Close(); }

void dlg_gold_transfer::on_pb_cancel_clicked() { Close(); }
