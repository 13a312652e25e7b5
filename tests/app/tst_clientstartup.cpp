/*
 * Drives one whole life of the client, from Start() through Run() to Shutdown(), inside a
 * temporary folder filled with sample data. It first checks what Start() sets up: the shared
 * window pointers, titles, font and tooltip delay. It then shows the main window to measure the
 * game view, and lets a timer close it so that Run() returns. The order matters, because each
 * phase checks what the one before it left in memory and on disk.
 */
#include "app/ClientStartup.h"
#include "core/ClientGlobals.h"
#include "core/CustomStyle.h"
#include "fixtures/SampleDataSet.h"
#include "render/GLGameWidget.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TstClientStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsToLoginWindowAndShutsDownInOrder();
};

void TstClientStartup::startsToLoginWindowAndShutsDownInOrder()
{
    QTemporaryDir dir;
    QVERIFY(SampleData::Write(dir.filePath(QStringLiteral("gamedata"))));
    const QString old = QDir::currentPath();
    // The settings files are checked by relative paths below, so this folder has to be current
    // before Start().
    QDir::setCurrent(dir.path());

    ClientStartup client;
    QVERIFY(client.Start());
    MainWindow *window = client.GetMainWindow();
    QVERIFY(window);
    QCOMPARE(MainWindow::Instance(), window);
    const QString title = QStringLiteral("Korvalithe - Umbrathorn [v1.49]");
    QVERIFY(g_loginWindow && g_messageBox);
    QVERIFY(g_loginWindow->isVisible());
    QCOMPARE(g_loginWindow->windowTitle(), title);
    // Maximised, with a window manager or without.
    QVERIFY(QTest::qWaitForWindowExposed(g_loginWindow));
    QTRY_COMPARE(g_loginWindow->frameGeometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(!window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(window->GetGameView());
    const WindowManager &windows = window->Windows();
    QVERIFY(windows.chatWindow && windows.battleWindow && windows.minimapWindow);
    QVERIFY(!g_inGame);
    QCOMPARE(QApplication::font().family(), QStringLiteral("Microsoft Sans Serif"));
    QCOMPARE(QApplication::font().pointSize(), 8);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    g_customStyle->SetToolTipDelay(300);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);

    // The game view keeps 21 x 13 tiles once the main window is shown.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    const int t = window->GetTileSize();
    // Without this check a tile size of 0 could pass the next one, by comparing two empty sizes.
    QVERIFY(t > 1);
    QCOMPARE(window->GetGameView()->size(), QSize(21 * t, 13 * t));

    // Closing the main window ends the loop; it saves the settings itself.
    QTimer::singleShot(50, window, [window] { window->close(); });
    client.Run();
    QVERIFY(!window->IsRunning());
    QVERIFY(!window->GetGameState());
    // remove() fails on a missing file, so this proves that closing saved, and it clears the way
    // for the check after Shutdown().
    QVERIFY(QFile::remove(QStringLiteral("data/korvalithe.xml")));
    QVERIFY(QFile::remove(QStringLiteral("data/korvalithe.hot")));

    client.Shutdown();
    QVERIFY(!MainWindow::Instance());
    QVERIFY(!g_loginWindow);
    QVERIFY(!g_messageBox);
    // Shutdown did not save a second time.
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/korvalithe.xml")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/korvalithe.hot")));
    // Done before dir goes out of scope, since some systems refuse to delete the current folder.
    QDir::setCurrent(old);
}

QTEST_MAIN(TstClientStartup)
#include "tst_clientstartup.moc"
