/*
 * Lays out 23 checkable icon buttons, a text field and an OK button, and keeps the choice in the
 * buttons' checked state rather than in a field of its own. A click goes through SetMark, which
 * checks one button and unchecks the others, so they act as one exclusive group. SetMark loads a
 * mark; GetSelectedType and GetDescription give the choice back when signal_update is emitted. OK,
 * the close button and Escape end in hide(), whose hide event untracks the window at its host.
 */
#include "ui/dialogs/minimap/dlg_marks.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kBackgroundImage = 706;
constexpr uint32_t kDescriptionText = 345;

QPushButton *MarkButtonAt(QWidget *parent, const QString &name, int x, int y, int imageId)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 16, 16);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(Skin::Icon(imageId));
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    return button;
}

} // namespace

dlg_marks::dlg_marks(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_marks"));
    setFixedSize(270, 177);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setModal(true);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 270, 177), kBackgroundImage);
    lbl_background->setScaledContents(true);
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 4, 270, 25),
                                 QStringLiteral("color: rgb(230, 230, 230);"), true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Big Map"));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 3, 270, 25), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(248, 13, 11, 11));
    lbl_description = FormParts::Label(this, "lbl_description", QRect(13, 40, 111, 16),
                                       QStringLiteral("color: rgb(230, 230, 230);"), false);
    lbl_description->setText(QStringLiteral("Descrição"));
    le_description = new QLineEdit(this);
    le_description->setObjectName(QStringLiteral("le_description"));
    le_description->setGeometry(15, 62, 241, 20);
    // Types 0 to 13 fill the upper row, 18 pixels apart so that the 16-pixel buttons leave a gap
    // of two. For n = 3 this gives pb_mark03 at x = 47 with type 2 and picture 684.
    for (uint32_t n = 1; n <= 14; ++n) {
        QPushButton *b = MarkButtonAt(this, QStringLiteral("pb_mark%1").arg(n, 2, 10, QLatin1Char('0')),
                                      11 + 18 * int(n - 1), 93, int(682 + n - 1));
        m_marks[b] = Mark{n - 1, int(682 + n - 1)};
    }
    // The lower row carries on with types 14 to 22: n = 1 gives type 14 and picture 1207, n = 9
    // type 22 and picture 1215.
    for (uint32_t n = 1; n <= 9; ++n) {
        QPushButton *b = MarkButtonAt(this, QStringLiteral("pb_mark%1_2").arg(n, 2, 10, QLatin1Char('0')),
                                      56 + 18 * int(n - 1), 112, int(1207 + n - 1));
        m_marks[b] = Mark{n + 13, int(1207 + n - 1)};
    }
    for (const auto &entry : m_marks) {
        QPushButton *button = entry.first;
        const uint32_t type = entry.second.type;
        // The button has already toggled itself when this runs, so a click on the selected one has
        // just unchecked it; SetMark checks it again. Passing the current text back keeps what was
        // typed.
        connect(button, &QPushButton::clicked, this, [this, type] { SetMark(uint8_t(type), GetDescription()); });
    }
    pb_ok = FormParts::GreyButton(this, "pb_ok", QRect(86, 140, 99, 25), QStringLiteral("OK"));
    connect(pb_ok, &QPushButton::clicked, this, &dlg_marks::on_pb_ok_clicked);
    connect(pb_close, &QPushButton::clicked, this, &dlg_marks::on_pb_close_clicked);
    if (GameState *state = GameState::Current())
        lbl_description->setText(state->GetText(kDescriptionText));
}

// During ~QDialog, virtual calls no longer reach this class's hideEvent, so a window destroyed
// while visible is untracked here.
dlg_marks::~dlg_marks() { Untrack(); }

void dlg_marks::SetMark(uint8_t type, const QString &description)
{
    for (const auto &entry : m_marks) {
        QPushButton *button = entry.first;
        if (entry.second.type == type) {
            QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::transparent);
            {
                // The inner block ends the painter before the image is turned into a pixmap.
                QPainter p(&icon);
                Skin::DrawAt(p, QPoint(0, 0), entry.second.imageId);
                // Black at alpha 100 of 255 darkens the picture by about 39 percent.
                p.fillRect(icon.rect(), QColor(0, 0, 0, 100));
            }
            button->setIcon(QIcon(QPixmap::fromImage(icon)));
            button->setChecked(true);
        } else {
            button->setIcon(Skin::Icon(entry.second.imageId));
            button->setChecked(false);
        }
    }
    le_description->setText(description);
}

// Type 0 also belongs to a real button, so a result of 0 does not tell whether one is checked.
uint32_t dlg_marks::GetSelectedType() const
{
    for (const auto &entry : m_marks) {
        if (entry.first->isChecked())
            return entry.second.type;
    }
    return 0;
}

QString dlg_marks::GetDescription() const { return le_description->text(); }

QPushButton *dlg_marks::MarkButton(uint32_t type) const
{
    for (const auto &entry : m_marks) {
        if (entry.second.type == type)
            return entry.first;
    }
    return nullptr;
}

void dlg_marks::on_pb_ok_clicked()
{
    if (!GameState::Current())
        return;
    // Emitted before hiding, so a directly connected receiver reads the choice while the window is
    // still open.
    emit signal_update();
    hide();
}

void dlg_marks::on_pb_close_clicked()
{
    if (GameState::Current())
        hide();
}

void dlg_marks::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject(), which also emits rejected() and finished().
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::event dispatches to the key, show and hide handlers, so those do not run either while
// the host or the game state is missing.
bool dlg_marks::event(QEvent *event)
{
    // Without the game there is nothing to edit.
    if (!GameWindowHost::Current() || !GameState::Current())
        return false;
    return QDialog::event(event);
}

void dlg_marks::showEvent(QShowEvent *event)
{
    // Every use starts in the text, whatever was pressed last time.
    le_description->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void dlg_marks::hideEvent(QHideEvent *event)
{
    Untrack();
    QDialog::hideEvent(event);
}

// Runs from both hideEvent and the destructor, so it can be called twice for one window.
void dlg_marks::Untrack()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->TrackWindow(this, WindowId::MarkEditor, false, false, false);
}
