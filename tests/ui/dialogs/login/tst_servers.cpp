// The world list: one row per world with flag, type, characters,
// population and ping; the premium line; confirming a world; the web shop.
#include "LoginWindowFixture.h"
#include "SkinArchive.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "fixtures/SampleDataSet.h"
#include "platform/NativeWindowing.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/StrokeLabel.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using SkinArchive::ColourOf;

namespace {

// Drives the world list dialog through the shared PlayerSession: a test puts made-up worlds into
// the session, builds a dlg_servers, then reads its table or sends it keys and clicks. Outcomes
// are checked through the accepted and rejected signals, the world id left in the session, and the
// addresses the fixture recorded. The session must be filled before the dialog is built. The
// fixture is started once, and init() puts session, texts and web address back to a known state
// before every test row.
std::shared_ptr<ServerInfo> World(quint32 id, const QString &name, const QString &country, quint32 type,
                                  quint8 characters, quint8 population, quint8 pingState, quint32 latency)
{
    auto w = std::make_shared<ServerInfo>();
    w->id = id;
    w->name = name;
    // The country ends up as the flag, valueA as the type text and valueB as the characters
    // column, which showsEachWorldInItsRow reads back from the table.
    w->thirdText = country;
    w->valueA = type;
    w->valueB = characters;
    w->valueC = population;
    w->pingState = pingState;
    w->latencyMs = latency;
    return w;
}

QColor PixelOf(QWidget *cell, int x, int y)
{
    // A missing cell widget, one that is not a label and a label without a picture all end in an
    // invalid colour, which is how the tests recognise a world without a flag.
    auto *label = qobject_cast<QLabel *>(cell);
    const QPixmap pixmap = label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
    if (pixmap.isNull())
        return QColor();
    return pixmap.toImage().pixelColor(x, y);
}

} // namespace

class tst_Servers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsEachWorldInItsRow_data();
    void showsEachWorldInItsRow();
    void drawsOneBarPerPopulationStep_data();
    void drawsOneBarPerPopulationStep();
    void writesThePremiumLine_data();
    void writesThePremiumLine();
    void columnCaptionsShowWhole_data();
    void columnCaptionsShowWhole();
    void enterConfirmsTheOnlyWorld();
    void returnOrEnterConfirmsOnTheTableOrEitherButton_data();
    void returnOrEnterConfirmsOnTheTableOrEitherButton();
    void confirmWithoutSelectionOnlyHides();
    void exitButtonLeavesTheList();
    void premiumButtonOpensTheShopOfTheLanguage_data();
    void premiumButtonOpensTheShopOfTheLanguage();

private:
    LoginWindowFixture m_f;
};

void tst_Servers::initTestCase()
{
    // Each picture is one solid colour, so a single pixel compared with ColourOf(id) tells which
    // image was drawn.
    QVERIFY(m_f.Start(SkinArchive::Builder()
                      .AddSolid(150, QSize(16, 11))
                      .AddSolid(151, QSize(16, 11))
                      .AddSolid(897, QSize(16, 11))
                      .AddSolid(152, QSize(464, 348))
                      .AddRange(155, 157, QSize(5, 12))));
}

void tst_Servers::cleanupTestCase() { m_f.Stop(); }

void tst_Servers::init()
{
    // Qt Test calls init() before each data row too. The session is a singleton, and a world id
    // chosen by one test (23, for instance) would otherwise still be there for the next.
    PlayerSession::Instance().ClearLoginLists();
    m_f.urls.opened.clear();
    m_f.state->settings.webSiteUrl = QStringLiteral("https://game.example");
    // Some tests load language 0; loading 1 again gives the following tests the English wording
    // they compare with.
    QVERIFY(m_f.state->LoadMessages(1, true));
}

void tst_Servers::showsEachWorldInItsRow_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint8>("pingState");
    QTest::addColumn<int>("flagImage");  // 0: no flag
    QTest::addColumn<quint32>("typeText");
    QTest::addColumn<QString>("ping");
    QTest::addColumn<bool>("red");

    // The suffixes and casts matter: Qt Test requires each value to have exactly the type of its
    // column.
    QTest::newRow("BR peaceful answered") << "BR" << 0u << quint8(0) << 150 << 114u << "42" << false;
    QTest::newRow("US open offline") << "US" << 1u << quint8(1) << 151 << 113u << "Offline" << true;
    QTest::newRow("FR no rules no proper answer") << "FR" << 2u << quint8(2) << 897 << 5483u << "-" << false;
    // Covers the fallbacks: an unlisted country has no flag, type 9 gets the same text as type 1,
    // and ping state 3 shows a dash like state 2, although the latency is 42 in every row.
    QTest::newRow("other country, other type, bad answer") << "DE" << 9u << quint8(3) << 0 << 113u << "-" << false;
}

