// The ignore list window on the sample data set: it works on a copy of the
// stored names and switches, Apply stores the copy, closing forgets it.
#include "ChatFixture.h"
#include "ReturnKeys.h"

#include "ui/dialogs/social/dlg_chat_ignore.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Checks the ignore list window against the settings it edits. One ChatFixture serves the whole
// run; before each test init writes two names and three switches into the settings and opens the
// window on them. Edit then makes a fixed series of changes in the window, after which a test
// either applies them and reads the settings, or closes the window and finds the settings as they
// were. The last test presses Return and Enter with the keyboard in different places and watches
// the rows.
class tst_ChatIgnore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsTheStoredNamesAndSwitches();
    void applyStoresTheEditedCopy();
    void closingForgetsTheEdits_data();
    void closingForgetsTheEdits();
    void returnPressesNoButton();

private:
    // Null as soon as the window is closed, which the tests use as the sign of closing. The
    // helpers below need it open.
    dlg_chat_ignore *Window() const { return f->windows->chatIgnoreWindow; }
    QTableWidget *Table() const { return Window()->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    // Gives the names from top to bottom, so comparisons check their order too.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < Table()->rowCount(); ++row)
            rows << Table()->item(row, 0)->text();
        return rows;
    }
    void Click(const char *name) { QTest::mouseClick(Window()->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton); }
    void Edit();

    std::unique_ptr<ChatFixture> f;
};

void tst_ChatIgnore::initTestCase() { f = std::make_unique<ChatFixture>(); }

void tst_ChatIgnore::cleanupTestCase() { f.reset(); }

void tst_ChatIgnore::init()
{
    // The settings must be filled before the window is shown, because it takes its copy of them
    // when it opens.
    GameSettings &s = f->state->settings;
    s.ignoreActive = true;
    s.ignorePrivate = false;
    s.ignoreFriendsExempt = true;
    s.ignoreList = QStringList{QStringLiteral("rogue"), QStringLiteral("bandit")};
    f->windows->ShowChatIgnore(true, true);
    QVERIFY(Window());
}

// Adds " Big BOSS " and an empty name, deletes "rogue", flips two switches.
void tst_ChatIgnore::Edit()
{
    auto *name = Window()->findChild<QLineEdit *>(QStringLiteral("le_char_name"));
    name->setText(QStringLiteral(" Big BOSS "));
    Click("pb_add");
    // Add leaves the typed text in the field as it was; only the new row is trimmed and put in
    // lower case.
    QCOMPARE(name->text(), QStringLiteral(" Big BOSS "));
    name->clear();
    Click("pb_add");
    // Row 0 is "rogue". Deleting it after the two additions leaves "bandit", "big boss" and the
    // empty name, in that order.
    Table()->selectRow(0);
    Click("pb_del");
    Window()->findChild<QCheckBox *>(QStringLiteral("cbx_active"))->setChecked(false);
    Window()->findChild<QCheckBox *>(QStringLiteral("cbx_private"))->setChecked(true);
}

void tst_ChatIgnore::showsTheStoredNamesAndSwitches()
{
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));
    QVERIFY(Window()->findChild<QCheckBox *>(QStringLiteral("cbx_active"))->isChecked());
    QVERIFY(!Window()->findChild<QCheckBox *>(QStringLiteral("cbx_private"))->isChecked());
    QVERIFY(Window()->findChild<QCheckBox *>(QStringLiteral("cbx_friends"))->isChecked());
    QCOMPARE(Window()->findChild<QCheckBox *>(QStringLiteral("cbx_active"))->text(),
             QStringLiteral("Ignore the listed names"));
    // The panel covers the whole window.
    const QImage shot = Window()->grab().toImage();
    // Two sample points, one 30 pixels above the bottom edge and one 4 pixels from the left. In a
    // grab of 200 by 300 they are (100, 270) and (4, 150). An alpha below 255 means nothing opaque
    // was painted there.
    const bool painted = shot.pixelColor(shot.width() / 2, shot.height() - 30).alpha() == 255
                         && shot.pixelColor(4, shot.height() / 2).alpha() == 255;
    const QString got = QDir::temp().filePath(QStringLiteral("chat_ignore_got.png"));
    // The picture is written only on failure, and the message below names its path.
    if (!painted)
        shot.save(got);
    QVERIFY2(painted, qPrintable(QStringLiteral("the panel is not painted; the grab is %1").arg(got)));
    // Without a row chosen, delete does nothing.
    Table()->clearSelection();
    Click("pb_del");
    QCOMPARE(Rows().size(), 2);
    // There is no cleanup slot here, so each test has to leave the window closed for the next
    // init.
    f->windows->ShowChatIgnore(false, true);
}

