/*
 * Builds the modal box shown while a login step waits and turns its spinner. The constructor
 * counts the box in liveBoxes and the destructor takes it out again, so IsStepRunning follows the
 * lifetime of the boxes, not whether they are visible. No timer runs here: the owner drives the
 * spinner by passing elapsed milliseconds to Advance. Close and Escape both end in reject(), which
 * raises the flag and then lets the dialog hide.
 */
#include "ui/dialogs/login/dlg_wait_connection.h"

#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int BackgroundImage = 720;
constexpr int SpinnerImage = 721;
} // namespace

int dlg_wait_connection::liveBoxes = 0;

dlg_wait_connection::dlg_wait_connection(QWidget *parent) : QDialog(parent)
{
    ++liveBoxes;
    SetupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    if (const QImage *bg = Skin::Image(BackgroundImage))
        lbl_background->setPixmap(QPixmap::fromImage(*bg));
    if (const QImage *spinner = Skin::Image(SpinnerImage))
        lbl_img->setPixmap(QPixmap::fromImage(*spinner));
    setModal(true);
}

dlg_wait_connection::~dlg_wait_connection()
{
    --liveBoxes;
}

void dlg_wait_connection::SetupForm()
{
    setObjectName(QStringLiteral("dlg_wait_connection"));
    resize(134, 158);

    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 134, 158);

    pb_cancel = new GameBtn(this);
    pb_cancel->setObjectName(QStringLiteral("pb_cancel"));
    pb_cancel->setGeometry(30, 124, 77, 25);
    pb_cancel->setFixedSize(77, 25);
    QFont f = pb_cancel->font();
    f.setWeight(QFont::Bold);
    pb_cancel->setFont(f);
    pb_cancel->setStyleSheet(QStringLiteral(
        "QPushButton{ color: rgb(230, 230, 230); border: none; outline: none; "
        "background-color: rgb(90, 90, 90); margin: 0px; padding: 0px; }\n"
        "QPushButton:pressed{ background-color: rgb(60, 60, 60); }"));
    pb_cancel->setText(QStringLiteral("Close"));
    // The box takes the keyboard just after the Return that started the
    // step: a second Return is no cancel (Escape is).
    pb_cancel->setAutoDefault(false);

    lbl_img = new QLabel(this);
    lbl_img->setObjectName(QStringLiteral("lbl_img"));
    lbl_img->setGeometry(12, 11, 110, 110);
    lbl_img->setFixedSize(110, 110);

    // Connects on_pb_cancel_clicked by name, so pb_cancel must exist and carry its object name by
    // now.
    QMetaObject::connectSlotsByName(this);
}

void dlg_wait_connection::Advance(qint64 ms)
{
    spinnerTime += ms;
    // The surplus is dropped, not carried over: 950 ms plus 100 gives 0, not 50.
    if (spinnerTime >= 1000)
        spinnerTime = 0;
    const float angle = float(spinnerTime) * 360.0f * 0.001f;

    const QImage *spinner = Skin::Image(SpinnerImage);
    if (!spinner)
        return;
    // Turned afresh from the skin's picture each time, so resampling blur does not add up.
    QImage turned(spinner->size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        // The block ends this painter before the picture is converted below.
        QPainter p(&turned);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QPointF centre(spinner->width() / 2.0, spinner->height() / 2.0);
        p.translate(centre);
        p.rotate(qreal(angle));
        p.translate(-centre);
        p.drawImage(QPointF(0, 0), *spinner);
    }
    lbl_img->setPixmap(QPixmap::fromImage(turned));
}

void dlg_wait_connection::reject()
{
    // Set before the base call, so whatever reacts to the rejection already finds the box
    // cancelled.
    cancelled = true;
    QDialog::reject();
}

void dlg_wait_connection::on_pb_cancel_clicked()
{
    reject();
}
