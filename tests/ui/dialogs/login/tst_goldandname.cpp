// The gold transfer and name change windows offscreen with the sample data
// set: the question each asks in the shared message box, and the one
// request (or none) each answer sends.
#include "AccountFixture.h"
#include "TypedText.h"

#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/login/dlg_change_name.h"
#include "ui/dialogs/login/dlg_gold_transfer.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace {

// The window manager tells the server each time one of these windows closes.
const QString kClosed = QStringLiteral("e1");

// Reads the label whether or not the box is showing, so the tests check that the box is visible
// before they trust this text.
QString MessageText() { return g_messageBox->findChild<QLabel *>(QStringLiteral("lbl_message"))->text(); }

// The widget the system gives the keys to, once the window is active.
QWidget *KeyboardIn(QWidget *window)
{
    // Null when the window never becomes active or the focus lies in another window. Callers pass
    // the result through qobject_cast, which keeps null as null, so the QVERIFY after it fails
    // instead of a key going astray.
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : nullptr;
}

} // namespace

// Each test opens one window, works it through child widgets found by type or object name, answers
// the shared message box and compares the recorded requests. The object names are therefore part
// of what is tested: renaming a button makes findChild return null here. Qt runs a test once for
// each row of its _data function, with init and cleanup around every row.
class tst_GoldAndName : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void goldAmountIsCapped_data();
    void goldAmountIsCapped();
    void goldAsksBeforeSending();
    void bothTakeTheKeyboardInTheirTextField_data();
    void bothTakeTheKeyboardInTheirTextField();
    void goldWithoutNameOrAmountClosesAtOnce_data();
    void goldWithoutNameOrAmountClosesAtOnce();
    void goldClosesWithoutSending_data();
    void goldClosesWithoutSending();
    void goldReturnAsksAsSendDoes_data();
    void goldReturnAsksAsSendDoes();
    void nameShowsTheCurrentOneAndTakesTwenty();
    void typedNamesGoAsUtf8AndOnlyWholeCharacters_data();
    void typedNamesGoAsUtf8AndOnlyWholeCharacters();
    void nameIsAskedAsTypedAndSentTrimmed_data();
    void nameIsAskedAsTypedAndSentTrimmed();
    void emptyNameAsksNothing();
    void nameClosesWithoutSending_data();
    void nameClosesWithoutSending();

private:
    // Sets the player's gold before opening, because the amount's maximum is expected to follow
    // from it. The pointer returned is the main window's own, which turns null there once the
    // window closes.
    dlg_gold_transfer *OpenGold(quint64 gold)
    {
        PlayerSession::Instance().gold = gold;
        m_windows.ShowGoldTransfer();
        return f->windows->goldTransferWindow;
    }
    dlg_change_name *OpenName()
    {
        m_windows.ShowChangeName();
        return f->windows->changeNameWindow;
    }

    // Rebuilt for every row, so no window or recorded request carries over to the next one.
    std::unique_ptr<AccountFixture> f;
    ClientAccountWindows m_windows;
};

void tst_GoldAndName::init()
{
    f = std::make_unique<AccountFixture>();
    // A failed check in init makes Qt skip the test function, so no test runs on a fixture that
    // did not open.
    QVERIFY(f->opened);
}

void tst_GoldAndName::cleanup()
{
    // The session is a singleton that outlives the fixture; without this the next test would start
    // with this one's gold.
    PlayerSession::Instance().gold = 0;
    f.reset();
}

void tst_GoldAndName::goldAmountIsCapped_data()
{
    QTest::addColumn<quint64>("gold");
    QTest::addColumn<int>("most");
    QTest::newRow("none") << quint64(0) << 0;
    QTest::newRow("some") << quint64(5000) << 5000;
    QTest::newRow("the cap") << quint64(10000000) << 10000000;
    QTest::newRow("above the cap") << quint64(20000000) << 10000000;
    // Narrowed first, this would be a negative maximum.
    QTest::newRow("above 32 bits") << quint64(0x180000000ull) << 10000000;
}

void tst_GoldAndName::goldAmountIsCapped()
{
    QFETCH(quint64, gold);
    QFETCH(int, most);
    // The calculation is checked by itself first, then the spin box that should use it.
    QCOMPARE(dlg_gold_transfer::MaximumAmount(gold), most);
    QSpinBox *amount = OpenGold(gold)->findChild<QSpinBox *>();
    QCOMPARE(amount->maximum(), most);
    // One above the maximum is clamped back: with 5000 gold, 5001 becomes 5000, and with none, 1
    // becomes 0.
    amount->setValue(most + 1);
    QCOMPARE(amount->value(), most);
}

