// The account windows the server opens while the player is in the world,
// played through the real main window against the local test server: the
// gold transfer and the server transfer opened by the server's messages,
// filled by keys and mouse, confirmed in the shared box, and the server's
// refusal shown in the transfer window; the bug report opened by its key
// and, on another player, from the map's menu.
// Each leaves the keys to the game when it closes. The world server's
// received requests are the evidence.
#include "MenuEntries.h"
#include "ServedMainWindowTest.h"
#include "WorldWire.h"
#include "fixtures/TextFileWriter.h"

#include "core/PlayerSession.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/login/dlg_gold_transfer.h"
#include "ui/dialogs/login/dlg_transfer_server.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

class TstAccountPlay : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
        const QString file = m_texts.filePath(QStringLiteral("korvalithe.msg"));
        TextFileWriter texts;
        for (const auto &t : kTexts)
            texts.Add(t.id, QString::fromUtf8(t.text), QString(), QString(), QString());
        QVERIFY(texts.WriteTo(file));
        QVERIFY(m_main->state->Texts().Load(file, 0));
    }
    void cleanupTestCase() { LeaveWorld(); }
    void init()
    {
        QVERIFY(DescribeAfresh());
        m_main->state->options.SetDefaultShortcuts();
        Requests();
        m_box = std::make_unique<dlg_messagebox>();
        g_messageBox = m_box.get();
    }
    void cleanup()
    {
        WindowManager &windows = *m_main->windows;
        windows.ShowGoldTransfer(false, true);
        windows.ShowTransferServer(false, true);
        windows.ShowBugRepot(false, true, QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Requests();
        g_messageBox = nullptr;
        m_box.reset();
        PlayerSession::Instance().gold = 0;
    }

    void goldTransferTypedAndConfirmedByMouse();
    void transferServerChosenConfirmedAndRefused();
    void bugReportTypedAndLeftByEscape();
    void playerReportedFromTheMapMenuTakesTheTypedKeys();

private:
    static constexpr quint32 kRefusal = 6107;
    struct Text
    {
        quint32 id;
        const char *text;
    };
    static constexpr Text kTexts[] = {{113, "Open"},          {114, "Peaceful"},
                                      {189, "Confirm"},       {4179, "Choose a world"},
                                      {4641, "Move there?"},  {7789, "Send %1 gold to %2?"},
                                      {kRefusal, "Transfers are closed today"}};

    // Where the system sends a key: the focus widget, else the active window.
    static QWidget *Keyboard()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }

    // A step to the right pressed where the keys go now: the requests it
    // makes.
    QStringList WalkRight()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QTest::qWaitFor([] { return Keyboard() != nullptr; }))
            return {QStringLiteral("no keyboard")};
        QWidget *keyboard = Keyboard();
        m_clock.AdvanceMs(1000);
        QTest::keyPress(keyboard, Qt::Key_Right);
        m_main->window->PollHeldKeys();
        QTest::keyRelease(keyboard, Qt::Key_Right);
        return Requests();
    }

    bool Serve(const QByteArray &message, const std::function<bool()> &arrived)
    {
        m_scene.server.SendToWorld(TestServer::Frame(message));
        return PumpUntil(GameConnection::Instance(), arrived);
    }

    std::unique_ptr<dlg_messagebox> m_box;
    QTemporaryDir m_texts;
};

