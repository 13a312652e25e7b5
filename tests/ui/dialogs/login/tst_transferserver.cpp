// The server transfer window offscreen with the sample data set: the rows
// the server's list gives, the error line, and the one request each Yes
// sends.
#include "AccountFixture.h"
#include "WindowClick.h"

#include "data/ImageArchive.h"
#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/login/dlg_transfer_server.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

TransferWorld World(quint16 id, const char *name, const char *country, quint8 kind)
{
    TransferWorld w;
    w.id = id;
    w.name = QLatin1String(name);
    w.country = QLatin1String(country);
    w.kind = kind;
    return w;
}

// The map orders its worlds by id whatever order the list has, and a repeated id would keep the
// later entry.
QMap<quint16, TransferWorld> Worlds(std::initializer_list<TransferWorld> list)
{
    QMap<quint16, TransferWorld> worlds;
    for (const TransferWorld &w : list)
        worlds.insert(w.id, w);
    return worlds;
}

} // namespace

class tst_TransferServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFollowTheWorldIds();
    void secondListReplacesTheFirst();
    void confirmWithoutRowShowsTheErrorForFiveSeconds();
    void aRowMadeCurrentByTheFocusIsNoChoice();
    void eachYesSendsTheSelectedWorld();
    void noOrEscapeSendsNothing_data();
    void noOrEscapeSendsNothing();
    void closeButtonClosesTheWindow();

private:
    // Shows through m_windows but reads the window back from the fixture's windows, where it is
    // registered. Table() and Confirm() use the pointer kept here without a null check, so a test
    // calls Open before either.
    dlg_transfer_server *Open(const QMap<quint16, TransferWorld> &worlds)
    {
        m_windows.ShowTransferServers(worlds);
        m_window = f->windows->transferServerWindow;
        return m_window;
    }
    // Found by type alone, so it relies on the window having a single table.
    QTableWidget *Table() const { return m_window->findChild<QTableWidget *>(); }
    void Confirm() { m_window->findChild<QAbstractButton *>(QStringLiteral("pb_confirm"))->click(); }

    // Made anew for each test, while m_windows and the test object live through the whole run.
    std::unique_ptr<AccountFixture> f;
    ClientAccountWindows m_windows;
    dlg_transfer_server *m_window = nullptr;
};

void tst_TransferServer::init()
{
    // A failed check in init makes Qt Test skip the test function, so no test runs on a fixture
    // that did not open.
    f = std::make_unique<AccountFixture>();
    QVERIFY(f->opened);
}

// m_window is not cleared here: until the next Open it still holds the last test's pointer.
void tst_TransferServer::cleanup() { f.reset(); }

void tst_TransferServer::rowsFollowTheWorldIds()
{
    // Given as 9, 3, 1, 7 and expected as rows 1, 3, 7, 9: the order comes from the ids, not from
    // the list or the names.
    Open(Worlds({World(9, "Dunmoor", "PL", 0), World(3, "Borealis", "US", 1), World(1, "Aurora", "BR", 0),
                 World(7, "Caldera", "FR", 2)}));
    QVERIFY(m_window && m_window->isVisible());
    QTableWidget *table = Table();
    QCOMPARE(table->rowCount(), 4);
    // flag is an image number, with 0 for a row that must have no picture, here the one with "PL".
    // kind is a text number: world kind 0 reads as text 114, kinds 1 and 2 both as 113.
    const struct { int id; const char *name; int flag; quint32 kind; } rows[] = {
        {1, "Aurora", 150, 114}, {3, "Borealis", 151, 113}, {7, "Caldera", 897, 113}, {9, "Dunmoor", 0, 114}};
    for (int r = 0; r < 4; ++r) {
        // The id travels in a data role of the first column, whose text stays empty because a
        // label with the flag covers that cell.
        QCOMPARE(table->item(r, 0)->data(Qt::UserRole + 1).toInt(), rows[r].id);
        QCOMPARE(table->item(r, 0)->text(), QString());
        QCOMPARE(table->item(r, 1)->text(), QLatin1String(rows[r].name));
        QCOMPARE(table->item(r, 2)->text(), f->Text(rows[r].kind));
        const QPixmap flag = static_cast<QLabel *>(table->cellWidget(r, 0))->pixmap(Qt::ReturnByValue);
        if (rows[r].flag == 0) {
            QVERIFY(flag.isNull());
        } else {
            const QImage *expected = ImageArchive::Instance().GetImage(rows[r].flag);
            QVERIFY(expected);
            // Both images go to one format first, since images of different formats compare
            // unequal even with the same colours.
            QCOMPARE(flag.toImage().convertToFormat(QImage::Format_ARGB32),
                     expected->convertToFormat(QImage::Format_ARGB32));
        }
    }
    table->selectRow(1);
    AccountFixture::Keep(m_window, QStringLiteral("account_transfer_server"));
}

