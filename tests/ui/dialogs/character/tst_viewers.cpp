// The windows the server opens to be looked at: the image viewer, the book
// and the map piece, in a main window with game input on, on the sample data
// set. Each is opened by its message and closed the ways a player closes it
// (Escape where the keyboard is, its buttons); closing one asks nothing of
// the server and leaves the game alone, also on the main loop's next passes.
#include "ItemWindowFixture.h"

#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

class tst_Viewers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closingAViewerSendsNothing_data();
    void closingAViewerSendsNothing();

private:
    QWidget *Shown(const QString &message) const;

    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_Viewers::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

void tst_Viewers::cleanup() { m_f.reset(); }

QWidget *tst_Viewers::Shown(const QString &message) const
{
    const WindowManager &w = *m_f->windows;
    if (message == QLatin1String("image"))
        return w.showImageWindow;
    if (message == QLatin1String("book"))
        return w.readWindow;
    return w.showMapWindow;
}

void tst_Viewers::closingAViewerSendsNothing_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("how"); // a button's name, or empty for Escape
    for (const char *how : {"", "pb_close", "pb_close_2"})
        QTest::newRow(qPrintable(QStringLiteral("image, ") + (*how ? how : "Escape"))) << "image" << how;
    for (const char *how : {"", "pb_close", "pb_cancel"})
        QTest::newRow(qPrintable(QStringLiteral("book, ") + (*how ? how : "Escape"))) << "book" << how;
    for (const char *how : {"", "pb_close"})
        QTest::newRow(qPrintable(QStringLiteral("map piece, ") + (*how ? how : "Escape"))) << "map" << how;
}

void tst_Viewers::closingAViewerSendsNothing()
{
    QFETCH(QString, message);
    QFETCH(QString, how);
    Wire wire;
    if (message == QLatin1String("image")) {
        wire.U8(0x65).U32(SampleData::kSamplePicture);
    } else if (message == QLatin1String("book")) {
        wire.U8(0xea).U32(SampleData::Book).Str("Dear Ann").U64(1767225600000).Str("");
    } else {
        wire.U8(0x97).U8(1).Pos(300, 200, 6);
        for (int cell = 0; cell < 45; ++cell)
            cell == 22 ? wire.U8(1).U32(SampleData::Tree) : wire.U8(0);
    }
    GameConnection feed;
    QVERIFY(WorldWire::Deliver(feed, {wire.Bytes()}));
    const QPointer<QWidget> window = Shown(message);
    QVERIFY(window && window->isVisible());
    window->move(300, 100);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The player clicks into it first: the keyboard goes there.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.data());
    if (auto *page = window->findChild<QTextEdit *>())
        page->setFocus();

    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (how.isEmpty()) {
            // As the system sends it: to the window, which hands it on to
            // its focus widget; the release goes where the keyboard is then.
            QTest::keyPress(window->windowHandle(), Qt::Key_Escape);
            if (QWindow *now = QGuiApplication::focusWindow())
                QTest::keyRelease(now, Qt::Key_Escape);
        } else {
            auto *button = window->findChild<QPushButton *>(how);
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The main loop's next passes act on the keys pressed.
        m_f->window->PollHeldKeys();
        m_f->window->PollHeldKeys();
    });
    QCOMPARE(ItemWindowFixture::Hex(frames).join(QLatin1Char('|')), QString());
    QVERIFY(!Shown(message));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

QTEST_MAIN(tst_Viewers)
#include "tst_viewers.moc"
