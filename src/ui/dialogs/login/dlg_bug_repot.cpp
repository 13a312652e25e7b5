/*
 * Builds the report form in code and turns its input into one request. The constructor prepares it
 * for a report without a name; Open then swaps title and categories and keeps the name that
 * on_pb_send_clicked passes on. Each change of the description runs through Filtered, so what Send
 * reads has been blanked and cut already. Send, the close button, Escape and the shortcut all end
 * in Close, which goes through the window host when there is one.
 */
#include "ui/dialogs/login/dlg_bug_repot.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "platform/VirtualKeys.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

constexpr int kBackgroundImage = 808;
constexpr quint8 kReportShortcut = 21;
const char *const kCaptionStyle = "color: rgb(250, 250, 250);";

// Category value and text id, in list order.
struct Category
{
    // Sent to the server as one byte, so it has to stay within 0 to 255.
    int value;
    quint32 text;
};
// The value is stored with its entry, so the place in the list does not matter to the server: the
// eighth entry here sends 10, not 7.
constexpr Category kUnnamed[] = {{0, 137}, {1, 2679}, {2, 136}, {3, 2680}, {4, 2681}, {5, 2682}, {6, 2629}, {10, 2683}};
constexpr Category kNamed[] = {{7, 2689}, {8, 2690}, {9, 355}, {10, 2683}};

const char *const kComboStyle =
    "QComboBox { color: rgb(191, 191, 191); background: transparent; border: none; }\n"
    "QComboBox::drop-down { background: transparent; border: none; }\n"
    "QComboBox QAbstractItemView { color: rgb(191, 191, 191); background-color: rgb(26, 24, 24); "
    "border: 1px solid rgb(120, 116, 116); selection-background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 rgb(55, 55, 55), stop:1 rgb(30, 30, 30)); }";

// Judges one UTF-16 unit. The listed values all lie below 0x100, so half of a surrogate pair never
// matches and blanking cannot break a pair.
bool IsFiltered(QChar c)
{
    switch (c.unicode()) {
    case 0x27: case 0x5c: case 0x22: case 0x3b: case 0x40: case 0x2a: case 0x7e: case 0x25: case 0xb4: case 0x60:
    case 0x2f:
        return true;
    default:
        return false;
    }
}

} // namespace

dlg_bug_repot::dlg_bug_repot(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    // Without a game state the English texts from SetupForm stay and the category list is empty.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(2684));
        lbl_category->setText(state->GetText(360));
        lbl_description->setText(state->GetText(345));
        pb_send->setText(state->GetText(2106));
        FillCategories(false);
    }
    // Qt ties the on_... slots to the children by object name, so they must exist by now; giving
    // pb_send another object name would cut its slot off.
    QMetaObject::connectSlotsByName(this);
}

dlg_bug_repot::~dlg_bug_repot() = default;

void dlg_bug_repot::SetupForm()
{
    setObjectName(QStringLiteral("dlg_bug_repot"));
    resize(614, 395);
    setMinimumSize(614, 395);
    setFocusPolicy(Qt::StrongFocus);
    const QString caption = QLatin1String(kCaptionStyle);

    cbx_town_filter = new QComboBox(this);
    cbx_town_filter->setObjectName(QStringLiteral("cbx_town_filter"));
    cbx_town_filter->setGeometry(90, 29, 188, 29);
    cbx_town_filter->setFocusPolicy(Qt::NoFocus);
    cbx_town_filter->setStyleSheet(QLatin1String(kComboStyle));
    // A click on the list, which takes no keyboard, gives the keyboard to
    // the window itself: once a category is chosen, typing goes on in the
    // description.
    connect(cbx_town_filter, QOverload<int>::of(&QComboBox::activated), this, [this] { tet_description->setFocus(); });
    lbl_category = FormParts::Stroke(this, "lbl_category", QRect(23, 36, 71, 16), caption, true);
    lbl_category->setText(QStringLiteral("Category"));
    lbl_description = FormParts::Stroke(this, "lbl_description", QRect(23, 77, 81, 16), caption, true);
    lbl_description->setText(QStringLiteral("Description"));

    tet_description = new QTextEdit(this);
    tet_description->setObjectName(QStringLiteral("tet_description"));
    tet_description->setGeometry(22, 106, 569, 226);
    tet_description->setFocusPolicy(Qt::StrongFocus);
    // Pasted text comes in plain, so what is seen is what toPlainText gives to the filter, the
    // counter and the request.
    tet_description->setAcceptRichText(false);
    tet_description->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; "
                                                  "color: rgb(250, 250, 250); }\n")
                                   + QLatin1String(Skin::VerticalScrollBarStyle()));
    Skin::PrepareScrollBar(tet_description->verticalScrollBar());

    lbl_title = FormParts::Stroke(this, "lbl_title", QRect(0, 4, 607, 20), QStringLiteral("color: rgb(228, 202, 187);"),
                                  true);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(QStringLiteral("Bug Report"));
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(592, 10, 11, 11));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 607, 31), this);
    // The move strip spans the title row; the close button stays clickable on it.
    pb_close->raise();
    lbl_chars = FormParts::Stroke(this, "lbl_chars", QRect(23, 336, 111, 16), QStringLiteral("color: rgb(255, 255, 255);"),
                                  false);
    lbl_chars->setText(QStringLiteral("0/1000"));
    pb_send = FormParts::GreyButton(this, "pb_send", QRect(469, 345, 121, 29), QStringLiteral("Send"));
    pb_send->setMinimumSize(100, 29);
    pb_send->setFocusPolicy(Qt::NoFocus);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 614, 395), kBackgroundImage);
    // Made last, the picture would cover the other children; this puts it beneath them.
    lbl_background->lower();
}

