// Draws the images and cursors the client embeds, so every picture it ships
// comes from this code. Writes into the folder given as the only argument.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cstdio>
#include <utility>

namespace {

// A transparent ARGB32 picture of that size, painted by draw with
// antialiasing on (draw may turn it off).
template <typename Draw> QImage Painted(const QSize &size, Draw draw)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

// 11 x 11: a light cross with a dark rim on transparent ground.
QImage CloseIcon()
{
    return Painted(QSize(11, 11), [&](QPainter &p) {
        p.setPen(QPen(QColor(20, 14, 12), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 2), QPointF(9, 9));
        p.drawLine(QPointF(9, 2), QPointF(2, 9));
        p.setPen(QPen(QColor(226, 214, 196), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.2, 2.2), QPointF(8.8, 8.8));
        p.drawLine(QPointF(8.8, 2.2), QPointF(2.2, 8.8));
    });
}

// 32 x 32 aiming cross with its hot spot at the centre (16, 16).
QImage PrecisionCursor()
{
    return Painted(QSize(32, 32), [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor rim(0, 0, 0), core(255, 255, 255);
        auto bar = [&](const QRect &r) {
            p.fillRect(r.adjusted(-1, -1, 1, 1), rim);
        };
        auto fill = [&](const QRect &r) { p.fillRect(r, core); };
        const QRect bars[] = {QRect(16, 3, 1, 10), QRect(16, 20, 1, 10),
                              QRect(3, 16, 10, 1), QRect(20, 16, 10, 1)};
        for (const QRect &r : bars)
            bar(r);
        for (const QRect &r : bars)
            fill(r);
        p.fillRect(QRect(15, 15, 3, 3), rim);
        p.fillRect(QRect(16, 16, 1, 1), core);
    });
}

// A bevelled plate in the game's dark red-brown, lighter on hover and
// sunken when pressed; the login window stretches it over its buttons.
enum class PlateState { Off, Hover, Press };

QImage Plate(const QSize &size, PlateState state)
{
    return Painted(size, [&](QPainter &p) {
        const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
        QColor top(120, 52, 40), bottom(62, 24, 20);
        if (state == PlateState::Hover) {
            top = top.lighter(125);
            bottom = bottom.lighter(125);
        } else if (state == PlateState::Press) {
            std::swap(top, bottom);
        }
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        p.setPen(QPen(QColor(20, 10, 8), 2));
        p.setBrush(fill);
        p.drawRoundedRect(r, 5, 5);
        p.setPen(QPen(QColor(214, 170, 110, state == PlateState::Press ? 90 : 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
    });
}

// The frame a plate sits in: a dark inset with a thin gold rim.
QImage PlateBox(const QSize &size)
{
    return Painted(size, [&](QPainter &p) {
        const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor(150, 118, 72, 200), 1.5));
        p.setBrush(QColor(14, 10, 10, 190));
        p.drawRoundedRect(r, 7, 7);
    });
}

// 46 x 46: a cog in pale stone on a dark disc.
QImage OptionsButton()
{
    return Painted(QSize(46, 46), [&](QPainter &p) {
        p.setPen(QPen(QColor(20, 10, 8), 2));
        p.setBrush(QColor(60, 28, 24));
        p.drawEllipse(QRectF(2, 2, 42, 42));
        p.translate(23, 23);
        p.setPen(QPen(QColor(224, 210, 190), 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            p.drawLine(QPointF(0, 10), QPointF(0, 15));
            p.rotate(45);
        }
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 9, 9);
    });
}

// 40 x 40: the ring under the chosen character, with a bright arc so that
// its turning shows.
QImage SelectionCircle()
{
    return Painted(QSize(40, 40), [&](QPainter &p) {
        p.setPen(QPen(QColor(140, 40, 28, 210), 3));
        p.drawEllipse(QRectF(4, 4, 32, 32));
        p.setPen(QPen(QColor(250, 205, 120, 240), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4, 4, 32, 32), 20 * 16, 80 * 16);
        p.drawArc(QRectF(4, 4, 32, 32), 200 * 16, 80 * 16);
    });
}

// 13 x 13 check box, empty or ticked.
QImage CheckBox(bool checked)
{
    return Painted(QSize(13, 13), [&](QPainter &p) {
        p.setPen(QPen(QColor(180, 146, 96), 1));
        p.setBrush(QColor(24, 14, 12));
        p.drawRect(QRectF(0.5, 0.5, 12, 12));
        if (checked) {
            p.setPen(QPen(QColor(240, 220, 180), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {QPointF(3, 6.5), QPointF(5.5, 9), QPointF(10, 3.5)};
            p.drawPolyline(tick, 3);
        }
    });
}

// 13 x 13 radio indicator, empty or with its dot.
QImage RadioButton(bool checked)
{
    return Painted(QSize(13, 13), [&](QPainter &p) {
        p.setPen(QPen(QColor(180, 146, 96), 1));
        p.setBrush(QColor(24, 14, 12));
        p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 220, 180));
            p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
        }
    });
}

// 48 x 48: the frame over a hotkey-bar tile, a bronze rim with dark
// corners, open in the middle so the tile shows through.
QImage HotkeyBox()
{
    return Painted(QSize(48, 48), [&](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 12, 10), 2));
        p.drawRoundedRect(QRectF(1, 1, 46, 46), 3, 3);
        p.setPen(QPen(QColor(150, 112, 64), 1));
        p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 3, 3);
        p.setPen(QPen(QColor(220, 180, 120, 140), 1));
        p.drawLine(QPointF(3, 2.5), QPointF(45, 2.5));
    });
}

