/*
 * Compares a rendered frame with a stored PNG and answers with an empty string for a match or a
 * readable reason for a failure. In writing mode the frame replaces the reference and nothing is
 * compared. Otherwise a missing reference, a different size or too many differing pixels fails,
 * and for the last two the frame is saved and its path added to the reason.
 */
#include "ReferenceFrames.h"

#include <QColor>
#include <QtGlobal>

namespace ReferenceFrames {

namespace {

// The tolerance applies to each colour channel separately; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

bool Writing()
{
    return qEnvironmentVariableIsSet("KV_WRITE_REFERENCES");
}

QString SaveFrame(const QImage &frame, const QString &name)
{
    const QString path = QStringLiteral("%1/%2.png").arg(QStringLiteral(KV_TEST_OUTPUT_DIR), name);
    frame.save(path);
    return path;
}

QString Compare(const QImage &frameIn, const QString &name)
{
    // Both images are brought to 32-bit RGB so that their scan lines can be read as QRgb values.
    const QImage frame = frameIn.convertToFormat(QImage::Format_RGB32);
    const QString reference = QStringLiteral("%1/%2.png").arg(QStringLiteral(KV_TEST_DATA_DIR), name);
    if (Writing())
        return frame.save(reference) ? QString() : QStringLiteral("cannot write ") + reference;
    const QImage want = QImage(reference).convertToFormat(QImage::Format_RGB32);
    if (want.isNull())
        return QStringLiteral("no reference ") + reference;
    QString why;
    if (want.size() != frame.size()) {
        why = QStringLiteral("size %1x%2, reference %3x%4")
                  .arg(frame.width()).arg(frame.height()).arg(want.width()).arg(want.height());
    } else {
        // Glyph edges may differ by a few levels between drivers and fonts.
        qint64 off = 0;
        for (int y = 0; y < frame.height(); ++y) {
            const QRgb *a = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            const QRgb *b = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                off += Near(a[x], b[x], 24) ? 0 : 1;
        }
        // Up to one pixel in 200 may differ. A 1344 x 832 frame has 1118208 pixels, so 5591
        // differences pass and 5592 fail. The 64-bit product avoids overflow.
        if (off > qint64(frame.width()) * frame.height() / 200)
            why = QStringLiteral("%1 pixels differ").arg(off);
    }
    if (!why.isEmpty())
        why += QStringLiteral("; got ") + SaveFrame(frame, name + QStringLiteral("_got"));
    return why;
}

} // namespace ReferenceFrames