void tst_Servers::showsEachWorldInItsRow()
{
    QFETCH(QString, country);
    QFETCH(quint32, type);
    QFETCH(quint8, pingState);
    QFETCH(int, flagImage);
    QFETCH(quint32, typeText);
    QFETCH(QString, ping);
    QFETCH(bool, red);

    PlayerSession &session = PlayerSession::Instance();
    // The world under test is the second one, so its values must land in row 1 and can't be
    // confused with those of the first world.
    session.worlds = {World(4, QStringLiteral("Other"), QStringLiteral("BR"), 0, 1, 1, 0, 10),
                      World(9, QStringLiteral("Borealis"), country, type, 3, 2, pingState, 42)};
    dlg_servers list;
    QTableWidget *table = list.Table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Borealis"));
    QCOMPARE(table->item(1, 2)->text(), m_f.state->GetText(typeText));
    // Without this, the comparison above would also pass if the text were missing and both sides
    // were empty.
    QVERIFY(!table->item(1, 2)->text().isEmpty());
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(1, 5)->text(), ping);
    // Compares two booleans, so the test fails both when an offline world is not red and when
    // another one is.
    QCOMPARE(table->item(1, 5)->foreground().color() == QColor(250, 30, 30), red);
    if (flagImage)
        QCOMPARE(PixelOf(table->cellWidget(1, 0), 2, 2), ColourOf(flagImage));
    else
        QVERIFY(!PixelOf(table->cellWidget(1, 0), 2, 2).isValid());
    // The first world is selected from the start.
    QCOMPARE(table->currentRow(), 0);
}

void tst_Servers::drawsOneBarPerPopulationStep_data()
{
    QTest::addColumn<int>("population");
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("image");

    QTest::newRow("none") << 0 << 0 << 155;
    QTest::newRow("two") << 2 << 2 << 155;
    QTest::newRow("three") << 3 << 3 << 156;
    QTest::newRow("four") << 4 << 4 << 157;
    // The picture has room for five bars, so a population of 7 is capped at 5. The image changes
    // with the step: 155 up to two, 156 at three, 157 from four on.
    QTest::newRow("seven draws five") << 7 << 5 << 157;
}

void tst_Servers::drawsOneBarPerPopulationStep()
{
    QFETCH(int, population);
    QFETCH(int, bars);
    QFETCH(int, image);

    const QImage picture = dlg_servers::PopulationImage(population);
    QCOMPARE(picture.size(), QSize(40, 20));
    for (int i = 0; i < 5; ++i) {
        // Samples the middle of each place for a bar: bars are 5 wide and 12 high, start at x = 5
        // and y = 4 and repeat every 7 pixels. The last one, i = 4, covers x 33 to 37 and is read
        // at 35, inside the 40 pixel picture.
        const QColor c = picture.pixelColor(5 + 7 * i + 2, 4 + 6);
        if (i < bars)
            QCOMPARE(c, ColourOf(image));
        else
            QCOMPARE(c.alpha(), 0);
    }
}

void tst_Servers::writesThePremiumLine_data()
{
    QTest::addColumn<quint32>("days");
    QTest::addColumn<QString>("line");

    QTest::newRow("no premium") << 0u << "Premium : none";
    QTest::newRow("thirty days") << 30u << "Premium : active [30 days]";
}

void tst_Servers::writesThePremiumLine()
{
    QFETCH(quint32, days);
    QFETCH(QString, line);
    dlg_servers list;
    list.SetPremiumDays(days);
    QCOMPARE(list.PremiumText(), line);
}

void tst_Servers::columnCaptionsShowWhole_data()
{
    QTest::addColumn<QString>("caption");
    for (const char *name : {"lbl_server", "lbl_type", "lbl_chars", "lbl_pop", "lbl_ping"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Servers::columnCaptionsShowWhole()
{
    QFETCH(QString, caption);
    // The client's own fonts.
    NativeWindowing::InstallFontSubstitutes();
    const QFont previous = QApplication::font();
    // Set before the dialogs are built, so that their labels are laid out and measured in this
    // font.
    QApplication::setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8, QFont::Bold));
    // A new dialog is built after each change of language, so its captions come from the texts
    // just loaded.
    for (int language : {0, 1}) {
        QVERIFY(m_f.state->LoadMessages(quint8(language), true));
        dlg_servers list;
        const auto *label = list.findChild<QLabel *>(caption);
        QVERIFY(label);
        // Measures the caption as drawn in the label's own font; a caption exactly as wide as its
        // label still passes.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->width(), qPrintable(QStringLiteral("\"%1\" needs %2 pixels, has %3")
                                                          .arg(label->text())
                                                          .arg(needed)
                                                          .arg(label->width())));
    }
    QApplication::setFont(previous);
}

