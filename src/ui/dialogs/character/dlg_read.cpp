/*
 * Open fills the whole page in one go and decides once whether it can be edited; that single flag
 * then sets the title, the edit field, both button states and whether saving does anything. Text
 * that starts with the template marker is first expanded by ExpandTemplate, other text is shown as
 * it is. Saving hands the plain text to GameConnection and closes the window only when the request
 * was taken. Cancel, the close icon and Escape all lead to Close without sending.
 */
#include "ui/dialogs/character/dlg_read.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kPageImage = 533;
constexpr uint32_t kCancelText = 112;
constexpr uint32_t kCloseText = 147;
constexpr uint32_t kSaveText = 1812;
constexpr uint32_t kReadTitle = 1813;
constexpr uint32_t kWriteTitle = 1814;

// Writable kinds of item types.
constexpr quint8 kAlwaysWritable = 2;
constexpr quint8 kWritableUnsigned = 3;

QLabel *Label(QWidget *parent, const char *name, const QRect &at, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    // QLabel would otherwise guess the format, and an author name that looks like markup would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

GameBtn *Button(QWidget *parent, const char *name, const QRect &at)
{
    auto *button = new GameBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    // A click on the button leaves the keyboard focus where it is, for example in the text being
    // written.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

using CharacterWindowParts::Text;

dlg_read::dlg_read(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Needs the children's object names, so it must come after SetupForm.
    QMetaObject::connectSlotsByName(this);
}

dlg_read::~dlg_read() = default;

void dlg_read::SetupForm()
{
    setObjectName(QStringLiteral("dlg_read"));
    resize(316, 528);
    setMinimumSize(316, 528);

    lbl_background = new QLabel(this);
    lbl_background->setObjectName(QStringLiteral("lbl_background"));
    lbl_background->setGeometry(0, 0, 316, 528);
    lbl_background->setPixmap(FormParts::Pixmap(kPageImage));

    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 3, 312, 28), this);
    // Overlaps the drag strip. Being created after it, the close icon lies above it and gets the
    // clicks.
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(296, 10, 11, 11));

    lbl_title = Label(this, "lbl_title", QRect(0, 9, 312, 15), QStringLiteral("color: rgb(230,230,230);"));
    lbl_title->setFont(Skin::AppFont(QFont::Bold, 10));
    lbl_title->setAlignment(Qt::AlignCenter);
    // The title lies over the drag strip and the close icon.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl_item_name = Label(this, "lbl_item_name", QRect(26, 55, 264, 20), QStringLiteral("color: rgb(50,50,50);"));
    lbl_item_name->setAlignment(Qt::AlignCenter);

    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(27, 99, 267, 308);
    textEdit->setAcceptRichText(false);
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->setStyleSheet(QStringLiteral("QTextEdit { color: rgb(55,40,45); background: transparent; }"));
    textEdit->viewport()->setAutoFillBackground(false);

    const QString light = QStringLiteral("color: rgb(250,250,250);");
    lbl_write_name = Label(this, "lbl_write_name", QRect(23, 433, 272, 20), light);
    lbl_write_date = Label(this, "lbl_write_date", QRect(23, 455, 272, 20), light);

    pb_save = Button(this, "pb_save", QRect(110, 488, 92, 25));
    pb_save->setText(Text(kSaveText));
    pb_cancel = Button(this, "pb_cancel", QRect(210, 488, 92, 25));
    pb_cancel->setText(Text(kCancelText));
}

QString dlg_read::ExpandTemplate(const QString &text)
{
    // Drops the four characters of the marker without testing them, which Open has already done.
    // What follows is split at every comma: "500,Bob,:@:12" gives the template id 500 and the
    // arguments "Bob" and ":@:12". An argument therefore cannot contain a comma itself.
    const QStringList pieces = text.mid(4).split(QLatin1Char(','));
    if (pieces.size() < 2)
        return QString();
    bool ok = false;
    const uint32_t templateId = pieces.first().toUInt(&ok);
    if (!ok)
        return QString();
    // Each argument fills the next "%s" of what is left of the template,
    // so a "%s" an argument brought in is never filled again.
    QString rest = Text(templateId);
    QString page;
    for (int i = 1; i < pieces.size(); ++i) {
        const int at = rest.indexOf(QLatin1String("%s"));
        // Arguments beyond the last "%s" are dropped.
        if (at < 0)
            break;
        QString argument = pieces[i];
        if (argument.contains(QLatin1String(":@:"))) {
            // The number is read from the fourth character on, so ":@:12" becomes text 12. If no
            // number stands there, the argument is kept as written.
            const uint32_t id = argument.mid(3).toUInt(&ok);
            if (ok)
                argument = Text(id);
        }
        // With the template "Dear %s, hi" and the argument "Bob", "%s" is found at 5: page becomes
        // "Dear  Bob " and rest becomes ", hi". Finished output moves to page and is not searched
        // again.
        page += rest.left(at) + QLatin1Char(' ') + argument + QLatin1Char(' ');
        rest = rest.mid(at + 2);
    }
    // When the arguments run out first, the "%s" places still in rest stay visible in the page.
    return page + rest;
}

void dlg_read::Open(uint32_t itemType, const QString &text, uint64_t date, const QString &author)
{
    if (!GameState::Current())
        return;
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemType);
    // An unknown item type gives an empty caption here and kind 0 below, which makes the page
    // read-only.
    const uint32_t nameId = type ? type->nameTextId : 0;
    lbl_item_name->setText(nameId ? Text(nameId) : QString());

    const bool templated = text.startsWith(QLatin1String("<ID>"));
    textEdit->setPlainText(templated ? ExpandTemplate(text) : text);
    lbl_write_name->setText(author);
    // The time is shown in the machine's own time zone: 1000000000000 reads 09-09-2001 01:46 on a
    // machine set to UTC. Zero leaves the line empty.
    lbl_write_date->setText(
        date ? QDateTime::fromMSecsSinceEpoch(qint64(date), Qt::UTC).toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"))
             : QString());

    const quint8 kind = type ? type->writeMode : 0;
    // Settled here for as long as this text is open. The controls below and the save slot all
    // follow this flag, so they cannot disagree.
    writable = kind == kAlwaysWritable || (kind == kWritableUnsigned && author.isEmpty());
    pb_save->setEnabled(writable);
    textEdit->setReadOnly(!writable);
    lbl_title->setText(Text(writable ? kWriteTitle : kReadTitle));
    pb_cancel->setText(Text(writable ? kCancelText : kCloseText));
}

void dlg_read::on_pb_save_clicked()
{
    if (!writable)
        return;
    // A page longer than one request carries stays, rather than closing as
    // if it had been saved.
    if (!GameConnection::Instance().SendWriteText(textEdit->toPlainText()))
        return;
    // Once the text has been sent, IsWritable reports false and another save click is ignored.
    writable = false;
    Close();
}

// Nothing is sent on this path, so text typed but not saved is lost.
void dlg_read::on_pb_cancel_clicked() { Close(); }

void dlg_read::on_pb_close_clicked() { Close(); }

void dlg_read::Close() { CloseGameWindow(this, WindowId::Read); }

bool dlg_read::event(QEvent *e)
{
    // Handled before QDialog would reject the dialog on Escape, so the key ends in Close like the
    // buttons.
    if (FormParts::IsEscape(e)) {
        Close();
        return true;
    }
    return QDialog::event(e);
}
