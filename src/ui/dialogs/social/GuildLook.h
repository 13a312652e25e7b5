#pragma once
// What the four guild windows share: the shield pictures, the title strip
// (move button, caption, close button), the skinned buttons, the row table's
// style and the background picture stretched over the window.

#include <QRect>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QDialog;
class QPainter;
class QPushButton;
class QWidget;
class StrokeLabel;

namespace GuildLook {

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

GameBtn *Button(QWidget *parent, const char *name, const QString &text, int leastWidth);

// Rows on a translucent black with a thin line under each; the selected row
// dark red with white text.
QString RowTableStyle();

// The background picture stretched over r, or a dark fill without it.
void PaintBackground(QPainter &p, const QRect &r, int imageId);

} // namespace GuildLook