void tst_GoldAndName::goldAsksBeforeSending()
{
    dlg_gold_transfer *gold = OpenGold(5000);
    QVERIFY(gold && gold->isVisible());
    AccountFixture::Keep(gold, QStringLiteral("account_gold"));
    // The outer blanks are deliberate: the receiver's name is asked and sent with them, unlike a
    // new name, which is trimmed before sending.
    QTest::keyClicks(gold->findChild<QLineEdit *>(), QStringLiteral(" Ana "));
    gold->findChild<QSpinBox *>()->setValue(1000);
    // Grouped as the game groups the gold, whatever the system's locale.
    QCOMPARE(gold->findChild<QSpinBox *>()->text(), QStringLiteral("1.000"));
    gold->findChild<QAbstractButton *>(QStringLiteral("pb_send"))->click();
    QVERIFY(g_messageBox->isVisible());
    // The question carries the plain number, 1000, and not the grouped text of the spin box.
    QCOMPARE(MessageText(), f->Text(7789).arg(QStringLiteral("1000"), QStringLiteral(" Ana ")));

    // No keeps the window and its entries, so the second click on Send below asks again without
    // anything being typed anew.
    AccountFixture::Answer("pb_no");
    QVERIFY(f->windows->goldTransferWindow == gold && gold->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());

    gold->findChild<QAbstractButton *>(QStringLiteral("pb_send"))->click();
    AccountFixture::Answer("pb_yes");
    QVERIFY(!f->windows->goldTransferWindow);
    // The request is the byte 0xd5, the name and then the amount as 32 bits. The list compares in
    // order, so it must go out before the notice that the window closed.
    const QString sent = AccountFixture::Request(Wire().U8(0xd5).Str(" Ana ").U32(1000));
    QCOMPARE(f->requests->Take(), (QStringList{sent, kClosed}));
}

// Opened by the server while the player plays: what is typed next goes in
// the text field, not to a button (a blank would press it).
void tst_GoldAndName::bothTakeTheKeyboardInTheirTextField_data()
{
    QTest::addColumn<bool>("gold");
    QTest::newRow("gold transfer") << true;
    QTest::newRow("name change") << false;
}

void tst_GoldAndName::bothTakeTheKeyboardInTheirTextField()
{
    QFETCH(bool, gold);
    // The cast gives both branches a common type, since the two dialog pointers don't convert to
    // each other. Only the window chosen by the row is opened.
    QWidget *window = gold ? static_cast<QWidget *>(OpenGold(5000)) : OpenName();
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Focus can arrive a little after the window becomes active, so this retries while events are
    // processed.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == window);
    // A focused spin box is itself the focus widget, not the line edit inside it, so this cast
    // succeeds for the name field and fails for the amount or a button.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    // Emptied first so that the comparison holds whatever text the field opened with.
    field->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ana Lu"));
    QCOMPARE(field->text(), QStringLiteral("Ana Lu"));
    QVERIFY(window->isVisible());
}

void tst_GoldAndName::goldWithoutNameOrAmountClosesAtOnce_data()
{
    QTest::addColumn<quint64>("gold");
    QTest::addColumn<QString>("name");
    // Without gold the maximum is 0, so the amount can't be anything else even though a name is
    // given.
    QTest::newRow("no gold") << quint64(0) << "Ana";
    QTest::newRow("no name") << quint64(5000) << "";
}

void tst_GoldAndName::goldWithoutNameOrAmountClosesAtOnce()
{
    QFETCH(quint64, gold);
    QFETCH(QString, name);
    dlg_gold_transfer *window = OpenGold(gold);
    window->findChild<QLineEdit *>()->setText(name);
    window->findChild<QAbstractButton *>(QStringLiteral("pb_send"))->click();
    QVERIFY(!g_messageBox->isVisible());
    QVERIFY(!f->windows->goldTransferWindow);
    // Neither a question nor a transfer, just the notice that the window closed.
    QCOMPARE(f->requests->Take(), QStringList{kClosed});
}

void tst_GoldAndName::goldClosesWithoutSending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "pb_cancel";
    QTest::newRow("close") << "pb_close";
    // An empty button name stands for the Escape key.
    QTest::newRow("escape") << "";
}

