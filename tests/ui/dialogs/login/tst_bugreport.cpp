// The bug report offscreen with the sample data set: the categories with
// and without a reported name, the description's filter, cap and counter,
// the one request (or none) a send gives, and the keys and the close button
// that close it.
#include "AccountFixture.h"

#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/widgets/StrokeLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTextEdit>
#include <QtTest>

namespace {

// Gives the hex text that the recorder is expected to list for one report: the byte 0xda, the
// category byte, then the name and the description. A report on Ana in category 7 therefore starts
// with "da07".
QString Report(quint8 category, const char *name, const char *description)
{
    return AccountFixture::Request(Wire().U8(0xda).U8(category).Str(name).Str(description));
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row,
// with init() and cleanup() around each row, so no window or recorded request carries over.
class tst_BugReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void categoriesFollowTheReportedName_data();
    void categoriesFollowTheReportedName();
    void descriptionIsFilteredCappedAndCounted_data();
    void descriptionIsFilteredCappedAndCounted();
    void typedFilteredCharacterLeavesTheCursorAtTheEnd();
    void typingAfterChoosingACategoryFillsTheDescription();
    void sendCarriesCategoryNameAndDescription_data();
    void sendCarriesCategoryNameAndDescription();
    void keysCloseWithoutSending_data();
    void keysCloseWithoutSending();
    void closeButtonOverTheTitleClosesWithoutSending();

private:
    // Opens the report through the window manager and hands back the manager's own pointer. After
    // a step that closes the report, the tests read bugRepotWindow again instead of using this
    // result.
    dlg_bug_repot *Open(const QString &name)
    {
        f->windows->ShowBugRepot(true, true, name);
        return f->windows->bugRepotWindow;
    }

    std::unique_ptr<AccountFixture> f;
};

void tst_BugReport::init()
{
    f = std::make_unique<AccountFixture>();
    QVERIFY(f->opened);
    f->state->options.SetDefaultShortcuts();  // the report's own is Control+R
}

// The old fixture has to go before init() builds the next one. Its destructor deletes the shared
// message box, clears the local player and restores the working folder, which would hit the new
// fixture's if the two overlapped.
void tst_BugReport::cleanup() { f.reset(); }

void tst_BugReport::categoriesFollowTheReportedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("texts");
    QTest::addColumn<quint32>("title");
    // The two lists run in parallel, category value beside text id. A value is not its row number:
    // row 7 here holds category 10.
    QTest::newRow("a problem") << "" << QList<int>{0, 1, 2, 3, 4, 5, 6, 10}
                               << QList<int>{137, 2679, 136, 2680, 2681, 2682, 2629, 2683} << 2684u;
    QTest::newRow("a player") << "Ana" << QList<int>{7, 8, 9, 10} << QList<int>{2689, 2690, 355, 2683} << 2688u;
}

void tst_BugReport::categoriesFollowTheReportedName()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, texts);
    QFETCH(quint32, title);
    dlg_bug_repot *report = Open(name);
    QVERIFY(report && report->isVisible());
    QComboBox *list = report->findChild<QComboBox *>();
    // Checked before the loop so that no row is read past the end of the values; the texts must be
    // given in the same number.
    QCOMPARE(list->count(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        QCOMPARE(list->itemData(i, Qt::UserRole).toInt(), values[i]);
        QCOMPARE(list->itemText(i), f->Text(quint32(texts[i])));
    }
    QCOMPARE(report->findChild<StrokeLabel *>(QStringLiteral("lbl_title"))->text(), f->Text(title));
    QCOMPARE(report->findChild<StrokeLabel *>(QStringLiteral("lbl_chars"))->text(), QStringLiteral("0/1000"));
    AccountFixture::Keep(report, name.isEmpty() ? QStringLiteral("account_bug_report")
                                                : QStringLiteral("account_bug_report_player"));
}

void tst_BugReport::descriptionIsFilteredCappedAndCounted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // Each of the eleven filtered characters turns into a blank instead of vanishing, so the
    // length stays 23 and the counter reads 23/1000.
    QTest::newRow("every filtered character")
        << QStringLiteral("a'b\\c\"d;e@f*g~h%i\u00b4j`k/l") << QStringLiteral("a b c d e f g h i j k l");
    QTest::newRow("1200 characters") << QString(1200, QLatin1Char('x')) << QString(1000, QLatin1Char('x'));
    // A pair split by the cut would leave half a character behind.
    QTest::newRow("pair across the cut") << QString(999, QLatin1Char('x')) + QStringLiteral("\U0001F600yy")
                                         << QString(999, QLatin1Char('x'));
    // Lengths count UTF-16 units, and the emoji takes two: 998 + 2 is exactly 1000, so the pair
    // stays whole and just the "yy" is cut.
    QTest::newRow("pair before the cut") << QString(998, QLatin1Char('x')) + QStringLiteral("\U0001F600yy")
                                         << QString(998, QLatin1Char('x')) + QStringLiteral("\U0001F600");
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("   ");
}