// 13 x 12: the arrow buttons at both ends of the game's list scroll bars.
QImage ScrollButton()
{
    return Painted(QSize(13, 12), [&](QPainter &p) {
        QLinearGradient fill(0, 0, 13, 0);
        fill.setColorAt(0, QColor(127, 96, 91));
        fill.setColorAt(1, QColor(86, 57, 53));
        p.setPen(QPen(QColor(40, 24, 22), 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 12, 11), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 210, 180));
        p.drawEllipse(QRectF(4.5, 4, 4, 4));
    });
}

// 32 x 32: an item cell's sunken slot on the cell's dark ground, which the
// container window cuts out (exactly rgb(21, 21, 21)).
QImage ContainerSlot()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(QColor(21, 21, 21));
    QPainter p(&img);
    p.fillRect(QRect(1, 1, 30, 30), QColor(34, 28, 28));
    p.setPen(QColor(12, 9, 9));
    p.drawLine(1, 1, 30, 1);
    p.drawLine(1, 1, 1, 30);
    p.setPen(QColor(70, 56, 52));
    p.drawLine(2, 30, 30, 30);
    p.drawLine(30, 2, 30, 30);
    return img;
}

// 180 x 2: the line under a loot row, bright in the middle, fading out.
QImage LootRowLine()
{
    QImage img(180, 2, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient line(0, 0, 180, 0);
    line.setColorAt(0, QColor(150, 110, 80, 0));
    line.setColorAt(0.5, QColor(150, 110, 80, 200));
    line.setColorAt(1, QColor(150, 110, 80, 0));
    p.fillRect(QRect(0, 0, 180, 1), line);
    p.fillRect(QRect(0, 1, 180, 1), QColor(0, 0, 0, 90));
    return img;
}

// 92 x 26: a tab caption of the options dialog, a plate open at the
// bottom; the chosen tab is lighter with a bronze line along its top.
QImage TabCaption(bool chosen)
{
    return Painted(QSize(92, 26), [&](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 26);
        fill.setColorAt(0, chosen ? QColor(92, 64, 58) : QColor(46, 36, 38));
        fill.setColorAt(1, chosen ? QColor(40, 28, 28, 230) : QColor(24, 18, 20, 230));
        QPainterPath plate;
        plate.moveTo(1, 26);
        plate.lineTo(1, 5);
        plate.quadTo(1, 1, 5, 1);
        plate.lineTo(87, 1);
        plate.quadTo(91, 1, 91, 5);
        plate.lineTo(91, 26);
        p.setPen(QPen(QColor(12, 8, 8), 1));
        p.setBrush(fill);
        p.drawPath(plate);
        p.setPen(QPen(chosen ? QColor(214, 170, 110) : QColor(110, 84, 60), 1));
        p.drawLine(QPointF(5, 2.5), QPointF(87, 2.5));
    });
}

