// The login window as an object: the remembered account, the sound button,
// Enter on each page, its web links, and how the character page places the
// characters on its three buttons and scrolls them.
#include "LoginWindowFixture.h"
#include "SkinArchive.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "core/SoundManager.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

using SkinArchive::ColourOf;

namespace {

// Replaces the session's list with n made-up characters: n = 2 gives ids 100 and 101, named "Hero
// 0" and "Hero 1". It leaves selectedCharacter alone; init() empties that before each test.
void SetCharacters(int n)
{
    auto &list = PlayerSession::Instance().characters;
    list.clear();
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<PlayerInfo>();
        c->id = quint32(100 + i);
        c->name = QStringLiteral("Hero %1").arg(i);
        // Equals the position in the list, which the button tests read back through GetIndex().
        c->index = quint8(i);
        c->vocation = 1;
        c->outfitType = SampleData::Outfit;
        list.push_back(c);
    }
    // A scroll position left by an earlier test would shift which names land on the buttons.
    PlayerSession::Instance().carouselFirst = 0;
}

// A port on which nothing listens, kept so for the rest of the run: its
// socket stays bound without listening, so neither another test's server
// nor an outgoing socket can take the port, and a connect to it is refused.
quint16 DeadPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from the initialiser, which asks the system to pick a free one;
    // getsockname() then reads back which one it picked.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname() reads this as the room available and writes the used length back, so it has to
    // be set before the call.
    socklen_t size = sizeof a;
    // The checks run from left to right and stop at the first failure, so bind() is not tried on
    // an invalid descriptor. A failure is reported as port 0.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) != 0)
        return 0;
    return ntohs(a.sin_port);  // the socket is left open on purpose
}

// Samples the centre of the button's icon at the size the button draws it. A button without an
// icon gives an invalid colour, which the tests use to tell that an arrow is not shown.
QColor IconColour(const QPushButton *button)
{
    const QIcon icon = button->icon();
    if (icon.isNull())
        return QColor();
    const QImage image = icon.pixmap(button->iconSize()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// One fixture supplies the main window, the game state and the list of opened addresses for all
// tests. Each test builds its own dlg_login on the stack, finds the controls by object name and
// drives them with clicks and keys. Session, sound, connection and g_loginWindow are shared by the
// whole process, so init() puts the session, options and music back before each test, and a test
// that points g_loginWindow at its own dialog restores it afterwards.
class tst_LoginWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void accountPageButtonsWearTheGameSkin_data();
    void accountPageButtonsWearTheGameSkin();
    void focusesTheFieldTheAccountNeeds_data();
    void focusesTheFieldTheAccountNeeds();
    void soundButtonFollowsTheMusic_data();
    void soundButtonFollowsTheMusic();
    void soundButtonFollowsTheOptionsWindow();
    void closedOptionsGiveTheKeysBackToTheLoginWindow();
    void enterStartsTheStepOfThePage_data();
    void enterStartsTheStepOfThePage();
    void rememberBoxSetsTheFlagAtOnce();
    void opensTheWebSitePages();
    void placesCharactersOnTheButtons_data();
    void placesCharactersOnTheButtons();
    void worldNameShowsItsAmpersand();
    void arrowsScrollAWindowOfThree();
    void clampsTheFirstShownCharacterToTheList();
    void emptyButtonOfAnEmptyListSelectsNobody();
    void exitGoesBackToTheAccountPage();
    void closingTheWindowEndsTheClient();

private:
    // Started once in initTestCase() and stopped once in cleanupTestCase(), so changes made to its
    // state last from one test to the next unless init() undoes them.
    LoginWindowFixture m_f;
};

void tst_LoginWindow::initTestCase()
{
    // 511 and 512 differ in size as well as colour, so the sound button tests can also tell
    // whether the icon size follows the picture. 1138 and 1139 are the left and right arrows.
    QVERIFY(m_f.Start(SkinArchive::Builder()
                      .AddSolid(511, QSize(40, 40))
                      .AddSolid(512, QSize(44, 44))
                      .AddSolid(1138, QSize(30, 30))
                      .AddSolid(1139, QSize(30, 30))));
}

void tst_LoginWindow::cleanupTestCase() { m_f.Stop(); }

void tst_LoginWindow::init()
{
    // The session is a singleton: lists and a selection left by the previous test would otherwise
    // be found by the next login window.
    PlayerSession::Instance().ClearLoginLists();
    PlayerSession::Instance().selectedCharacter.clear();
    // rememberBoxSetsTheFlagAtOnce() clicks the box once and expects the flag to be set, which
    // needs a start from false.
    m_f.state->options.remember = false;
    m_f.state->options.user.clear();
    // opensTheWebSitePages() empties this address, so it is set again for whichever test follows.
    m_f.state->settings.webSiteUrl = QStringLiteral("https://game.example");
    // soundButtonFollowsTheOptionsWindow() expects an unchecked sound button at the start, which
    // means music on.
    SoundManager::Instance().SetMusicEnabled(true);
    m_f.urls.opened.clear();
}

void tst_LoginWindow::accountPageButtonsWearTheGameSkin_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("login") << QStringLiteral("pb_login");
    QTest::newRow("register") << QStringLiteral("pb_register");
}