void tst_ChatIgnore::applyStoresTheEditedCopy()
{
    Edit();
    QCOMPARE(Rows(), (QStringList{"bandit", "big boss", ""}));
    // The switch is already off in the window but still on in the settings: edits stay in the copy
    // until Apply.
    QVERIFY(f->state->settings.ignoreActive);
    Click("pb_apply");
    QVERIFY(!Window());
    const GameSettings &s = f->state->settings;
    QCOMPARE(s.ignoreList, (QStringList{"bandit", "big boss", ""}));
    QVERIFY(!s.ignoreActive);
    QVERIFY(s.ignorePrivate);
    // Edit does not touch this switch, so Apply must store it unchanged.
    QVERIFY(s.ignoreFriendsExempt);
    // The empty name stored never matches a sender.
    QVERIFY(!f->state->IsIgnored(QString(), false));
}

void tst_ChatIgnore::closingForgetsTheEdits_data()
{
    QTest::addColumn<QString>("how");
    // Each value is the object name of the button to click, except "escape", which the test turns
    // into a key press.
    QTest::newRow("the title's close button") << "pb_close";
    QTest::newRow("the close button") << "pb_close_2";
    QTest::newRow("Escape") << "escape";
}

void tst_ChatIgnore::closingForgetsTheEdits()
{
    QFETCH(QString, how);
    Edit();
    if (how == QLatin1String("escape"))
        QTest::keyClick(Window(), Qt::Key_Escape);
    else
        Click(qPrintable(how));
    QVERIFY(!Window());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f->state->settings.ignoreList, (QStringList{"rogue", "bandit"}));
    QVERIFY(f->state->settings.ignoreActive);
    // Opening again has to show the stored names, so the dropped edits must not survive in the
    // window either.
    f->windows->ShowChatIgnore(true, true);
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));
    f->windows->ShowChatIgnore(false, true);
}

// Return or Enter where the keyboard is presses no button: in the name, the
// list or on a switch it added the name field's text as a row, and after a
// click of Delete it deleted the next name too.
void tst_ChatIgnore::returnPressesNoButton()
{
    // Return has to reach the widget that has the keyboard, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    const auto pressReturn = [this] {
        PressReturnAndEnter(Window());
        QVERIFY(Window());
    };
    pressReturn();
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));
    auto *name = Window()->findChild<QLineEdit *>(QStringLiteral("le_char_name"));
    QTest::mouseClick(name, Qt::LeftButton);
    // "thief" stays in the name field from here on, so a Return that pressed Add would show up as
    // an extra row.
    QTest::keyClicks(name, QStringLiteral("thief"));
    pressReturn();
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));
    QTest::mouseClick(Window()->findChild<QCheckBox *>(QStringLiteral("cbx_private")), Qt::LeftButton);
    pressReturn();
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));
    // The click also chooses the first row, so a Return that pressed Delete would remove "rogue".
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, Table()->visualRect(Table()->model()->index(0, 0)).center());
    pressReturn();
    QCOMPARE(Rows(), (QStringList{"rogue", "bandit"}));

    Click("pb_del");
    QCOMPARE(Rows(), QStringList{"bandit"});
    // A row is chosen again after the deletion, so that a second Delete would have something to
    // remove and be noticed.
    Table()->selectRow(0);
    pressReturn();
    QCOMPARE(Rows(), QStringList{"bandit"});
    Click("pb_add");
    QCOMPARE(Rows(), (QStringList{"bandit", "thief"}));
    pressReturn();
    QCOMPARE(Rows(), (QStringList{"bandit", "thief"}));
    // All of this changed only the window's copy; the settings still hold both names.
    QCOMPARE(f->state->settings.ignoreList, (QStringList{"rogue", "bandit"}));
    f->windows->ShowChatIgnore(false, true);
}

QTEST_MAIN(tst_ChatIgnore)
#include "tst_chatignore.moc"