void tst_TransferServer::secondListReplacesTheFirst()
{
    Open(Worlds({World(1, "Aurora", "BR", 0), World(3, "Borealis", "US", 1)}));
    // Opened again without closing. The old ids 1 and 3 must be gone from the table and from
    // GetServers, not merged with 5.
    Open(Worlds({World(5, "Ember", "FR", 1)}));
    QCOMPARE(Table()->rowCount(), 1);
    QCOMPARE(Table()->item(0, 1)->text(), QStringLiteral("Ember"));
    QCOMPARE(m_window->GetServers().keys(), QList<quint16>{5});
    // An empty list is valid and clears the rows of the list before it.
    Open({});
    QCOMPARE(Table()->rowCount(), 0);
}

void tst_TransferServer::confirmWithoutRowShowsTheErrorForFiveSeconds()
{
    // Without rows nothing can be selected, so Confirm must end in the error line and not in the
    // question box.
    Open({});
    Confirm();
    QCOMPARE(m_window->GetError(), f->Text(4179));
    QVERIFY(!g_messageBox->isVisible());
    QTimer *timer = m_window->findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    // The server's error restarts the same line.
    m_windows.ShowTransferError(QStringLiteral("Not <b>now</b>"));
    QCOMPARE(m_window->GetError(), QStringLiteral("Not <b>now</b>"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lbl_error"))->textFormat(), Qt::PlainText);
    // Calls the timeout by name through the meta object, so the line is cleared without waiting
    // the five seconds. Renaming the slot breaks this at run time, not at compile time.
    QMetaObject::invokeMethod(m_window, "slot_timer_timeout");
    QCOMPARE(m_window->GetError(), QString());
    QCOMPARE(f->requests->Take(), QStringList());
}

void tst_TransferServer::aRowMadeCurrentByTheFocusIsNoChoice()
{
    Open(Worlds({World(1, "Aurora", "BR", 0), World(3, "Borealis", "US", 1)}));
    // Focus only reaches a widget in the active window.
    QApplication::setActiveWindow(m_window);
    Table()->setFocus(Qt::TabFocusReason);
    // The focus has set a current item but no selection. Code that went by currentItem would ask
    // about a world the player never picked.
    QVERIFY(Table()->currentItem());
    QVERIFY(Table()->selectedItems().isEmpty());
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCOMPARE(m_window->GetError(), f->Text(4179));
    QVERIFY(!g_messageBox->isVisible());
    // A click on a row chooses it.
    const QRect row = Table()->visualItemRect(Table()->item(1, 1));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table itself.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(g_messageBox->isVisible());
    AccountFixture::Answer("pb_yes");
    // The byte dc, then the id in four bytes, lowest first: 3 gives 03000000.
    QCOMPARE(f->requests->Take(), QStringList{"dc03000000"});
}

void tst_TransferServer::eachYesSendsTheSelectedWorld()
{
    Open(Worlds({World(1, "Aurora", "BR", 0), World(300, "Borealis", "US", 1)}));
    Table()->selectRow(1);
    // The row is selected once for both rounds, so the second Yes also shows that the selection
    // outlives the first.
    for (int round = 0; round < 2; ++round) {
        Confirm();
        QVERIFY(g_messageBox->isVisible());
        AccountFixture::Answer("pb_yes");
    }
    QVERIFY(f->windows->transferServerWindow == m_window && m_window->isVisible());
    // 300 is 0x012c, hence 2c010000: an id above 255 shows the byte order and that no high byte is
    // lost. The outer parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(f->requests->Take(), (QStringList{"dc2c010000", "dc2c010000"}));
}

void tst_TransferServer::noOrEscapeSendsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("no") << false;
    QTest::newRow("escape") << true;
}

void tst_TransferServer::noOrEscapeSendsNothing()
{
    QFETCH(bool, escape);
    // A row is selected, so the box does come up and only the answer decides that nothing is sent.
    Open(Worlds({World(1, "Aurora", "BR", 0)}));
    Table()->selectRow(0);
    Confirm();
    if (escape)
        QTest::keyClick(g_messageBox, Qt::Key_Escape);
    else
        AccountFixture::Answer("pb_no");
    QVERIFY(!g_messageBox->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());
}

void tst_TransferServer::closeButtonClosesTheWindow()
{
    Open(Worlds({World(1, "Aurora", "BR", 0)}));
    // Clicked where it lies: the title's move strip spans it.
    QVERIFY(ClickThroughWindow(m_window->findChild<QAbstractButton *>(QStringLiteral("pb_close"))));
    // Read from the fixture's windows, because closing does not touch m_window.
    QVERIFY(!f->windows->transferServerWindow);
    QCOMPARE(f->requests->Take(), QStringList());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(tst_TransferServer)
#include "tst_transferserver.moc"
