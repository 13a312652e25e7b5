/*
 * Shows one house transfer and sends it when the action button is pressed. The constructor builds
 * the widgets; SetInfo then fills them from the server's data and decides what may be typed. It
 * keeps the whole transfer in m_info, because the action sends typed values only while the fields
 * are writable and m_info's values otherwise. The action, both close buttons and Escape all end in
 * Close.
 */
#include "ui/dialogs/houses/dlg_house_transfer.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/HouseWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kBackgroundImage = 1111;
constexpr int kGoldImage = 390;
constexpr std::uint32_t kEditableText = 4839;
constexpr std::uint32_t kFixedText = 4840;
constexpr std::uint32_t kAcceptedText = 4841;
constexpr std::uint32_t kYesText = 192;
constexpr std::uint32_t kNoText = 193;

} // namespace

dlg_house_transfer::dlg_house_transfer(QWidget *parent) : QDialog(parent) { SetupForm(); }

dlg_house_transfer::~dlg_house_transfer() = default;

void dlg_house_transfer::SetupForm()
{
    using namespace HouseWindowParts;
    setObjectName(QStringLiteral("dlg_house_transfer"));
    // Made first, because Qt stacks later children above earlier ones.
    const Frame frame =
        MakeFrame(this, QSize(403, 247), kBackgroundImage, QRect(381, 7, 11, 11), QRect(0, 0, 397, 22));
    lbl_background = frame.background;
    lbl_background->setGeometry(0, 0, 404, 247);
    pb_close = frame.close;
    pb_move = frame.move;
    lbl_title = Title(this, QRect(0, 3, 397, 16), Text(4838));
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 10));
    lbl_info = Label(this, "lbl_info", QRect(20, 31, 366, 41));
    lbl_info->setWordWrap(true);
    lbl_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_info->setText(Text(kEditableText));

    // Captions stand 30 pixels apart; the value fields below carry their own coordinates, so
    // moving a row means changing both.
    const struct
    {
        const char *name;
        int y;
        std::uint32_t text;
    } captions[] = {{"lbl_house", 80, 2430}, {"lbl_owner", 110, 2701}, {"lbl_pass_to", 140, 4826},
                    {"lbl_value", 170, 2256}, {"lbl_accepted", 200, 4829}};
    for (const auto &c : captions)
        Label(this, c.name, QRect(20, c.y, 81, 16), true)->setText(Text(c.text));
    lbl_house_name = Label(this, "lbl_house_name", QRect(115, 80, 241, 16));
    lbl_house_owner_name = Label(this, "lbl_house_owner_name", QRect(115, 110, 241, 16));
    le_pass_to_name = new QLineEdit(this);
    le_pass_to_name->setObjectName(QStringLiteral("le_pass_to_name"));
    le_pass_to_name->setGeometry(114, 138, 152, 20);
    WholeCharacters::Limit(le_pass_to_name, kMaxReceiverLength);
    le_pass_to_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    le_pass_to_name->setFont(Skin::AppFont(QFont::Normal, 8));
    spx_gold = new QSpinBox(this);
    spx_gold->setObjectName(QStringLiteral("spx_gold"));
    spx_gold->setGeometry(113, 171, 130, 22);
    spx_gold->setRange(0, kMaxGold);
    // The action takes the keyboard from the box: emptied, it reads as no
    // gold then, not as the last number it held while being typed in.
    spx_gold->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spx_gold->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spx_gold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spx_gold->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_c_gold = FormParts::Picture(this, "lbl_c_gold", QRect(247, 176, 16, 14), kGoldImage);
    lbl_house_accepted = Label(this, "lbl_house_accepted", QRect(115, 200, 51, 16));
    pb_action = HouseWindowParts::Button(this, "pb_action", QRect(191, 210, 90, 23), Text(2079));
    pb_close_btn = HouseWindowParts::Button(this, "pb_close_btn", QRect(298, 210, 90, 23), Text(147));
    // Connects by object name, so the buttons must exist and be named before this call; renaming
    // pb_action without its slot would leave the button dead.
    QMetaObject::connectSlotsByName(this);
}

// An editable transfer that is not pending leaves the fields writable. One that is neither
// editable nor pending locks them but keeps the action, and a pending one locks them and loses the
// action.
void dlg_house_transfer::SetInfo(const HouseTransferInfo &info)
{
    // Without host or state nothing changes, so m_info and the fields still agree.
    if (!GameWindowHost::Current() || !GameState::Current())
        return;
    m_info = info;
    lbl_house_name->setText(QStringLiteral("%1 %2").arg(HouseWindowParts::Text(info.nameTextId)).arg(info.number));
    lbl_house_owner_name->setText(info.owner);
    le_pass_to_name->setText(info.receiver);
    // The minimum is taken unsigned, before the cast to int: 3000000000 shows as 1000000000
    // instead of turning negative, while m_info keeps the full amount.
    spx_gold->setValue(int(qMin<std::uint32_t>(info.gold, kMaxGold)));
    lbl_house_accepted->setText(HouseWindowParts::Text(info.pending ? kYesText : kNoText));
    // Read-only stays read-only, and a hidden action stays hidden.
    if (!info.editable || info.pending) {
        le_pass_to_name->setReadOnly(true);
        spx_gold->setReadOnly(true);
    }
    if (!info.editable)
        lbl_info->setText(HouseWindowParts::Text(kFixedText));
    // Comes after the editable test, so a transfer that is both fixed and pending shows the
    // accepted text.
    if (info.pending) {
        lbl_info->setText(HouseWindowParts::Text(kAcceptedText));
        pb_action->setEnabled(false);
        pb_action->hide();
    }
}

void dlg_house_transfer::on_pb_action_clicked()
{
    // Fields that cannot be typed in send what the server gave, not the
    // line edit's cut or the spin box's clamp of it.
    if (le_pass_to_name->isReadOnly())
        GameConnection::Instance().SendHouseTransfer(m_info.receiver, m_info.gold);
    else
        GameConnection::Instance().SendHouseTransfer(le_pass_to_name->text(), std::uint32_t(spx_gold->value()));
    // Last, since the values sent are read from this window, which is deleted once hidden.
    Close();
}

void dlg_house_transfer::on_pb_close_clicked() { Close(); }
void dlg_house_transfer::on_pb_close_btn_clicked() { Close(); }

void dlg_house_transfer::Close() { CloseGameWindow(this, WindowId::HouseTransfer); }

void dlg_house_transfer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode replaces the pixels, alpha included, so the fill is 204/255, or 80 percent,
    // opaque whatever was there before; SourceOver is restored so the frame blends on top.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(27, 20, 20, 204));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}

bool dlg_house_transfer::event(QEvent *e)
{
    // Taken before QDialog sees it: its own Escape handling rejects the dialog without going
    // through CloseGameWindow.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
