/*
 * Lays out a fixed-size frameless dialog that asks whether to repair a batch of items for a gold
 * price, and reports a yes by sending the batch id to the server. The constructor builds the
 * widgets once with confirm off; each call to Open then fills in one question and decides whether
 * confirm can be pressed. Confirming only sends the id and does not close the dialog, while
 * cancelling goes through the window host, which manages showing and hiding.
 */
#include "ui/dialogs/equipment/dlg_repair_batch.h"

#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QPainter>

using EquipmentWindowParts::Text;

namespace {

const QString kGold = QStringLiteral("color: rgb(213,194,53);");
const QString kLight = QStringLiteral("color: rgb(230,230,230);");

} // namespace

dlg_repair_batch::dlg_repair_batch(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    FormParts::CentreOver(this, parent);
}

dlg_repair_batch::~dlg_repair_batch() = default;

void dlg_repair_batch::SetupForm()
{
    setObjectName(QStringLiteral("dlg_repair_batch"));
    setFixedSize(440, 220);
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 440, 40), this);
    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(20, 14, 400, 24), kGold, true);
    // The title covers y 14 to 38, inside the 40 pixel drag strip, so without this a drag begun on
    // the text would not reach the strip.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl_question = FormParts::Stroke(this, "lbl_question", QRect(20, 44, 400, 58), kLight, false);
    lbl_question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_question->setWordWrap(true);
    lbl_total_items = FormParts::Stroke(this, "lbl_total_items", QRect(25, 112, 270, 28), kLight, true);
    lbl_gold = FormParts::Stroke(this, "lbl_gold", QRect(25, 145, 270, 28), kLight, true);
    lbl_total_items_value = FormParts::Stroke(this, "lbl_total_items_value", QRect(295, 112, 120, 28), kGold, true);
    lbl_gold_value = FormParts::Stroke(this, "lbl_gold_value", QRect(295, 145, 120, 28), kGold, true);
    for (StrokeLabel *value : {lbl_total_items_value, lbl_gold_value})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_total_items->setText(Text(358));
    lbl_gold->setText(Text(2256));
    pb_confirm = FormParts::GreyButton(this, "pb_confirm", QRect(236, 184, 90, 25), Text(111));
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(334, 184, 90, 25), Text(112));
    // Off until Open supplies a batch, as there is no id to send before that.
    pb_confirm->setEnabled(false);
    // Return in the window is no press: only a click repairs or cancels.
    for (GameBtn *b : {pb_confirm, pb_cancel})
        b->setAutoDefault(false);
    connect(pb_cancel, &QPushButton::clicked, this, &dlg_repair_batch::reject);
    connect(pb_confirm, &QPushButton::clicked, this, &dlg_repair_batch::slot_confirm);
}

void dlg_repair_batch::Open(std::uint32_t id, std::uint32_t titleTextId, const QString &question,
                            std::uint32_t itemCount, std::uint64_t gold)
{
    batchId = id;
    // Id 0 skips the lookup; that case and an id whose text is empty both end at text 270.
    QString title = titleTextId ? Text(titleTextId) : QString();
    if (title.isEmpty())
        title = Text(270);
    lbl_title->setText(title);
    setWindowTitle(title);
    lbl_question->setText(question);
    // %L1 writes the number with the default locale's digit grouping, so 1250000 reads 1,250,000
    // under English settings.
    lbl_total_items_value->setText(QStringLiteral("%L1").arg(itemCount));
    lbl_gold_value->setText(QStringLiteral("%L1").arg(gold));
    // Set on every call, in both directions, so a zero in a new question also turns off a button
    // that the previous question had enabled.
    pb_confirm->setEnabled(batchId != 0 && itemCount != 0 && gold != 0);
}

void dlg_repair_batch::slot_confirm()
{
    if (batchId != 0)
        GameConnection::Instance().SendRepairBatch(batchId);
}

// Reached from the cancel button and from QDialog's own handling of Escape. With a host the hiding
// is left to it; the base class closes the dialog only when there is no host.
void dlg_repair_batch::reject()
{
    if (GameWindowHost *windows = GameWindowHost::Current())
        windows->ShowRepairBatch(false, true, true);
    else
        QDialog::reject();
}

void dlg_repair_batch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode replaces the pixels, alpha included, so the ground ends at exactly alpha 204 (80
    // percent) however often it is repainted. SourceOver must be back before the frame is drawn,
    // or the frame's transparent pixels would erase the ground.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(27, 20, 20, 204));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Skin::PaintFrame(p, rect());
}