void tst_LoginWindow::accountPageButtonsWearTheGameSkin()
{
    QFETCH(QString, name);
    dlg_login login;
    // The child is looked up by the plain button type and then cast, so an ordinary QPushButton of
    // that name gives null here and fails the check before its size is read.
    auto *button = qobject_cast<GameBtn *>(login.findChild<QPushButton *>(name));
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(90, 25));
}

void tst_LoginWindow::focusesTheFieldTheAccountNeeds_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("passwordFocused");

    // The password field gets the focus when there is a name to show. A stored "alice" does not
    // count while remembering is off: the account field then stays empty and takes the focus
    // itself.
    QTest::newRow("remembered name") << true << "alice" << "alice" << true;
    QTest::newRow("remember without a name") << true << "" << "" << false;
    QTest::newRow("remember off") << false << "alice" << "" << false;
}

void tst_LoginWindow::focusesTheFieldTheAccountNeeds()
{
    QFETCH(bool, remember);
    QFETCH(QString, user);
    QFETCH(QString, shown);
    QFETCH(bool, passwordFocused);
    // Set before the dialog is built, so it starts with the account already in place.
    m_f.state->options.remember = remember;
    m_f.state->options.user = user;

    dlg_login login;
    login.setWindowState(Qt::WindowNoState);
    login.show();
    login.activateWindow();
    // hasFocus() is true only inside the active window, so the checks below would fail for both
    // fields without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&login));
    login.FocusFirstField();
    QCOMPARE(login.AccountField()->text(), shown);
    QCOMPARE(login.findChild<QCheckBox *>(QStringLiteral("cbx_remeber"))->isChecked(), remember);
    QCOMPARE(login.PasswordField()->hasFocus(), passwordFocused);
    // The opposite of the line above: exactly one of the two fields may hold the focus.
    QCOMPARE(login.AccountField()->hasFocus(), !passwordFocused);
    QCOMPARE(login.PasswordField()->echoMode(), QLineEdit::Password);
}

void tst_LoginWindow::soundButtonFollowsTheMusic_data()
{
    QTest::addColumn<bool>("musicOn");
    QTest::newRow("music on") << true;
    QTest::newRow("music off") << false;
}

void tst_LoginWindow::soundButtonFollowsTheMusic()
{
    QFETCH(bool, musicOn);
    // Comes before the dialog is built, so the first checks cover how the button starts; the later
    // ones cover how it changes on a click.
    SoundManager::Instance().SetMusicEnabled(musicOn);
    dlg_login login;
    auto *sound = login.findChild<QPushButton *>(QStringLiteral("pb_sound"));
    // Checked means silent. With music on, the button starts unchecked with picture 511; one click
    // turns the music off, checks the button and shows 512.
    QCOMPARE(sound->isChecked(), !musicOn);
    QCOMPARE(IconColour(sound), ColourOf(musicOn ? 511 : 512));

    login.show();
    QTest::mouseClick(sound, Qt::LeftButton);
    QCOMPARE(SoundManager::Instance().musicEnabled, !musicOn);
    QCOMPARE(sound->isChecked(), musicOn);
    QCOMPARE(IconColour(sound), ColourOf(musicOn ? 512 : 511));
    // The icon size follows the picture now shown: starting with music on, the click leads to 512
    // and so to 44 x 44.
    QCOMPARE(sound->iconSize(), musicOn ? QSize(44, 44) : QSize(40, 40));
}

