/*
 * Follows one forging order from its start to its last result. Start sets the order and the
 * countdown, AddResult counts each finished piece and redraws the bar, and Tick lowers the time
 * and moves the item's animation. The countdown and the results are independent: time reaching 0
 * finishes no piece, and only AddResult moves the bar. The cancel button, the close button and
 * Escape all lead to Close.
 */
#include "ui/dialogs/equipment/dlg_forge_make.h"

#include "core/GameState.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/equipment/ForgeNumbers.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <limits>

using EquipmentWindowParts::Text;

namespace {

// Microseconds in a second: remaining is kept in the small unit so short frames add up, and shown
// in whole seconds.
constexpr std::int64_t kMicroseconds = 1000000;
constexpr int kBarImage = 724;
constexpr std::uint32_t kCancelText = 112;

// Start and AddResult do nothing unless both exist.
bool Present() { return GameState::Current() && GameWindowHost::Current(); }

} // namespace

dlg_forge_make::dlg_forge_make(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    // While open it takes the input from the application's other windows.
    setModal(true);
}

dlg_forge_make::~dlg_forge_make() = default;

void dlg_forge_make::SetupForm()
{
    setObjectName(QStringLiteral("dlg_forge_make"));
    setFixedSize(368, 186);
    const QString light = QStringLiteral("color: rgb(230,230,230);");
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 368, 186), 725);
    lbl_bar_perc = FormParts::Label(this, "lbl_bar_perc", QRect(17, 103, 338, 14), QString(), false);
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(109, 145, 151, 31), Text(kCancelText));
    pb_cancel->setMinimumSize(90, 25);
    // Return in the window is no press: only a click ends the run.
    pb_cancel->setAutoDefault(false);
    // Nor Space: the window opens with the keyboard on no button.
    pb_cancel->setFocusPolicy(Qt::NoFocus);
    lbl_item = FormParts::Label(this, "lbl_item", QRect(8, 30, 64, 64), QString(), false);
    lbl_item->setFixedSize(64, 64);
    lbl_item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_name = FormParts::Stroke(this, "lbl_name", QRect(78, 42, 168, 16), QStringLiteral("color: white;"), true);
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(1, 4, 368, 20), light, true);
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 9));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(Text(2249));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 368, 28), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(348, 10, 11, 11));
    lbl_amount = FormParts::Stroke(this, "lbl_amount", QRect(160, 101, 51, 16),
                                   QStringLiteral("color: rgba(230,230,230,230);"), false);
    lbl_amount->setAlignment(Qt::AlignCenter);
    lbl_success = FormParts::Stroke(this, "lbl_success", QRect(260, 38, 61, 16), light, false);
    lbl_fail = FormParts::Stroke(this, "lbl_fail", QRect(260, 68, 61, 16), light, false);
    lbl_success->setText(Text(2252));
    lbl_fail->setText(Text(2253));
    lbl_success_value = FormParts::Stroke(this, "lbl_success_value", QRect(331, 38, 22, 16),
                                          QStringLiteral("color: rgb(100,230,120);"), false);
    lbl_fail_value = FormParts::Stroke(this, "lbl_fail_value", QRect(331, 68, 22, 16),
                                       QStringLiteral("color: rgb(255,45,45);"), false);
    for (StrokeLabel *value : {lbl_success_value, lbl_fail_value}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setText(QStringLiteral("0"));
    }
    lbl_time = FormParts::Stroke(this, "lbl_time", QRect(80, 76, 141, 16), light, false);
    lbl_amount->setText(QStringLiteral("0/0"));
    lbl_time->setText(QStringLiteral("0s"));
    lbl_background->lower();
    QMetaObject::connectSlotsByName(this);
}