void tst_Servers::enterConfirmsTheOnlyWorld()
{
    PlayerSession &session = PlayerSession::Instance();
    session.worlds = {World(17, QStringLiteral("Aurora"), QStringLiteral("BR"), 1, 2, 3, 0, 5)};
    dlg_servers list;
    QSignalSpy accepted(&list, &dlg_servers::signal_accepted);
    list.show();
    list.FocusTable();
    // No row is clicked first: the list selects the first world by itself, so Return alone is
    // enough to choose world 17.
    QTest::keyClick(list.Table(), Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(session.selectedWorldId, 17u);
    // Accepting leaves the list open, unlike confirming without a selection or leaving by the
    // disconnect button.
    QVERIFY(list.isVisible());
}

void tst_Servers::returnOrEnterConfirmsOnTheTableOrEitherButton_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::newRow("Return on the table") << "twg_servers" << int(Qt::Key_Return);
    QTest::newRow("Enter on the table") << "twg_servers" << int(Qt::Key_Enter);
    QTest::newRow("Return on confirm") << "pb_confirm" << int(Qt::Key_Return);
    QTest::newRow("Enter on disconnect") << "pb_disconnect" << int(Qt::Key_Enter);
    QTest::newRow("Return on disconnect") << "pb_disconnect" << int(Qt::Key_Return);
}

// The keys confirm the chosen world wherever the keyboard is; none of them
// presses the disconnect button.
void tst_Servers::returnOrEnterConfirmsOnTheTableOrEitherButton()
{
    QFETCH(QString, widget);
    QFETCH(int, key);
    PlayerSession &session = PlayerSession::Instance();
    session.worlds = {World(17, QStringLiteral("Aurora"), QStringLiteral("BR"), 1, 2, 3, 0, 5),
                      World(23, QStringLiteral("Borea"), QStringLiteral("US"), 4, 5, 6, 0, 7)};
    dlg_servers list;
    QSignalSpy accepted(&list, &dlg_servers::signal_accepted);
    QSignalSpy rejected(&list, &dlg_servers::signal_rejected);
    list.show();
    list.FocusTable();
    // Picks the second world, so the expected 23 can't come from the selection the list starts
    // with. The cell's rectangle is in viewport coordinates, hence the click goes to the viewport.
    QTest::mouseClick(list.Table()->viewport(), Qt::LeftButton, {},
                      list.Table()->visualRect(list.Table()->model()->index(1, 0)).center());
    QWidget *target = list.findChild<QWidget *>(widget);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(accepted.count(), 1);
    // Matters most for the rows with pb_disconnect, where a key handled by the focused button
    // itself would reject the list.
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(session.selectedWorldId, 23u);
}

void tst_Servers::confirmWithoutSelectionOnlyHides()
{
    PlayerSession &session = PlayerSession::Instance();
    session.worlds = {World(17, QStringLiteral("Aurora"), QStringLiteral("BR"), 1, 2, 3, 0, 5)};
    dlg_servers list;
    QSignalSpy accepted(&list, &dlg_servers::signal_accepted);
    QSignalSpy rejected(&list, &dlg_servers::signal_rejected);
    list.show();
    // Clears the selection but not the current index, so the test shows that confirming depends on
    // a selected row and not on the current one.
    list.Table()->clearSelection();
    QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(list.isHidden());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(rejected.count(), 0);
    // World 17 is still in the list; an id of 0 shows that it was not taken as a default.
    QCOMPARE(session.selectedWorldId, 0u);
}

void tst_Servers::exitButtonLeavesTheList()
{
    dlg_servers list;
    QSignalSpy rejected(&list, &dlg_servers::signal_rejected);
    list.show();
    QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("pb_disconnect")), Qt::LeftButton);
    QVERIFY(list.isHidden());
    QCOMPARE(rejected.count(), 1);
}

void tst_Servers::premiumButtonOpensTheShopOfTheLanguage_data()
{
    QTest::addColumn<quint8>("language");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("opened");  // empty: nothing opens

    // This address ends in a slash and the next one doesn't, yet both must give exactly one slash
    // before the language part.
    QTest::newRow("portuguese") << quint8(0) << "https://game.example/" << "https://game.example/pt/loja/";
    QTest::newRow("english") << quint8(1) << "https://game.example" << "https://game.example/en/loja/";
    QTest::newRow("no web site") << quint8(1) << "" << "";
    QTest::newRow("not a web address") << quint8(1) << "file:///etc" << "";
}

void tst_Servers::premiumButtonOpensTheShopOfTheLanguage()
{
    QFETCH(quint8, language);
    QFETCH(QString, site);
    QFETCH(QString, opened);
    QVERIFY(m_f.state->LoadMessages(language, true));
    m_f.state->settings.webSiteUrl = site;
    // Sends file addresses to the recorder as well, so that one opened by mistake would show up in
    // the list instead of going to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_f.urls, "Open");
    dlg_servers list;
    list.show();
    QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("pb_premium")), Qt::LeftButton);
    // Removed before the checks, because a failing check returns at once and would leave the
    // handler registered for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (opened.isEmpty())
        QVERIFY(m_f.urls.opened.isEmpty());
    else
        QCOMPARE(m_f.urls.opened, QList<QUrl>{QUrl(opened)});
}

QTEST_MAIN(tst_Servers)
#include "tst_servers.moc"