void tst_LoginWindow::soundButtonFollowsTheOptionsWindow()
{
    dlg_login login;
    // The global names this local dialog for the length of the test. The old value is kept because
    // the pointer must not outlast the dialog.
    dlg_login *const before = g_loginWindow;
    g_loginWindow = &login;
    login.setWindowState(Qt::WindowNoState);
    login.show();
    auto *sound = login.findChild<QPushButton *>(QStringLiteral("pb_sound"));
    QVERIFY(!sound->isChecked());

    // Music off in the options window opened from the login window.
    QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("pb_options")), Qt::LeftButton);
    // Read after the click, which is handled before mouseClick() returns, so the window it opened
    // can be found here.
    dlg_options *options = m_f.window->Windows().optionsWindow;
    QVERIFY(options && options->isVisible());
    // A check box on a tab that is not in front is hidden and cannot be clicked like a player
    // would, so its tab comes first.
    options->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(dlg_options::SoundTab);
    QCheckBox *music = options->findChild<QCheckBox *>(QStringLiteral("cbx_sound_music"));
    QVERIFY(music->isChecked());
    // On its box: the label's own width is that of its text.
    QTest::mouseClick(music, Qt::LeftButton, Qt::NoModifier, QPoint(6, music->height() / 2));
    QVERIFY(!music->isChecked());
    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("pb_apply")), Qt::LeftButton);
    QVERIFY(!SoundManager::Instance().musicEnabled);
    // The button was not touched since the options opened; it has to follow the change made there.
    QVERIFY(sound->isChecked());
    QCOMPARE(IconColour(sound), ColourOf(512));

    // One click on the button brings the music back.
    QTest::mouseClick(sound, Qt::LeftButton);
    QVERIFY(SoundManager::Instance().musicEnabled);
    QCOMPARE(IconColour(sound), ColourOf(511));
    // The options window hangs on the fixture's main window, which lives on after this test, so it
    // is put away here.
    m_f.window->Windows().ShowOptions(false, false);
    g_loginWindow = before;
}

// The options opened from the login window's button and closed with
// Escape: the next key the player presses, Return, reaches the login window
// and logs in, with no click.
void tst_LoginWindow::closedOptionsGiveTheKeysBackToTheLoginWindow()
{
    // A refused connection makes the login attempt fail at once with a known text, which is how
    // the test sees that Return started it.
    GameConnection::Instance().SetLoginPort(DeadPort());
    dlg_login login;
    dlg_login *const before = g_loginWindow;
    g_loginWindow = &login;
    // As start-up has it: the main window, hidden, sees every event.
    qApp->installEventFilter(m_f.window);
    // Runs on each way out, including the early return of a failed QVERIFY. It is declared after
    // the dialog, so it is carried out first, and g_loginWindow is put back while the dialog still
    // exists.
    const auto restore = qScopeGuard([&] {
        qApp->removeEventFilter(m_f.window);
        m_f.window->Windows().ShowOptions(false, false);
        g_loginWindow = before;
    });
    login.setWindowState(Qt::WindowNoState);
    login.show();
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    login.AccountField()->setText(QStringLiteral("account"));
    login.PasswordField()->setText(QStringLiteral("secret"));

    QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("pb_options")), Qt::LeftButton);
    // Becomes null by itself once the window is deleted, which is what the check after Escape
    // relies on.
    QPointer<dlg_options> options = m_f.window->Windows().optionsWindow;
    QVERIFY(options);
    // Activation comes through the event loop, so it is polled for. Escape sent too early would
    // not be the key of an active window.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(options.data()));
    QTest::keyClick(options, Qt::Key_Escape);
    // An object passed to deleteLater() stays alive until its deferred delete event is handled.
    // Sending those events here makes the pointer below give a definite answer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!options);

    // The keys go where the keyboard is.
    QTRY_VERIFY(QApplication::activeWindow());
    // Follows the way real keys travel: to the widget with the focus, or to the active window when
    // no widget has it.
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(keyboard, Qt::Key_Return);
    // This port refuses the connection: the login was tried.
    QCOMPARE(login.LoginErrorText(), m_f.state->GetText(3));
}