// The server opens the window; the receiver's name and the amount are typed
// where the keyboard is, Send and Yes are clicked: one request with both,
// the window closes, and the next arrow walks.
void TstAccountPlay::goldTransferTypedAndConfirmedByMouse()
{
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    PlayerSession::Instance().gold = 7340;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(Serve(Wire().U8(0xc5), [&] { return windows.goldTransferWindow != nullptr; }));
    const QPointer<dlg_gold_transfer> gold = windows.goldTransferWindow;
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(gold.data()));
    auto *name = gold->findChild<QLineEdit *>(QStringLiteral("let_name"));
    auto *amount = gold->findChild<QSpinBox *>(QStringLiteral("spx_value"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    QTest::keyClicks(Keyboard(), QStringLiteral("Ivo Rask"));
    QTest::keyClick(Keyboard(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(amount));
    QTest::keyClicks(Keyboard(), QStringLiteral("6215"));
    QCOMPARE(amount->value(), 6215);

    QTest::mouseClick(gold->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    QVERIFY(m_box->isVisible());
    QCOMPARE(m_box->findChild<QLabel *>(QStringLiteral("lbl_message"))->text(),
             QStringLiteral("Send 6215 gold to Ivo Rask?"));
    QCOMPARE(Requests(), QStringList());
    QTest::mouseClick(m_box->findChild<QPushButton *>(QStringLiteral("pb_yes")), Qt::LeftButton);
    QVERIFY(!windows.goldTransferWindow);
    QCOMPARE(Requests(), (QStringList{QString::fromLatin1(Wire().U8(0xd5).Str("Ivo Rask").U32(6215).Bytes().toHex()),
                                      QStringLiteral("e1")}));
    QCOMPARE(WalkRight(), QStringList{"200102"});
}

// The server's list, each field its own value, fills the rows by world id;
// a click chooses a row, Confirm and Yes send its id and leave the window
// as it was; the server's refusal is shown as its text; the close button
// closes the window and the next arrow walks.
void TstAccountPlay::transferServerChosenConfirmedAndRefused()
{
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    const QByteArray list =
        Wire().U8(0xc7).U16(2).U16(0x0203).Str("Brisa").Str("BR").U8(0).U16(0x0105).Str("Corvo").Str("US").U8(7);
    QVERIFY(Serve(list, [&] { return windows.transferServerWindow && windows.transferServerWindow->isVisible(); }));
    const QPointer<dlg_transfer_server> transfer = windows.transferServerWindow;
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(transfer.data()));
    auto *table = transfer->findChild<QTableWidget *>(QStringLiteral("twg_servers"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Corvo"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Open"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Brisa"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Peaceful"));

    const QRect row = table->visualItemRect(table->item(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseClick(transfer->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(m_box->isVisible());
    QTest::mouseClick(m_box->findChild<QPushButton *>(QStringLiteral("pb_yes")), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{"dc03020000"});
    QVERIFY(windows.transferServerWindow == transfer && transfer->isVisible());

    QVERIFY(Serve(Wire().U8(0xc8).U32(kRefusal), [&] { return !transfer->GetError().isEmpty(); }));
    QCOMPARE(transfer->GetError(), QStringLiteral("Transfers are closed today"));
    QVERIFY(windows.transferServerWindow == transfer && transfer->isVisible());

    transfer->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(transfer.data()));
    auto *close = transfer->findChild<QPushButton *>(QStringLiteral("pb_close"));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!windows.transferServerWindow);
    QCOMPARE(WalkRight(), QStringList{"200102"});
}

// Opened by its key on the game, the report takes what is typed next; an
// Escape typed there closes it unsent, and the next arrow walks.
void TstAccountPlay::bugReportTypedAndLeftByEscape()
{
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QTest::keyClick(Keyboard(), Qt::Key_R, Qt::ControlModifier);
    w.PollHeldKeys();
    const QPointer<dlg_bug_repot> report = windows.bugRepotWindow;
    QVERIFY(report);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(report.data()));
    auto *description = report->findChild<QTextEdit *>(QStringLiteral("tet_description"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(description));
    QTest::keyClicks(Keyboard(), QStringLiteral("Door stuck"));
    QCOMPARE(description->toPlainText(), QStringLiteral("Door stuck"));
    QTest::keyClick(Keyboard(), Qt::Key_Escape);
    QVERIFY(!windows.bugRepotWindow);
    QCOMPARE(Requests(), QStringList());
    QCOMPARE(WalkRight(), QStringList{"200102"});
}

// Chosen on another player from the map's menu, the report comes up for
// that player and takes what is typed next; sent, it names her and the keys
// go back to the game.
void TstAccountPlay::playerReportedFromTheMapMenuTakesTheTypedKeys()
{
    constexpr std::uint32_t kTessa = 0x10000009;
    Wire tessa;
    tessa.U8(0x44).Pos(498, 400, 7);
    tessa.U32(kTessa).U8('P').Str("Tessa").U8(3).U16(220).U16(30).U8(90).U8(0).U8(0);
    tessa.U8(1).U8(0).U8(2).Str("").U16(0).U16(WorldFixture::Outfit).U8(0);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        tessa.U8(colour);
    tessa.U8(0).U8(0).U8(0).U8(0);
    QVERIFY(Serve(tessa.Bytes(), [&] { return m_main->state->FindCreature(kTessa) != nullptr; }));
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    // Control and the right button on her cell, two west of the player.
    const int t = w.GetTileSize();
    const QPoint at(8 * t + t / 2, 6 * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at, Qt::ControlModifier);
    dlg_menu_context *menu = windows.contextMenu;
    QVERIFY(menu && menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, 15, true));

    const QPointer<dlg_bug_repot> report = windows.bugRepotWindow;
    QVERIFY(report);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(report.data()));
    auto *description = report->findChild<QTextEdit *>(QStringLiteral("tet_description"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(description));
    QTest::keyClicks(Keyboard(), QStringLiteral("spam"));
    QCOMPARE(description->toPlainText(), QStringLiteral("spam"));
    QTest::mouseClick(report->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    QVERIFY(!windows.bugRepotWindow);
    QCOMPARE(Requests(), QStringList{QString::fromLatin1(Wire().U8(0xda).U8(7).Str("Tessa").Str("spam").Bytes().toHex())});
    QCOMPARE(WalkRight(), QStringList{"200102"});
}

QTEST_MAIN(TstAccountPlay)
#include "tst_accountplay.moc"
