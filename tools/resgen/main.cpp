// Draws the images and cursors the client embeds, so every picture it ships
// comes from this code. Writes into the folder given as the only argument.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cstdio>

namespace {

// 11 x 11: a light cross with a dark rim on transparent ground.
QImage CloseIcon()
{
    QImage img(11, 11, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 14, 12), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 2), QPointF(9, 9));
    p.drawLine(QPointF(9, 2), QPointF(2, 9));
    p.setPen(QPen(QColor(226, 214, 196), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.2, 2.2), QPointF(8.8, 8.8));
    p.drawLine(QPointF(8.8, 2.2), QPointF(2.2, 8.8));
    return img;
}

// 32 x 32 aiming cross with its hot spot at the centre (16, 16).
QImage PrecisionCursor()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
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
    return img;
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

QByteArray Png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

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
    bool ok = Write(dir.filePath(QStringLiteral("imagens/close_icon.png")), Png(CloseIcon()));
    ok = Write(dir.filePath(QStringLiteral("cursors/Precision.cur")),
               CurFile(PrecisionCursor(), 16, 16)) && ok;
    return ok ? 0 : 1;
}