void tst_LoginWindow::enterStartsTheStepOfThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("characters");
    QTest::addColumn<quint32>("loginText");      // 0: none
    QTest::addColumn<quint32>("selectionText");  // 0: none

    // Each row expects one message and an empty one on the other page: Return on the account page
    // gives text 3, on the character page 2518 with an empty list and 5142 when there are
    // characters but no choice.
    QTest::newRow("account page logs in") << 0 << 0 << 3u << 0u;
    QTest::newRow("character page, no characters") << 1 << 0 << 0u << 2518u;
    QTest::newRow("character page, none selected") << 1 << 2 << 0u << 5142u;
}

void tst_LoginWindow::enterStartsTheStepOfThePage()
{
    QFETCH(int, page);
    QFETCH(int, characters);
    QFETCH(quint32, loginText);
    QFETCH(quint32, selectionText);
    GameConnection::Instance().SetLoginPort(DeadPort());
    // Fills the session's list without calling FillCharacterButtons(), which would pick a
    // character. That is how the last row has two characters and none selected.
    SetCharacters(characters);

    dlg_login login;
    login.show();
    // The page is set directly, so no server has to answer a login first.
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(page);
    login.AccountField()->setText(QStringLiteral("account"));
    login.PasswordField()->setText(QStringLiteral("secret"));
    // On the character page the key goes to the account field on purpose: no login message may
    // appear, so the step has to follow the current page and not the field that received the key.
    QTest::keyClick(page == 0 ? login.PasswordField() : login.AccountField(), Qt::Key_Return);

    // A zero in the row stands for an empty label, which also catches a message shown on the wrong
    // page.
    QCOMPARE(login.LoginErrorText(), loginText ? m_f.state->GetText(loginText) : QString());
    QCOMPARE(login.SelectionErrorText(), selectionText ? m_f.state->GetText(selectionText) : QString());
    if (page == 0) {
        // Guards the comparison above: had text 3 been missing from the table, two empty strings
        // would have matched.
        QVERIFY(!login.LoginErrorText().isEmpty());
        // After a refused login the password is gone from both the field and the session.
        QVERIFY(login.PasswordField()->text().isEmpty());
        QVERIFY(PlayerSession::Instance().GetPassword().isEmpty());
    }
    QCOMPARE(login.CurrentPage(), page);
}

void tst_LoginWindow::rememberBoxSetsTheFlagAtOnce()
{
    dlg_login login;
    login.show();
    // Nothing else happens between the click and the check: no login and no closing of the window
    // is needed to store the choice.
    QTest::mouseClick(login.findChild<QCheckBox *>(QStringLiteral("cbx_remeber")), Qt::LeftButton);
    QVERIFY(m_f.state->options.remember);
}

void tst_LoginWindow::opensTheWebSitePages()
{
    dlg_login login;
    login.show();
    QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("pb_register")), Qt::LeftButton);
    // Comparing the whole list also shows that one click opens one page and not two.
    QCOMPARE(m_f.urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://game.example"))});
    const QString forgot = login.findChild<QLabel *>(QStringLiteral("lbl_forgot"))->text();
    // The link is the site address with a fixed path added. The label holds rich text, so its
    // caption is looked for in escaped form.
    QVERIFY(forgot.contains(QStringLiteral("href=\"https://game.example/pt/recuperar-senha/\"")));
    QVERIFY(forgot.contains(m_f.state->GetText(103).toHtmlEscaped()));

    m_f.urls.opened.clear();
    // Cleared while the dialog is open, so the second click shows that the address is read when
    // the button is pressed, and that an empty one opens nothing.
    m_f.state->settings.webSiteUrl.clear();
    QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("pb_register")), Qt::LeftButton);
    QVERIFY(m_f.urls.opened.isEmpty());
}

void tst_LoginWindow::placesCharactersOnTheButtons_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<QStringList>("captions");  // pb_char1..3; "-" hidden
    QTest::addColumn<int>("selectedSlot");
    QTest::addColumn<int>("circleX");
    QTest::addColumn<bool>("rightArrow");

    // An empty list still shows the middle button, with no caption; "-" means hidden while ""
    // means shown without text. The circle position is not checked in this row.
    QTest::newRow("none") << 0 << QStringList{"-", "", "-"} << -1 << 0 << false;
    // One character goes to the middle button, two to the outer ones, and three or more fill all
    // three from the left. With five, the first three are shown and the right arrow announces the
    // others.
    QTest::newRow("one") << 1 << QStringList{"-", "Hero 0", "-"} << 2 << 253 << false;
    QTest::newRow("two") << 2 << QStringList{"Hero 0", "-", "Hero 1"} << 1 << 164 << false;
    QTest::newRow("three") << 3 << QStringList{"Hero 0", "Hero 1", "Hero 2"} << 1 << 112 << false;
    QTest::newRow("five") << 5 << QStringList{"Hero 0", "Hero 1", "Hero 2"} << 1 << 112 << true;
}