// Replaces the order in place: 20 pieces at 90 seconds give 1800 seconds, kept as 1,800,000,000
// microseconds. The success and failure labels are left as they are.
void dlg_forge_make::Start(std::uint32_t itemTypeId, std::uint32_t count, std::uint32_t secondsPerItem)
{
    if (!Present())
        return;
    item = CreateItem(itemTypeId, 1);
    total = count;
    done = 0;
    // Two u32 always fit 64 bits; the microseconds may not.
    const std::uint64_t seconds = std::uint64_t(count) * secondsPerItem;
    // The largest number of whole seconds that still fits as microseconds, 9,223,372,036,854.
    // Comparing before multiplying matters because signed overflow is undefined behaviour.
    constexpr std::uint64_t kMostSeconds = std::uint64_t(std::numeric_limits<std::int64_t>::max()) / kMicroseconds;
    remaining = seconds > kMostSeconds ? std::numeric_limits<std::int64_t>::max()
                                       : std::int64_t(seconds) * kMicroseconds;
    RefreshPicture();
    lbl_name->setText(EquipmentWindowParts::Name(item.get()));
    lbl_time->setText(ForgeNumbers::FormatDuration(std::uint64_t(remaining / kMicroseconds)));
    // A new run in the open window: the button cancels it again, whatever
    // the last run ended with.
    pb_cancel->setText(Text(kCancelText));
    UpdateProgress();
}

// 0 and 3 return early, so they add no finished piece and leave the bar where it was; they differ
// only in the button's text.
void dlg_forge_make::AddResult(std::uint8_t result)
{
    if (!Present())
        return;
    if (result == 0 || result == 3) {
        pb_cancel->setText(Text(result == 0 ? 147 : 2440));
        remaining = 0;
        return;
    }
    if (result == 1)
        lbl_success_value->setText(QString::number(++successes));
    else if (result == 2)
        lbl_fail_value->setText(QString::number(++failures));
    ++done;
    UpdateProgress();
    // Only the caption changes when the order is full; a click closes the window before and after.
    if (done == total)
        pb_cancel->setText(Text(147));
}

// The countdown runs on while the window is hidden, but the label is written only when it is
// visible and the whole second changed. From 5,000,000 a step of 16,000 leaves 4,984,000, so 5
// becomes 4 and the text is set; the next frames stay at 4 and skip it.
void dlg_forge_make::Tick(int64_t elapsedUs)
{
    const std::int64_t before = remaining / kMicroseconds;
    // A step as long as the rest gives exactly 0, and a negative step counts as none, so remaining
    // neither drops below 0 nor grows.
    remaining = elapsedUs >= remaining ? 0 : remaining - std::max<int64_t>(elapsedUs, 0);
    const std::int64_t after = remaining / kMicroseconds;
    if (isVisible() && after != before)
        lbl_time->setText(ForgeNumbers::FormatDuration(std::uint64_t(after)));
    if (item && item->TickInWindowFrame(quint64(std::max<int64_t>(elapsedUs, 0))) != Item::Unchanged)
        RefreshPicture();
}

// Runs at the start and whenever the animation reports a change. An item of one cell keeps its own
// size at the top left; a larger one is shrunk or grown into the 64 x 64 label with its
// proportions kept, so 64 x 128 becomes 32 x 64.
void dlg_forge_make::RefreshPicture()
{
    const QPixmap *picture = item ? item->GetPixmap() : nullptr;
    if (!picture || picture->isNull()) {
        lbl_item->clear();
        return;
    }
    const ItemType *type = item->GetType();
    if (!type || (type->columns <= 1 && type->rows <= 1)) {
        lbl_item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lbl_item->setPixmap(*picture);
    } else {
        lbl_item->setAlignment(Qt::AlignCenter);
        lbl_item->setPixmap(picture->scaled(lbl_item->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Draws the bar afresh on a transparent image, so a new order with nothing done wipes the old bar.
void dlg_forge_make::UpdateProgress()
{
    lbl_amount->setText(QStringLiteral("%1/%2").arg(done).arg(total));
    QImage bar(lbl_bar_perc->size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    // Also keeps an order of 0 pieces from dividing by zero.
    if (done > 0 && total != 0) {
        QPainter p(&bar);
        // Four pixels less than the label at most: 5 of 20 on a width of 338 gives 334 x 0.25, cut
        // to 83.
        const int width = int(float(lbl_bar_perc->width() - 4) * (float(done) / float(total)));
        Skin::DrawStretched(p, QRect(0, 0, width, lbl_bar_perc->height()), kBarImage);
    }
    lbl_bar_perc->setPixmap(QPixmap::fromImage(bar));
}

bool dlg_forge_make::event(QEvent *e)
{
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}

void dlg_forge_make::Close() { CloseGameWindow(this, WindowId::ForgeMake); }

void dlg_forge_make::on_pb_cancel_clicked() { Close(); }

void dlg_forge_make::on_pb_close_clicked() { Close(); }