void tst_BugReport::descriptionIsFilteredCappedAndCounted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    dlg_bug_repot *report = Open(QString());
    QTextEdit *edit = report->findChild<QTextEdit *>();
    // Replaces the text from code, without key or clipboard events, so the filter and the cap must
    // act on any change of the text and not just on typing.
    edit->setPlainText(pasted);
    QCOMPARE(edit->toPlainText(), kept);
    QCOMPARE(report->findChild<StrokeLabel *>(QStringLiteral("lbl_chars"))->text(),
             QStringLiteral("%1/1000").arg(kept.size()));
}

void tst_BugReport::typedFilteredCharacterLeavesTheCursorAtTheEnd()
{
    dlg_bug_repot *report = Open(QString());
    QTextEdit *edit = report->findChild<QTextEdit *>();
    QTest::keyClicks(edit, QStringLiteral("ab/"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("ab "));
    // Replacing a text edit's whole text puts its cursor back at the start. If the filter left it
    // there, the "c" typed next would give "cab " instead of "ab c".
    QCOMPARE(edit->textCursor().position(), 3);
    QTest::keyClicks(edit, QStringLiteral("c"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("ab c"));
}

// The list takes no keyboard: once a category is chosen, typing goes on in
// the description.
void tst_BugReport::typingAfterChoosingACategoryFillsTheDescription()
{
    dlg_bug_repot *report = Open(QString());
    // Without an active window there may be no focus widget, and the typing below depends on one.
    QVERIFY(QTest::qWaitForWindowActive(report));
    auto *text = report->findChild<QTextEdit *>();
    QComboBox *list = report->findChild<QComboBox *>();
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView *choices = list->view();
    QTRY_VERIFY(choices->isVisible());
    // Chosen by keys in the open list: a release there right after the
    // opening click is taken for the opening click's own.
    QTest::keyClick(choices, Qt::Key_Down);
    // The list opens on row 0, so the second Down reaches row 2, which Return then chooses.
    QTest::keyClick(choices, Qt::Key_Down);
    QTest::keyClick(choices, Qt::Key_Return);
    QTRY_VERIFY(!choices->isVisible());
    QCOMPARE(list->currentIndex(), 2);
    QVERIFY(QApplication::focusWidget());
    // Typed into whatever holds the focus, not into the description directly; otherwise the test
    // would pass even if the list had kept the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lamp"));
    QCOMPARE(text->toPlainText(), QStringLiteral("lamp"));
}

void tst_BugReport::sendCarriesCategoryNameAndDescription_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("empty sends nothing") << "" << "" << 0 << QStringList();
    QTest::newRow("blanks are sent") << "" << "  " << 0 << QStringList{Report(0, "", "  ")};
    // Row 7 of the problem list carries category 10, and that value is sent, not the row.
    QTest::newRow("a problem's category") << "" << "map hole" << 7
                                          << QStringList{Report(10, "", "map hole")};
    QTest::newRow("a player") << "Ana" << "rude" << 0 << QStringList{Report(7, "Ana", "rude")};
}

void tst_BugReport::sendCarriesCategoryNameAndDescription()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(int, row);
    QFETCH(QStringList, sent);
    dlg_bug_repot *report = Open(name);
    // The row is set once the report is open, since the name given to Open() decides which
    // categories the list holds.
    report->findChild<QComboBox *>()->setCurrentIndex(row);
    report->findChild<QTextEdit *>()->setPlainText(description);
    report->findChild<QAbstractButton *>(QStringLiteral("pb_send"))->click();
    // Holds for the empty description too: the report closes although no request goes out.
    QVERIFY(!f->windows->bugRepotWindow);
    QCOMPARE(f->requests->Take(), sent);
}

void tst_BugReport::keysCloseWithoutSending_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("the report's shortcut") << int(Qt::Key_R) << int(Qt::ControlModifier) << true;
    // R without Control must leave the report open, which shows that the shortcut needs its
    // modifier.
    QTest::newRow("another key") << int(Qt::Key_R) << int(Qt::NoModifier) << false;
}

void tst_BugReport::keysCloseWithoutSending()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    dlg_bug_repot *report = Open(QStringLiteral("Ana"));
    // An empty description would send nothing in any case, so text is needed for the check on
    // requests to mean something.
    report->findChild<QTextEdit *>()->setPlainText(QStringLiteral("rude"));
    QTest::keyClick(report, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(!f->windows->bugRepotWindow, closes);
    QCOMPARE(f->requests->Take(), QStringList());
}

void tst_BugReport::closeButtonOverTheTitleClosesWithoutSending()
{
    dlg_bug_repot *report = Open(QString());
    report->findChild<QTextEdit *>()->setPlainText(QStringLiteral("stuck"));
    // A click lands on whatever lies on top at the close button's place.
    const QPoint at = report->findChild<QWidget *>(QStringLiteral("pb_close"))->geometry().center();
    // childAt() gives the topmost visible child at that point, so a title lying over the button
    // would be found here instead. The point is in the report's coordinates, which fits as long as
    // the button is a direct child of the report.
    QWidget *hit = report->childAt(at);
    QVERIFY(hit);
    QCOMPARE(hit->objectName(), QStringLiteral("pb_close"));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(report, at));
    QVERIFY(!f->windows->bugRepotWindow);
    QCOMPARE(f->requests->Take(), QStringList());
}

QTEST_MAIN(tst_BugReport)
#include "tst_bugreport.moc"