void tst_LoginWindow::placesCharactersOnTheButtons()
{
    QFETCH(int, characters);
    QFETCH(QStringList, captions);
    QFETCH(int, selectedSlot);
    QFETCH(int, circleX);
    QFETCH(bool, rightArrow);
    SetCharacters(characters);
    auto world = std::make_shared<ServerInfo>();
    // Matches selectedWorldId below; the server button has to show the name that goes with that
    // id.
    world->id = 3;
    world->name = QStringLiteral("Borealis");
    PlayerSession::Instance().worlds = {world};
    PlayerSession::Instance().selectedWorldId = 3;

    dlg_login login;
    // isVisible() is true only when the dialog is shown and the page is the current one, so both
    // are arranged before the buttons are checked.
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.show();
    login.FillCharacterButtons();
    // k counts from 0, while the object names and slots count from 1.
    for (int k = 0; k < 3; ++k) {
        auto *button = login.findChild<gBtnChar *>(QStringLiteral("pb_char%1").arg(k + 1));
        const bool shown = captions[k] != QLatin1String("-");
        QCOMPARE(button->isVisible(), shown);
        QCOMPARE(button->isEnabled(), shown);
        if (shown)
            QCOMPARE(button->text(), captions[k]);
        // With an empty list the slot is -1, which equals none of 1 to 3, so no button may be
        // checked.
        QCOMPARE(button->isChecked(), k + 1 == selectedSlot);
    }
    QCOMPARE(login.CharacterPanel()->selectedSlot, selectedSlot);
    // Holds the length of the list, not the number of visible buttons: five characters give 5 here
    // although three are shown.
    QCOMPARE(login.CharacterPanel()->shownCount, characters);
    if (selectedSlot > 0) {
        QCOMPARE(selCharWidget::CirclePosition(selectedSlot, characters), QPoint(circleX, 78));
        // The slot is turned back into an index: one character sits in slot 2, so captions[1],
        // "Hero 0", has to be the selected name.
        QCOMPARE(PlayerSession::Instance().selectedCharacter, captions[selectedSlot - 1]);
    }
    QCOMPARE(login.findChild<QPushButton *>(QStringLiteral("pb_server"))->text(), QStringLiteral("Borealis"));
    // The list starts at its first character here, so there is nothing to the left and the arrow
    // has no icon.
    QVERIFY(!IconColour(login.findChild<QPushButton *>(QStringLiteral("pb_char_left"))).isValid());
    QCOMPARE(IconColour(login.findChild<QPushButton *>(QStringLiteral("pb_char_right"))).isValid(), rightArrow);
    QVERIFY(login.findChild<QWidget *>(QStringLiteral("wgt_play"))->isVisible());
}

// The world's name as the server gave it: its "&" is shown, not taken for
// the mark of a shortcut letter (the button's shown name is what the
// accessibility interface reads).
void tst_LoginWindow::worldNameShowsItsAmpersand()
{
    SetCharacters(1);
    auto world = std::make_shared<ServerInfo>();
    world->id = 4;
    world->name = QStringLiteral("Ilha&Mar");
    PlayerSession::Instance().worlds = {world};
    PlayerSession::Instance().selectedWorldId = 4;

    dlg_login login;
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.show();
    login.FillCharacterButtons();
    auto *button = login.findChild<QPushButton *>(QStringLiteral("pb_server"));
    // Qt removes a single "&" from a button's accessible name, which would leave "IlhaMar". The
    // sign survives when the caption given to the button has it doubled.
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Ilha&Mar"));
}