void dlg_bug_repot::FillCategories(bool named)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // The constructor has filled the list before Open fills it again; without this both sets would
    // stand in it, value 10 twice.
    cbx_town_filter->clear();
    if (named) {
        for (const Category &c : kNamed)
            cbx_town_filter->addItem(state->GetText(c.text), c.value);
    } else {
        for (const Category &c : kUnnamed)
            cbx_town_filter->addItem(state->GetText(c.text), c.value);
    }
}

// Without a game state nothing changes, the name included. A description already typed is kept.
void dlg_bug_repot::Open(const QString &reportedName)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    lbl_title->setText(state->GetText(2688));
    FillCategories(true);
    m_reported = reportedName;
}

void dlg_bug_repot::Close()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowBugRepot(false, true, QString());
    else
        hide();
}

bool dlg_bug_repot::event(QEvent *e)
{
    // Keys arrive here when the window itself has the keyboard, or when the child that has it does
    // not accept them. Without a state or a host the key takes the dialog's usual way, where
    // Escape rejects.
    if (e->type() == QEvent::KeyPress) {
        const GameState *state = GameState::Current();
        if (state && GameWindowHost::Current()) {
            const auto *key = static_cast<QKeyEvent *>(e);
            const Qt::KeyboardModifiers m = key->modifiers();
            const quint8 action = state->options.FindShortcutAction(
                VirtualKeys::KeyCode(VirtualKeys::FromKeyEvent(*key)), m & Qt::ControlModifier, m & Qt::ShiftModifier,
                m & Qt::AltModifier);
            // The key that opened the form, held on, repeats: that is no press.
            if (key->key() == Qt::Key_Escape || (action == kReportShortcut && !key->isAutoRepeat())) {
                Close();
                return false;
            }
        }
    }
    return QWidget::event(e);
}

// One unit is replaced by one blank, so blanking never changes the length and the cut counts the
// same units as the typed text.
QString dlg_bug_repot::Filtered(const QString &text)
{
    QString kept = text;
    for (QChar &c : kept)
        if (IsFiltered(c))
            c = QLatin1Char(' ');
    if (kept.size() > kLongest) {
        // With 1001 units whose last two form a pair, unit 999 is the first half, so cut drops to
        // 999 and the whole pair goes.
        int cut = kLongest;
        // A pair split at the end would leave half a character.
        if (kept.at(cut - 1).isHighSurrogate())
            --cut;
        kept.truncate(cut);
    }
    return kept;
}

void dlg_bug_repot::on_tet_description_textChanged()
{
    const QString text = tet_description->toPlainText();
    const QString kept = Filtered(text);
    // setPlainText raises textChanged again and so calls this slot from within itself. That ends
    // after one round, because filtering text already filtered changes nothing. Setting the text
    // without this test would recurse without end.
    if (kept != text) {
        tet_description->setPlainText(kept);
        // Replacing the text puts the cursor at the start; without this, typing would go on in
        // front of the text.
        tet_description->moveCursor(QTextCursor::End);
    }
    // Reads the widget again, since the text may just have been replaced. The size counts UTF-16
    // units, so a character outside the basic plane counts as two.
    lbl_chars->setText(QStringLiteral("%1/%2").arg(tet_description->toPlainText().size()).arg(kLongest));
}

void dlg_bug_repot::on_pb_send_clicked()
{
    const QString description = tet_description->toPlainText();
    if (!description.isEmpty()) {
        // The value stored by FillCategories, not the row. With no entry selected this gives 0.
        const int category = cbx_town_filter->currentData(Qt::UserRole).toInt();
        // m_reported is empty unless Open has set it.
        GameConnection::Instance().SendBugReport(quint8(category), m_reported, description);
    }
    // Also reached with an empty description: the window then closes and nothing is sent.
    Close();
}

void dlg_bug_repot::on_pb_close_clicked() { Close(); }