// A Windows cursor file: one 32-bit image with alpha and its AND mask.
QByteArray CurFile(const QImage &src, int hotX, int hotY)
{
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const quint32 dibSize = 40 + quint32(w * h * 4) + quint32(maskStride * h);

    QByteArray out;
    auto u8 = [&](quint8 v) { out.append(char(v)); };
    auto u16 = [&](quint16 v) { u8(v & 0xFF); u8(v >> 8); };
    auto u32 = [&](quint32 v) { u16(v & 0xFFFF); u16(v >> 16); };

    u16(0); u16(2); u16(1);                          // header: cursor, one image
    u8(quint8(w)); u8(quint8(h)); u8(0); u8(0);      // entry
    u16(quint16(hotX)); u16(quint16(hotY));
    u32(dibSize); u32(6 + 16);
    u32(40); u32(quint32(w)); u32(quint32(h * 2));   // BITMAPINFOHEADER
    u16(1); u16(32); u32(0); u32(quint32(w * h * 4) + quint32(maskStride * h));
    u32(0); u32(0); u32(0); u32(0);
    for (int y = h - 1; y >= 0; --y) {               // bottom-up BGRA
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            u8(quint8(qBlue(line[x]))); u8(quint8(qGreen(line[x])));
            u8(quint8(qRed(line[x]))); u8(quint8(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {               // AND mask: 1 = transparent
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// 196 x 25: the sunken field under the character creation's name box.
QImage NameField()
{
    return Painted(QSize(196, 25), [&](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 25);
        fill.setColorAt(0, QColor(10, 7, 9));
        fill.setColorAt(1, QColor(28, 20, 24));
        p.setPen(QPen(QColor(150, 112, 64), 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 195, 24), 3, 3);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.drawLine(QPointF(3, 2.5), QPointF(193, 2.5));
    });
}

QByteArray Png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Writes img as a PNG file under dir.
bool WritePng(const QDir &dir, const QString &name, const QImage &img)
{
    return Write(dir.filePath(name), Png(img));
}

// The chat window's pictures: its tabs, its small buttons and the frame of
// the channel opening window's name field.
namespace chat {

// 100 x 26: a tab with rounded upper corners; the current one is lighter
// and carries a bright rim.
QImage Tab(bool current)
{
    return Painted(QSize(100, 26), [&](QPainter &p) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0.5, 0.5, 99, 30), 5, 5);
        QLinearGradient fill(0, 0, 0, 26);
        fill.setColorAt(0, current ? QColor(96, 70, 64) : QColor(52, 40, 44));
        fill.setColorAt(1, current ? QColor(48, 34, 34) : QColor(30, 24, 28));
        p.setPen(QPen(current ? QColor(214, 170, 110) : QColor(110, 82, 56), 1));
        p.setBrush(fill);
        p.drawPath(shape);
    });
}

// 17 x 17 on transparent ground: the symbol in pale stone, brighter while
// the button is held.
template <typename Symbol> QImage Button(bool pressed, Symbol symbol)
{
    return Painted(QSize(17, 17), [&](QPainter &p) {
        p.setPen(QPen(QColor(20, 10, 8), 1));
        p.setBrush(pressed ? QColor(110, 60, 48) : QColor(62, 34, 30));
        p.drawRoundedRect(QRectF(0.5, 0.5, 16, 16), 3, 3);
        p.setPen(QPen(pressed ? QColor(255, 236, 200) : QColor(214, 196, 170), 1.6, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        symbol(p);
    });
}

void Broom(QPainter &p)
{
    p.drawLine(QPointF(12.5, 3.5), QPointF(7.5, 9));
    const QPointF bristles[] = {QPointF(4, 9), QPointF(9.5, 9), QPointF(8, 13.5), QPointF(3, 13.5)};
    p.drawPolygon(bristles, 4);
}

void Plus(QPainter &p)
{
    p.drawEllipse(QRectF(3.5, 3.5, 10, 10));
    p.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
    p.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
}

void Cross(QPainter &p)
{
    p.drawLine(QPointF(5, 5), QPointF(12, 12));
    p.drawLine(QPointF(12, 5), QPointF(5, 12));
}

void Arrows(QPainter &p)
{
    p.drawLine(QPointF(8.5, 3), QPointF(8.5, 14));
    p.drawLine(QPointF(3, 8.5), QPointF(14, 8.5));
    const QPointF heads[][3] = {{QPointF(6.5, 5), QPointF(8.5, 3), QPointF(10.5, 5)},
                                {QPointF(6.5, 12), QPointF(8.5, 14), QPointF(10.5, 12)},
                                {QPointF(5, 6.5), QPointF(3, 8.5), QPointF(5, 10.5)},
                                {QPointF(12, 6.5), QPointF(14, 8.5), QPointF(12, 10.5)}};
    for (const auto &head : heads)
        p.drawPolyline(head, 3);
}

// 196 x 25: the inset a name is typed into.
QImage NameField()
{
    return Painted(QSize(196, 25), [&](QPainter &p) {
        p.setPen(QPen(QColor(150, 118, 72, 220), 1.2));
        p.setBrush(QColor(12, 8, 10, 210));
        p.drawRoundedRect(QRectF(1, 1, 194, 23), 4, 4);
    });
}

bool WriteAll(const QDir &dir)
{
    dir.mkpath(QStringLiteral("chat"));
    bool ok = WritePng(dir, QStringLiteral("chat/aba_sem_foco.png"), Tab(false));
    ok = WritePng(dir, QStringLiteral("chat/aba_foco.png"), Tab(true)) && ok;
    ok = WritePng(dir, QStringLiteral("chat/label001.png"), NameField()) && ok;
    const struct
    {
        const char *stem;
        void (*symbol)(QPainter &);
    } buttons[] = {{"chat/Clean", Broom}, {"chat/chat_open_menu", Plus}, {"chat/Close", Cross}, {"chat/Move", Arrows}};
    for (const auto &b : buttons) {
        ok = WritePng(dir, QStringLiteral("%1_off.png").arg(QLatin1String(b.stem)), Button(false, b.symbol)) && ok;
        ok = WritePng(dir, QStringLiteral("%1_on.png").arg(QLatin1String(b.stem)), Button(true, b.symbol)) && ok;
    }
    return ok;
}

} // namespace chat

namespace social {

// 28 x 28: the search button's square plate, darker while pressed; the
// magnifier itself is the button's icon.
QImage SearchPlate(bool pressed)
{
    return Painted(QSize(28, 28), [&](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 28);
        fill.setColorAt(0, pressed ? QColor(40, 28, 26) : QColor(96, 70, 64));
        fill.setColorAt(1, pressed ? QColor(70, 50, 46) : QColor(48, 34, 34));
        p.setPen(QPen(QColor(110, 82, 56), 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 27, 27), 4, 4);
    });
}

bool WriteAll(const QDir &dir)
{
    dir.mkpath(QStringLiteral("social"));
    bool ok = WritePng(dir, QStringLiteral("social/Market_Search_Button.png"), SearchPlate(false));
    ok = WritePng(dir, QStringLiteral("social/Market_Search_Button_Press.png"), SearchPlate(true)) && ok;
    return ok;
}

} // namespace social

namespace minimap {

// 12 x 12: the player's place on the minimap, a white cross with a black
// rim, legible on every ground colour.
QImage PlayerMarker()
{
    return Painted(QSize(12, 12), [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(4, 0, 4, 12), Qt::black);
        p.fillRect(QRect(0, 4, 12, 4), Qt::black);
        p.fillRect(QRect(5, 1, 2, 10), Qt::white);
        p.fillRect(QRect(1, 5, 10, 2), Qt::white);
    });
}

bool WriteAll(const QDir &dir) { return WritePng(dir, QStringLiteral("imagens/minimap_char_pos.png"), PlayerMarker()); }

} // namespace minimap

namespace trade {

// 7 x 15: the amount box's arrow, pointing right or left, in bronze.
QImage Arrow(bool right)
{
    return Painted(QSize(7, 15), [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 176, 108));
        const QPolygonF pointing = right ? QPolygonF({QPointF(0.5, 1), QPointF(6.5, 7.5), QPointF(0.5, 14)})
                                         : QPolygonF({QPointF(6.5, 1), QPointF(0.5, 7.5), QPointF(6.5, 14)});
        p.drawPolygon(pointing);
    });
}