void tst_LoginWindow::arrowsScrollAWindowOfThree()
{
    SetCharacters(5);
    dlg_login login;
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.show();
    login.FillCharacterButtons();
    auto *left = login.findChild<QPushButton *>(QStringLiteral("pb_char_left"));
    auto *right = login.findChild<QPushButton *>(QStringLiteral("pb_char_right"));
    auto *first = login.findChild<gBtnChar *>(QStringLiteral("pb_char1"));
    auto *third = login.findChild<gBtnChar *>(QStringLiteral("pb_char3"));

    // Moves the selection away from the first button, so that the next step can show what
    // scrolling does to it.
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(PlayerSession::Instance().selectedCharacter, QStringLiteral("Hero 2"));
    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(first->text(), QStringLiteral("Hero 1"));
    QCOMPARE(third->text(), QStringLiteral("Hero 3"));
    // Scrolling selects the character now on the first button. "Hero 2" is still visible on the
    // second one but loses the selection.
    QCOMPARE(PlayerSession::Instance().selectedCharacter, QStringLiteral("Hero 1"));
    QCOMPARE(IconColour(left), ColourOf(1138));
    QCOMPARE(IconColour(right), ColourOf(1139));

    QTest::mouseClick(right, Qt::LeftButton);
    // The buttons now show characters 2 to 4, the end of a list of five, so the right arrow loses
    // its icon.
    QCOMPARE(first->text(), QStringLiteral("Hero 2"));
    QVERIFY(!IconColour(right).isValid());
    QTest::mouseClick(right, Qt::LeftButton);
    // A click at the end changes nothing: the first shown character stays at 5 - 3 = 2.
    QCOMPARE(PlayerSession::Instance().carouselFirst, 2);

    // Three clicks from position 2 lead to 1, 0 and 0 again: the last one must not go below zero.
    QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(left, Qt::LeftButton);
    QCOMPARE(PlayerSession::Instance().carouselFirst, 0);
    QCOMPARE(first->text(), QStringLiteral("Hero 0"));
}

void tst_LoginWindow::clampsTheFirstShownCharacterToTheList()
{
    SetCharacters(4);
    PlayerSession::Instance().carouselFirst = 3;  // as left behind by a longer list
    dlg_login login;
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.show();
    login.FillCharacterButtons();
    // With four characters the furthest start is 4 - 3 = 1. The 3 from before is pulled back to
    // that, and the buttons show characters 1, 2 and 3.
    QCOMPARE(PlayerSession::Instance().carouselFirst, 1);
    // The button keeps the position in the whole list, not its place among the three buttons.
    QCOMPARE(login.findChild<gBtnChar *>(QStringLiteral("pb_char3"))->GetIndex(), 3);
    QCOMPARE(login.findChild<gBtnChar *>(QStringLiteral("pb_char3"))->text(), QStringLiteral("Hero 3"));
}

void tst_LoginWindow::emptyButtonOfAnEmptyListSelectsNobody()
{
    SetCharacters(0);
    dlg_login login;
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.show();
    login.FillCharacterButtons();
    auto *middle = login.findChild<gBtnChar *>(QStringLiteral("pb_char2"));
    // The button accepts clicks even though no character stands behind it, so the click below does
    // reach it.
    QVERIFY(middle->isVisible() && middle->isEnabled());
    QTest::mouseClick(middle, Qt::LeftButton);
    QCOMPARE(login.CharacterPanel()->selectedSlot, -1);
    // The click must not leave the button looking selected either.
    QVERIFY(!middle->isChecked());
}

void tst_LoginWindow::exitGoesBackToTheAccountPage()
{
    SetCharacters(2);
    // Gives the session a password, so that the empty one at the end proves that leaving wiped it.
    PlayerSession::Instance().SetPassword(QStringLiteral("secret"));
    dlg_login login;
    login.show();
    login.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->setCurrentIndex(1);
    login.FillCharacterButtons();
    QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("pb_disconnect")), Qt::LeftButton);
    QCOMPARE(login.CurrentPage(), 0);
    QCOMPARE(login.CharacterPanel()->selectedSlot, -1);
    QVERIFY(PlayerSession::Instance().characters.empty());
    QVERIFY(PlayerSession::Instance().GetPassword().isEmpty());
    // The buttons drop their characters too; an old index would point into a list that is now
    // empty.
    QCOMPARE(login.findChild<gBtnChar *>(QStringLiteral("pb_char1"))->GetIndex(), -1);
}

void tst_LoginWindow::closingTheWindowEndsTheClient()
{
    // Starts from running, so that the false at the end is the work of closing the login window.
    m_f.window->SetRunning(true);
    dlg_login login;
    login.show();
    QVERIFY(login.close());
    QVERIFY(!m_f.window->IsRunning());
}

QTEST_MAIN(tst_LoginWindow)
#include "tst_loginwindow.moc"
