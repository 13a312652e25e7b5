// The quad batch in a real OpenGL context: quads from five atlas pages,
// overlapping in their drawing order, drawn with the batch's program (the
// pages on four units at a time) and with the fixed-function pipeline (a
// call for each run of one page) give the same pixels, the program in one
// call for each four pages, and both leave the state the painter expects.
#include "OffscreenGl.h"
#include "render/NativeQuad.h"
#include "render/QuadBatch.h"
#include "render/SpriteAtlas.h"

#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <memory>

namespace {

constexpr int kWidth = 256, kHeight = 64;

QImage Picture(QRgb colour)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

class tst_QuadBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void programDrawsWhatTheRunsDrawInFewerCalls_data();
    void programDrawsWhatTheRunsDrawInFewerCalls();

private:
    // The quads below drawn with program (0: fixed function) into a clear
    // frame; calls gets the draw calls.
    QImage Draw(GLuint program, GLuint buffer, quint64 &calls);

    OffscreenGl m_offscreen;
    QOpenGLFunctions_2_1 *m_gl = nullptr;
    GLuint m_program = 0;
    std::unique_ptr<SpriteAtlas> m_four, m_fifth;
    std::vector<const SpriteAtlas::Place *> m_places;  // one picture of each page, in page order
};

void tst_QuadBatch::initTestCase()
{
    QVERIFY(m_offscreen.Start());
    m_gl = m_offscreen.gl;
    m_program = QuadBatch::MakeProgram(*m_gl);
    QVERIFY(m_program);

    // Four pictures of 32 x 32 with their borders fill a page of 64: four
    // pages of one atlas, and a fifth page of another.
    m_four = std::make_unique<SpriteAtlas>(*m_gl, 64, 4);
    m_fifth = std::make_unique<SpriteAtlas>(*m_gl, 64, 1);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int page = 0; page < 4; ++page) {
        for (int k = 0; k < 4; ++k) {
            // Only the first of a page is drawn; the others fill it.
            const SpriteAtlas::Place *place = m_four->Find(Picture(k == 0 ? colours[page] : qRgb(k, page, 1)));
            QVERIFY(place);
            if (k == 0)
                m_places.push_back(place);
        }
    }
    QCOMPARE(m_four->PageCount(), 4);
    m_places.push_back(m_fifth->Find(Picture(qRgb(255, 0, 255))));
    QVERIFY(m_places.back());
    for (size_t i = 0; i < m_places.size(); ++i)
        for (size_t j = i + 1; j < m_places.size(); ++j)
            QVERIFY(m_places[i]->texture != m_places[j]->texture);
}

void tst_QuadBatch::cleanupTestCase()
{
    m_four.reset();
    m_fifth.reset();
    if (m_program)
        m_gl->glDeleteProgram(m_program);
    m_offscreen.context.doneCurrent();
}

QImage tst_QuadBatch::Draw(GLuint program, GLuint buffer, quint64 &calls)
{
    QOpenGLFramebufferObject fbo(kWidth, kHeight);
    if (!fbo.bind())
        return QImage();
    m_gl->glViewport(0, 0, kWidth, kHeight);
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    QuadBatch batch;
    batch.SetProgram(program);
    batch.SetView(QSize(kWidth, kHeight));
    // Pages 0, 1, 2, 3, then the fifth and page 0 again: each quad half
    // over the one before, every second one at half opacity.
    const int order[] = {0, 1, 2, 3, 4, 0, 0, 2};
    for (int i = 0; i < 8; ++i) {
        const SpriteAtlas::Place &place = *m_places[size_t(order[i])];
        const float a = i % 2 ? 0.5f : 1.0f;
        const SpriteAtlas &atlas = order[i] == 4 ? *m_fifth : *m_four;
        batch.Add(place.texture, atlas.PageSize(), QRectF(i * 24, 8 + (i % 2) * 8, 48, 40),
                  QRectF(place.rect), a, a, a, a);
    }
    batch.Flush(*m_gl, buffer);
    calls = batch.GetCounters().drawCalls;
    GLint current = -1, active = 0;
    m_gl->glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    m_gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    if (current != 0 || active != GL_TEXTURE0)
        return QImage();
    QImage frame = fbo.toImage();
    fbo.release();
    return frame.convertToFormat(QImage::Format_ARGB32);
}

void tst_QuadBatch::programDrawsWhatTheRunsDrawInFewerCalls_data()
{
    QTest::addColumn<bool>("buffered");
    QTest::newRow("client memory") << false;
    QTest::newRow("buffer") << true;
}

void tst_QuadBatch::programDrawsWhatTheRunsDrawInFewerCalls()
{
    QFETCH(bool, buffered);
    GLuint buffer = 0;
    if (buffered)
        m_gl->glGenBuffers(1, &buffer);
    quint64 programCalls = 0, runCalls = 0;
    const QImage withProgram = Draw(m_program, buffer, programCalls);
    const QImage withRuns = Draw(0, buffer, runCalls);
    if (buffer)
        m_gl->glDeleteBuffers(1, &buffer);
    QVERIFY(!withProgram.isNull() && !withRuns.isNull());
    // Pages 0-3 in one call; the fifth page opens a second with page 0 and 2.
    QCOMPARE(programCalls, quint64(2));
    QCOMPARE(runCalls, quint64(7));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = withProgram.pixel(x, y), b = withRuns.pixel(x, y);
            QVERIFY2(qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
                         qAbs(qBlue(a) - qBlue(b)) <= 1 && qAbs(qAlpha(a) - qAlpha(b)) <= 1,
                     qPrintable(QStringLiteral("(%1, %2): %3 against %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(a, 8, 16)
                                    .arg(b, 8, 16)));
        }
    // In order: red alone, green at half over red, blue alone, and red at
    // half over the fifth page's magenta.
    const auto near = [](QRgb p, int r, int g, int b) {
        return qAbs(qRed(p) - r) <= 2 && qAbs(qGreen(p) - g) <= 2 && qAbs(qBlue(p) - b) <= 2 && qAlpha(p) == 255;
    };
    QVERIFY(near(withProgram.pixel(10, 12), 255, 0, 0));
    QVERIFY(near(withProgram.pixel(30, 20), 128, 128, 0));
    QVERIFY(near(withProgram.pixel(60, 12), 0, 0, 255));
    QVERIFY(near(withProgram.pixel(130, 20), 255, 0, 128));
}

QTEST_MAIN(tst_QuadBatch)
#include "tst_quadbatch.moc"