bool WriteAll(const QDir &dir)
{
    return WritePng(dir, QStringLiteral("imagens/Shop_ButtonRight.png"), Arrow(true))
        && WritePng(dir, QStringLiteral("imagens/Shop_ButtonLeft.png"), Arrow(false));
}

} // namespace trade

namespace character {

// 11 x 11: the quest log's expand (a plus) and collapse (a minus) buttons,
// light strokes with a dark rim, like the close icon.
QImage TreeIcon(bool expand)
{
    return Painted(QSize(11, 11), [&](QPainter &p) {
        for (const auto &pen : {QPen(QColor(20, 14, 12), 3.2, Qt::SolidLine, Qt::RoundCap),
                                QPen(QColor(226, 214, 196), 1.4, Qt::SolidLine, Qt::RoundCap)}) {
            p.setPen(pen);
            p.drawLine(QPointF(2, 5.5), QPointF(9, 5.5));
            if (expand)
                p.drawLine(QPointF(5.5, 2), QPointF(5.5, 9));
        }
    });
}

// Also the bags' minimise and restore buttons: one picture per name.
bool WriteAll(const QDir &dir)
{
    return WritePng(dir, QStringLiteral("imagens/maximaze_icon.png"), TreeIcon(true))
        && WritePng(dir, QStringLiteral("imagens/minimize_icon.png"), TreeIcon(false));
}

} // namespace character

