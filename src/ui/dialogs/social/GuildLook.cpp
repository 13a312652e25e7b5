/*
 * Builds and styles the parts the guild windows have in common. The functions keep no state, and
 * the widgets they create belong to the parent passed in, so the returned pointers are for further
 * setup and not for deleting. MakeModal makes a window see-through, and PaintBackground gives such
 * a window its ground.
 */
#include "ui/dialogs/social/GuildLook.h"

#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WholeCharacters.h"

#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

namespace GuildLook {

void MakeModal(QDialog *window, QWidget *parent)
{
    // Changing the flags hides a window that is already visible, and setModal does not take effect
    // on a visible one, so this runs before the window is shown.
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setModal(true);
    FormParts::CentreOver(window, parent);
}

// The wide parameter takes a 16-bit or 32-bit shield unchanged, so a large number cannot wrap
// round to 1, 2 or 3.
int ShieldImage(int64_t shield)
{
    switch (shield) {
    case 1: return 940;
    case 2: return 942;
    case 3: return 944;
    default: return 0;
    }
}

TitleStrip MakeTitleStrip(QDialog *window, int width, const QString &caption)
{
    TitleStrip t;
    t.strip = new QWidget(window);
    // Only the height is fixed; placing the strip in the window is left to the caller.
    t.strip->setFixedHeight(22);
    // Made first and as wide as the strip. Later siblings lie above earlier ones, so the caption
    // and the close button end up on top of it.
    t.pb_move = FormParts::Mover(t.strip, "pb_move", QRect(0, 0, width, 22), window);
    t.lbl_title = new StrokeLabel(t.strip);
    t.lbl_title->setObjectName(QStringLiteral("lbl_title"));
    t.lbl_title->setGeometry(0, 3, width, 16);
    t.lbl_title->setAlignment(Qt::AlignCenter);
    // A caption that looks like HTML is shown as it stands instead of being read as markup.
    t.lbl_title->setTextFormat(Qt::PlainText);
    t.lbl_title->setStyleSheet(QStringLiteral("color: rgb(230, 230, 230);"));
    // The caption covers most of the move button, so it lets the mouse through; otherwise a drag
    // begun on the text would not reach pb_move.
    t.lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    t.lbl_title->setText(caption);
    // In a strip 300 wide the button covers x 280 to 290, which leaves 9 pixels at the right.
    t.pb_close = FormParts::CloseButton(t.strip, "pb_close", QRect(width - 20, 5, 11, 11));
    return t;
}

GameBtn *Button(QWidget *parent, const char *name, const QString &text, int leastWidth)
{
    auto *button = new GameBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(leastWidth, 23);
    button->setFont(Skin::AppFont(50, 8));
    button->setText(text);
    // Return in a list or a field is no press: only a click creates, joins
    // or answers.
    button->setAutoDefault(false);
    return button;
}

QString FieldStyle(const char *fieldClass)
{
    // The class name becomes the selector, so the rim is not handed on to child widgets of another
    // class.
    return QLatin1String(fieldClass)
           + QLatin1String(" { color: white; background: transparent; border: 1px solid rgb(96, 76, 70); }");
}

QLineEdit *NameEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("le_char_name"));
    WholeCharacters::Limit(edit, 25);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setStyleSheet(FieldStyle("QLineEdit"));
    return edit;
}

QTableWidget *RowList(QWidget *parent, int columnWidth)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QStringLiteral("tableWidget"));
    table->setColumnCount(1);
    table->setColumnWidth(0, columnWidth);
    // The minimum equals the column's width, so the column cannot be made narrower than its rows
    // need.
    table->horizontalHeader()->setMinimumSectionSize(columnWidth);
    table->verticalHeader()->setMinimumSectionSize(35);
    table->verticalHeader()->setDefaultSectionSize(35);
    RowTable::Apply(table);
    return table;
}

QString RowTableStyle()
{
    return QStringLiteral("QTableWidget { background: transparent; border: none; color: rgb(180, 180, 180); }"
                          "QTableWidget::item { background-color: rgba(0, 0, 0, 85);"
                          " border-bottom: 1px solid rgba(60, 60, 60, 115); }"
                          "QTableWidget::item:selected { background-color: rgb(50, 20, 20); color: white; }")
           + QLatin1String(Skin::VerticalScrollBarStyle());
}

void PaintBackground(QPainter &p, const QRect &r, int imageId)
{
    // Source mode replaces the pixels under the picture, alpha included, instead of blending with
    // them. The painter belongs to the caller, so SourceOver is set again at the end for the texts
    // and icons drawn later.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (Skin::Image(imageId))
        Skin::DrawStretched(p, r, imageId);
    else  // a see-through window would be lost over the game view
        p.fillRect(r, QColor(30, 25, 32, 235));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace GuildLook