void tst_GoldAndName::goldClosesWithoutSending()
{
    QFETCH(QString, how);
    dlg_gold_transfer *window = OpenGold(5000);
    window->findChild<QLineEdit *>()->setText(QStringLiteral("Ana"));
    // Escape goes to the window itself here; the name change test sends it to the focused field
    // instead.
    if (how.isEmpty())
        QTest::keyClick(window, Qt::Key_Escape);
    else
        window->findChild<QAbstractButton *>(how)->click();
    QVERIFY(!f->windows->goldTransferWindow);
    QCOMPARE(f->requests->Take(), QStringList{kClosed});
}

// Return in either field is Send: it asks, and what was typed stays.
void tst_GoldAndName::goldReturnAsksAsSendDoes_data()
{
    QTest::addColumn<bool>("inAmount");
    QTest::newRow("in the name") << false;
    QTest::newRow("in the amount") << true;
}

void tst_GoldAndName::goldReturnAsksAsSendDoes()
{
    QFETCH(bool, inAmount);
    dlg_gold_transfer *gold = OpenGold(5000);
    QWidget *field = KeyboardIn(gold);
    QVERIFY(qobject_cast<QLineEdit *>(field));
    QTest::keyClicks(field, QStringLiteral("Ana"));
    // Tab must lead from the name straight to the amount, which the comparison below checks.
    QTest::keyClick(field, Qt::Key_Tab);
    QWidget *amount = QApplication::focusWidget();
    QCOMPARE(amount, gold->findChild<QSpinBox *>());
    // Tabbing into a spin box selects its content, so these digits replace the old value instead
    // of being added to it.
    QTest::keyClicks(amount, QStringLiteral("1000"));
    // Going back with Shift+Tab leaves both fields filled in, so the two rows differ just in where
    // Return is pressed.
    if (!inAmount)
        QTest::keyClick(amount, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), inAmount ? amount : field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked before the question is answered: Return must not have closed the window or sent
    // anything yet.
    QVERIFY(f->windows->goldTransferWindow == gold && gold->isVisible());
    QCOMPARE(f->requests->Take(), QStringList());
    QVERIFY(g_messageBox->isVisible());
    QCOMPARE(MessageText(), f->Text(7789).arg(QStringLiteral("1000"), QStringLiteral("Ana")));
    AccountFixture::Answer("pb_yes");
    QVERIFY(!f->windows->goldTransferWindow);
    QCOMPARE(f->requests->Take(),
             (QStringList{AccountFixture::Request(Wire().U8(0xd5).Str("Ana").U32(1000)), kClosed}));
}

void tst_GoldAndName::nameShowsTheCurrentOneAndTakesTwenty()
{
    dlg_change_name *window = OpenName();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->findChild<StrokeLabel *>(QStringLiteral("lbl_name_current"))->text(), QStringLiteral("Alba"));
    QLineEdit *field = window->findChild<QLineEdit *>();
    // 25 letters are typed and the last five are refused.
    QTest::keyClicks(field, QString(25, QLatin1Char('a')));
    QCOMPARE(field->text().size(), 20);
    AccountFixture::Keep(window, QStringLiteral("account_change_name"));
}

// Typed key by key into either window's name field, confirmed, and sent:
// the bytes on the wire are the name's UTF-8; the 20-character limit counts
// characters, and a character of two units that no longer fits whole is
// left out whole instead of leaving half of itself (a "?" on the wire).
void tst_GoldAndName::typedNamesGoAsUtf8AndOnlyWholeCharacters_data()
{
    QTest::addColumn<bool>("gold");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    // Four bytes in UTF-8 but two QChar units in the field, and the length limit counts units.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("accented name changed") << false << QString::fromUtf8("Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o")
                                           << QByteArray("Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o");
    QTest::newRow("accented receiver of gold") << true << QString::fromUtf8("M\xC3\xBCller Ant\xC3\xB4nio")
                                               << QByteArray("M\xC3\xBCller Ant\xC3\xB4nio");
    // 21 letters are typed and 20 stay, which makes 40 bytes: the limit applies to the text, not
    // to its encoded size.
    QTest::newRow("twenty two-byte letters") << false << QString(21, QChar(0xE7))
                                             << QByteArray("\xC3\xA7").repeated(20);
    // 18 letters and the two units of the face make exactly 20.
    QTest::newRow("a face that fits whole") << true << QString(18, QLatin1Char('b')) + face
                                            << QByteArray(18, 'b') + QByteArray("\xF0\x9F\x98\x80");
    // 19 letters leave room for one unit, so the face is dropped and 19 bytes are sent.
    QTest::newRow("a face that no longer fits") << false << QString(19, QLatin1Char('a')) + face
                                                << QByteArray(19, 'a');
    // Refusing the face uses up no room: the "d" typed after it still takes the twentieth place.
    QTest::newRow("no face past the limit") << true << QString(19, QLatin1Char('c')) + face + QStringLiteral("d")
                                            << QByteArray(19, 'c') + "d";
}

