#pragma once
// What the four guild windows share: how they open (modal, over their
// parent), the shield pictures, the title strip (move button, caption, close
// button), the skinned buttons, the text fields' look, the one-column row
// list, the row table's style and the background picture stretched over the
// window.

#include <QRect>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QDialog;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableWidget;
class QWidget;
class StrokeLabel;

namespace GuildLook {

// Makes window a modal, frameless, see-through tool window, centred over
// parent when there is one. Called once the window has its size.
void MakeModal(QDialog *window, QWidget *parent);

// The picture of a shield index; 0 for index 0 and for every index beyond
// the table, so such a shield shows nothing.
int ShieldImage(int64_t shield);

struct TitleStrip
{
    QWidget *strip = nullptr;
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
};
// A 22-pixel strip across the window's width, caption centred in the
// window's light grey.
TitleStrip MakeTitleStrip(QDialog *window, int width, const QString &caption);

// A text button at least leastWidth wide that Return does not press.
GameBtn *Button(QWidget *parent, const char *name, const QString &text, int leastWidth);

// White text on the window's ground in a thin brown rim, for a field of that
// class ("QLineEdit", "QTextEdit").
QString FieldStyle(const char *fieldClass);
// The name field of the create and search windows, le_char_name: at most 25
// characters, left-aligned.
QLineEdit *NameEdit(QWidget *parent);

// The list tableWidget: one column of that width, rows 35 pixels high, the
// row table's behaviour; the caller gives its style.
QTableWidget *RowList(QWidget *parent, int columnWidth);

// Rows on a translucent black with a thin line under each; the selected row
// dark red with white text.
QString RowTableStyle();

// The background picture stretched over r, or a dark fill without it.
void PaintBackground(QPainter &p, const QRect &r, int imageId);

} // namespace GuildLook