namespace popups {

// 240 x 154: the amount chooser's ground, a dark warm sheet with a lighter
// band behind the title and a rim, under which the form's pieces sit.
QImage MoveObjectBackground()
{
    QImage img(240, 154, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(39, 27, 27, 235));
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 240, 30), QColor(80, 50, 50));
    p.fillRect(QRect(16, 50, 40, 40), QColor(20, 14, 14));
    p.setPen(QPen(QColor(120, 90, 80), 1));
    p.drawRect(QRect(16, 50, 39, 39));
    p.setPen(QPen(QColor(150, 110, 95), 2));
    p.drawRect(QRect(1, 1, 237, 151));
    return img;
}

bool WriteAll(const QDir &dir)
{
    return WritePng(dir, QStringLiteral("imagens/MoveObject_background.png"), MoveObjectBackground());
}

} // namespace popups

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_resgen <resources folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("imagens"));
    dir.mkpath(QStringLiteral("cursors"));
    dir.mkpath(QStringLiteral("login"));
    bool ok = Write(dir.filePath(QStringLiteral("cursors/Precision.cur")), CurFile(PrecisionCursor(), 16, 16));
    const std::pair<const char *, QImage> pictures[] = {
        {"imagens/close_icon.png", CloseIcon()},
        {"imagens/options_button.png", OptionsButton()},
        {"imagens/circulo_personagem.png", SelectionCircle()},
        {"imagens/check_box_checked.png", CheckBox(true)},
        {"imagens/check_box_uncheck.png", CheckBox(false)},
        {"slot_container.png", ContainerSlot()},
        {"imagens/borda loot.png", LootRowLine()},
        {"imagens/radio_checked.png", RadioButton(true)},
        {"imagens/radio_uncheck.png", RadioButton(false)},
        {"imagens/hotkey_box.png", HotkeyBox()},
        {"imagens/scroll_btn.png", ScrollButton()},
        {"imagens/label001.png", NameField()},
        {"imagens/aba_foco.png", TabCaption(true)},
        {"imagens/aba_sem_foco.png", TabCaption(false)},
        {"login/Other_button_box.png", PlateBox(QSize(114, 36))},
        {"login/Play_button_box.png", PlateBox(QSize(228, 88))},
    };
    for (const auto &[name, picture] : pictures)
        ok = WritePng(dir, QLatin1String(name), picture) && ok;
    const struct { const char *stem; QSize size; } plates[] = {{"Other_button", QSize(104, 28)},
                                                              {"Play_button", QSize(212, 72)}};
    const struct { const char *suffix; PlateState state; } states[] = {
        {"_off", PlateState::Off}, {"_hover", PlateState::Hover}, {"_press", PlateState::Press}};
    for (const auto &plate : plates)
        for (const auto &st : states)
            ok = WritePng(dir, QStringLiteral("login/%1%2.png").arg(QLatin1String(plate.stem), QLatin1String(st.suffix)),
                          Plate(plate.size, st.state))
                 && ok;
    ok = chat::WriteAll(dir) && ok;
    ok = minimap::WriteAll(dir) && ok;
    ok = trade::WriteAll(dir) && ok;
    ok = social::WriteAll(dir) && ok;
    ok = character::WriteAll(dir) && ok;
    ok = popups::WriteAll(dir) && ok;
    return ok ? 0 : 1;
}