void tst_GoldAndName::typedNamesGoAsUtf8AndOnlyWholeCharacters()
{
    QFETCH(bool, gold);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QWidget *window = gold ? static_cast<QWidget *>(OpenGold(5000)) : OpenName();
    QVERIFY(window && window->isVisible());
    TypeText(window->findChild<QLineEdit *>(), typed);
    // Send closes the gold window without asking when the amount is 0, so there would be no
    // question to answer below.
    if (gold)
        window->findChild<QSpinBox *>()->setValue(70);
    window->findChild<QAbstractButton *>(QLatin1String(gold ? "pb_send" : "pb_ok"))->click();
    AccountFixture::Answer("pb_yes");
    // A name change is the byte 0xa8 and the name, with no amount after it.
    const QByteArray request = gold ? Wire().U8(0xd5).Str(sent).U32(70) : Wire().U8(0xa8).Str(sent);
    QCOMPARE(f->requests->Take(), (QStringList{AccountFixture::Request(request), kClosed}));
}

void tst_GoldAndName::nameIsAskedAsTypedAndSentTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("outer blanks") << "  Nova Alba " << QByteArray("Nova Alba");
    // Blanks count as text when OK is pressed, so the question appears, and trimming then leaves
    // an empty name in the request.
    QTest::newRow("blanks only") << "   " << QByteArray();
}

void tst_GoldAndName::nameIsAskedAsTypedAndSentTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    dlg_change_name *window = OpenName();
    window->findChild<QLineEdit *>()->setText(typed);
    window->findChild<QAbstractButton *>(QStringLiteral("pb_ok"))->click();
    QVERIFY(g_messageBox->isVisible());
    // The question shows the text untrimmed; trimming shows up in the request alone.
    QCOMPARE(MessageText(), f->Text(7790).arg(typed));
    AccountFixture::Answer("pb_no");
    QVERIFY(f->windows->changeNameWindow == window);
    // After No the field still holds the blanks, so trimming for the request must not write back
    // into it.
    QCOMPARE(window->findChild<QLineEdit *>()->text(), typed);
    QCOMPARE(f->requests->Take(), QStringList());

    window->findChild<QAbstractButton *>(QStringLiteral("pb_ok"))->click();
    AccountFixture::Answer("pb_yes");
    QVERIFY(!f->windows->changeNameWindow);
    QCOMPARE(f->requests->Take(), (QStringList{AccountFixture::Request(Wire().U8(0xa8).Str(sent)), kClosed}));
}

void tst_GoldAndName::emptyNameAsksNothing()
{
    dlg_change_name *window = OpenName();
    window->findChild<QAbstractButton *>(QStringLiteral("pb_ok"))->click();
    QVERIFY(!g_messageBox->isVisible());
    // Unlike the gold window without a name, this one stays open, so not even the closing notice
    // is sent.
    QVERIFY(f->windows->changeNameWindow == window);
    QCOMPARE(f->requests->Take(), QStringList());
}

void tst_GoldAndName::nameClosesWithoutSending_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "pb_cancel";
    QTest::newRow("close") << "pb_close";
    QTest::newRow("escape in the field") << "";
}

void tst_GoldAndName::nameClosesWithoutSending()
{
    QFETCH(QString, button);
    dlg_change_name *window = OpenName();
    window->findChild<QLineEdit *>()->setText(QStringLiteral("Nova"));
    if (button.isEmpty()) {
        // The key goes to the field that really has the focus, so this also proves that the line
        // edit doesn't keep Escape to itself.
        QWidget *field = KeyboardIn(window);
        QVERIFY(qobject_cast<QLineEdit *>(field));
        QTest::keyClick(field, Qt::Key_Escape);
    } else {
        window->findChild<QAbstractButton *>(button)->click();
    }
    QVERIFY(!f->windows->changeNameWindow);
    // The name typed above is discarded: closing sends its notice and no name request.
    QCOMPARE(f->requests->Take(), QStringList{kClosed});
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_GoldAndName)
#include "tst_goldandname.moc"
