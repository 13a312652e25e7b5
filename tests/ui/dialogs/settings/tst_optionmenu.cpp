// The option menu in the game against the local test server, with the main
// window's application filter installed as start-up installs it: sixteen
// entries with icon, name and the key label of the current binding, each
// entry's toggle or request, closing on any press outside the menu, the
// menu button closing an open menu for good, and a key rebound in the
// options dialog showing in the next menu.
#include "LoopbackScene.h"
#include "NamedWindows.h"
#include "SampleMainWindow.h"

#include "core/ClientGlobals.h"
#include "data/ImageArchive.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/settings/wgt_option_menu.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/HotkeyButton.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Drives the option menu in one main window and one server session that all the tests share, built
// in initTestCase and taken down in cleanupTestCase. A test opens the menu, finds its entries
// afresh, presses one and compares the windows and the requests that reached the server. Between
// tests, init restores the default bindings and drops old requests, while cleanup closes or hides
// windows and carries out pending deletions. The table of expected entries is in menu order, and
// the entry numbers used by the other tests count the same way from 0.
struct EntryRow
{
    // Index of the picture in ImageArchive, whose pixels the entry's icon must match.
    int icon;
    // Id for GetText. The text it gives is expected both as the entry's label and as its object
    // name.
    int text;
    QString keyLabel;  // with the default bindings
};
// Row i is checked against the i-th entry of the menu, so the order matters. An empty key label,
// as in the seventh row, means the entry has no key by default.
const EntryRow kEntries[16] = {
    {230, 134, "I"},    {231, 128, "CTRL + E"}, {232, 135, "K"},        {233, 136, "M"},
    {234, 137, "CTRL + Q"}, {235, 119, "B"},    {1382, 7762, ""},       {236, 138, "CTRL + N"},
    {237, 139, "CTRL + C"}, {238, 127, "CTRL + G"}, {958, 3973, "CTRL + X"}, {1369, 7623, "ALT + L"},
    {1370, 4001, "CTRL + B"}, {669, 1902, "T"},  {786, 143, "O"},        {809, 2684, "CTRL + R"},
};

} // namespace

class TstOptionMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsSixteenEntriesWithTheirBindings();
    void keyLabelShowsTheCurrentBinding_data();
    void keyLabelShowsTheCurrentBinding();
    void eachEntryTogglesItsWindowOrAsks_data();
    void eachEntryTogglesItsWindowOrAsks();
    void serverWindowsThatExistAreClosed_data();
    void serverWindowsThatExistAreClosed();
    void closesOnAnyPressOutsideItself_data();
    void closesOnAnyPressOutsideItself();
    void menuButtonClosesAnOpenMenuForGood();
    void keyReboundInTheOptionsShowsInTheNextMenu();

private:
    // Reading takes the requests away, so each call reports only what came in since the last one.
    QStringList Requests() { return m_scene.Requests(); }
    // Read from the window manager at every call, because the menu is destroyed and built again
    // within a single test.
    dlg_option_menu *Menu() const { return m_main->windows->optionMenuWindow; }
    std::vector<wgt_option_menu *> Entries() const;
    QWidget *Window(const QString &name) const { return NamedWindow(*m_main->windows, name); }
    void Press(QWidget *widget, Qt::MouseButton button, const QPoint &at = QPoint(5, 5));
    bool MenuGone();

    std::unique_ptr<SampleMainWindow> m_main;
    LoopbackScene m_scene;
    // g_messageBox points at this box while the tests run, so the global has to be cleared before
    // the box is freed.
    std::unique_ptr<dlg_messagebox> m_box;
};

// The message box is in place before the session with the test server starts, so anything that
// uses the global during entry finds it set. A failed check here stops the whole run, since no
// test can work without the window and the session.
void TstOptionMenu::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    m_main->windows->CreateMinimapWindow();
    m_box = std::make_unique<dlg_messagebox>();
    g_messageBox = m_box.get();
    QVERIFY(m_scene.Enter(TestServer::Script()));
    g_inGame = true;
    m_main->window->EnableGameInput();
    m_main->window->resize(1280, 800);
    m_main->window->show();
    // An application filter sees events before the widget they are meant for, so the main window
    // learns of a press on the game view or a hotkey button while the menu is open.
    qApp->installEventFilter(m_main->window.get());
}

// The filter is removed while the window still exists, and the session ends before the window
// goes. The message box is freed last, after the global no longer points at it.
void TstOptionMenu::cleanupTestCase()
{
    qApp->removeEventFilter(m_main->window.get());
    m_scene.Leave();
    m_main.reset();
    g_messageBox = nullptr;
    m_box.reset();
}

void TstOptionMenu::init()
{
    // Two of the tests rebind action 8. Without this reset the new key would show up in the test
    // that expects the default labels.
    m_main->state->options.SetDefaultShortcuts();
    Requests();
}

// QtTest runs this after a failed test too, so it cannot assume which windows are open. Closing
// one that is already closed has to be harmless.
void TstOptionMenu::cleanup()
{
    WindowManager &w = *m_main->windows;
    w.ShowOptionMenu(false);
    w.ShowOptions(false, true);
    w.ShowPlayerInfo(false, true);
    w.ShowQuestLog(false, true);
    w.ShowGuild(false, true);
    // These windows are only hidden, not destroyed, and a pointer is null when the window was not
    // created yet.
    for (QWidget *shown : {static_cast<QWidget *>(w.minimapWindow), static_cast<QWidget *>(w.battleWindow),
                           static_cast<QWidget *>(w.partyWindow), static_cast<QWidget *>(w.chatWindow)})
        if (shown)
            shown->hide();
    // Deletions that were only scheduled are carried out now, so the next test does not meet a
    // window that is about to vanish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the direct children that are menu entries, in the order children() gives them, and the
// tests take the index as the place in the menu. Without a menu the result is empty, so a caller
// must open one before using front().
std::vector<wgt_option_menu *> TstOptionMenu::Entries() const
{
    std::vector<wgt_option_menu *> out;
    if (const dlg_option_menu *menu = Menu())
        for (QObject *child : menu->children())
            if (auto *entry = qobject_cast<wgt_option_menu *>(child))
                out.push_back(entry);
    return out;
}

// The press can close the menu while widget is one of its entries. The release that follows still
// needs a living widget, so pending deletions are left alone here and carried out later by
// MenuGone.
void TstOptionMenu::Press(QWidget *widget, Qt::MouseButton button, const QPoint &at)
{
    QTest::mousePress(widget, button, Qt::NoModifier, at);
    QTest::mouseRelease(widget, button, Qt::NoModifier, at);
}

// Carries out pending deletions before looking, so a menu that is closed but not yet destroyed
// counts as gone. Entry pointers taken earlier dangle after a true result and must be fetched
// again.
bool TstOptionMenu::MenuGone()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !Menu();
}

void TstOptionMenu::listsSixteenEntriesWithTheirBindings()
{
    m_main->windows->ShowOptionMenu(true);
    QVERIFY(Menu() && Menu()->isVisible());
    // The button must show as checked even though the menu was opened by a call and not by a click
    // on it.
    QVERIFY(m_main->window->GetMenuButton()->isChecked());
    const std::vector<wgt_option_menu *> entries = Entries();
    // The count is checked before the loop, which indexes both the entries and the table up to 15.
    QCOMPARE(int(entries.size()), 16);
    for (int i = 0; i < 16; ++i) {
        const EntryRow &row = kEntries[i];
        const QString name = m_main->state->GetText(uint32_t(row.text));
        QCOMPARE(entries[size_t(i)]->objectName(), name);
        QCOMPARE(entries[size_t(i)]->findChild<StrokeLabel *>("lbl_menu_text_1")->text(), name);
        QCOMPARE(entries[size_t(i)]->findChild<StrokeLabel *>("lbl_menu_key_1")->text(), row.keyLabel);
        QLabel *icon = nullptr;
        // The text labels are skipped by type, which leaves the plain QLabel that carries the
        // icon.
        for (QLabel *label : entries[size_t(i)]->findChildren<QLabel *>())
            if (!qobject_cast<StrokeLabel *>(label))
                icon = label;
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(28, 28));
        // Both pictures are brought to one pixel format first, so a mismatch can only come from
        // the pixels.
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                 ImageArchive::Instance().GetImage(row.icon)->convertToFormat(QImage::Format_ARGB32));
    }
    // Its bottom edge 4 pixels below the main window's, 94 pixels in.
    const QPoint origin = m_main->window->mapToGlobal(QPoint(0, 0));
    QCOMPARE(Menu()->x(), origin.x() + 94);
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, hence the - 1 here.
    // With the window at y 0 and 800 high, the menu's last row is 803.
    QCOMPARE(Menu()->geometry().bottom(), origin.y() + m_main->window->height() - 1 + 4);
    // The menu gets the full height it asks for, so no entry is squeezed or cut off.
    QCOMPARE(Menu()->height(), Menu()->sizeHint().height());
}

void TstOptionMenu::keyLabelShowsTheCurrentBinding_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("label");
    QTest::newRow("control and Q") << int(Qt::Key_Q) << 0 << true << false << false << "CTRL + Q";
    QTest::newRow("shift and F9") << int(Qt::Key_F9) << 0 << false << true << false << "SHIFT + F9";
    // The modifiers appear in a fixed order, ALT before CTRL before SHIFT.
    QTest::newRow("all three and Q") << int(Qt::Key_Q) << 0 << true << true << true << "ALT + CTRL + SHIFT + Q";
    QTest::newRow("function key") << int(Qt::Key_F6) << 0 << false << false << false << "F6";
    // The label ends with the plus sign and a space, because a mouse button adds no name of its
    // own.
    QTest::newRow("mouse with alt shows the modifier only") << 0 << 4 << false << false << true << "ALT + ";
    QTest::newRow("unbound") << 0 << 0 << false << false << false << "";
}

void TstOptionMenu::keyLabelShowsTheCurrentBinding()
{
    QFETCH(int, key);
    QFETCH(int, mouse);
    QFETCH(bool, control);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(QString, label);
    // Action 8 is the one whose key the first entry shows. The pointer is shared with the live
    // options, so writing the fields rebinds the action at once, with no dialog involved.
    const std::shared_ptr<Shortcut> sheet = m_main->state->options.GetShortcut(8);
    sheet->key = key;
    sheet->mouseButton = uint8_t(mouse);
    sheet->control = control;
    sheet->shift = shift;
    sheet->alt = alt;
    // Built at every opening.
    m_main->windows->ShowOptionMenu(true);
    const StrokeLabel *shown = Entries().front()->findChild<StrokeLabel *>("lbl_menu_key_1");
    QCOMPARE(shown->text(), label);
    // Every combination is drawn whole inside the label, as it paints them.
    const QFontMetrics painted(Skin::PaintFont(shown->font(), true));
    // text() returns the whole string even when the label is too narrow to paint it, so the width
    // is measured as well.
    QVERIFY2(painted.horizontalAdvance(label) <= shown->width(), qPrintable(label));
    // And every entry's name and key stand in the same columns as the first's.
    QWidget *menu = Entries().front()->parentWidget();
    // A label's own position is relative to its parent, so labels of different entries can only be
    // compared once they are mapped to the menu.
    const auto column = [&](QWidget *entry, const char *name) {
        const QWidget *w = entry->findChild<QWidget *>(QLatin1String(name));
        return QRect(w->mapTo(menu, QPoint(0, 0)), w->size());
    };
    for (QWidget *entry : Entries()) {
        QCOMPARE(column(entry, "lbl_menu_text_1").x(), column(Entries().front(), "lbl_menu_text_1").x());
        const QRect key = column(entry, "lbl_menu_key_1"), first = column(Entries().front(), "lbl_menu_key_1");
        QCOMPARE(key.x(), first.x());
        QCOMPARE(key.width(), first.width());
    }
}

void TstOptionMenu::eachEntryTogglesItsWindowOrAsks_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("window");  // opened by the first click, closed by the second
    QTest::addColumn<QStringList>("requests");
    // Marks the entries that open no window by themselves. Their rows expect a request to the
    // server instead.
    const QString none;
    QTest::newRow("1 character sheet asked for") << 0 << none << QStringList{"b7"};
    QTest::newRow("2 inventory") << 1 << "inventory" << QStringList();
    QTest::newRow("3 skills") << 2 << "skills" << QStringList();
    QTest::newRow("4 minimap") << 3 << "minimap" << QStringList();
    QTest::newRow("5 quest log asked for") << 4 << none << QStringList{"e6"};
    QTest::newRow("6 battle list") << 5 << "battle" << QStringList();
    QTest::newRow("7 party list") << 6 << "party" << QStringList();
    QTest::newRow("8 friends") << 7 << "friends" << QStringList();
    QTest::newRow("9 chat") << 8 << "chat" << QStringList();
    QTest::newRow("10 guild asked for") << 9 << none << QStringList{"6f00"};
    QTest::newRow("11 cyclopedia") << 10 << "cyclopedia" << QStringList();
    QTest::newRow("12 loot tracker") << 11 << "loot tracker" << QStringList();
    QTest::newRow("13 kill tracker") << 12 << "kill tracker" << QStringList();
    QTest::newRow("14 tutorial") << 13 << "tutorial" << QStringList();
    QTest::newRow("15 options") << 14 << "options" << QStringList();
    QTest::newRow("16 report") << 15 << "bug report" << QStringList();
}

void TstOptionMenu::eachEntryTogglesItsWindowOrAsks()
{
    QFETCH(int, entry);
    QFETCH(QString, window);
    QFETCH(QStringList, requests);
    // A row with a window takes two clicks: click 0 has to show it and click 1 has to close it. A
    // row that only asks the server takes one.
    for (int click = 0; click < (window.isEmpty() ? 1 : 2); ++click) {
        m_main->windows->ShowOptionMenu(true);
        Press(Entries().at(size_t(entry)), Qt::LeftButton);
        // The press closes the menu and still reaches the entry.
        QVERIFY(MenuGone());
        QVERIFY(!m_main->window->GetMenuButton()->isChecked());
        QWidget *shown = Window(window);
        // A window that was never created, was destroyed or is merely hidden counts as closed, so
        // the check holds for either way of closing.
        if (!window.isEmpty())
            QVERIFY2((shown && shown->isVisible()) == (click == 0), qPrintable(window));
        // The second click's requests are not read here. They stay for the check after the loop,
        // which demands that there are none.
        if (click == 0)
            QCOMPARE(Requests(), requests);
        // A modal dialog keeps the game from the mouse; the next click is
        // the dialog's own way out.
        if (window == QLatin1String("options"))
            break;
    }
    QVERIFY(Requests().isEmpty());
}

void TstOptionMenu::serverWindowsThatExistAreClosed_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("visible");
    QTest::newRow("character sheet shown") << 0 << "character sheet" << true;
    // A window that exists but is hidden counts as open for its entry: the click removes it and
    // does not ask the server again.
    QTest::newRow("character sheet hidden") << 0 << "character sheet" << false;
    QTest::newRow("quest log") << 4 << "quest log" << true;
    QTest::newRow("guild") << 9 << "guild" << false;
}

void TstOptionMenu::serverWindowsThatExistAreClosed()
{
    QFETCH(int, entry);
    QFETCH(QString, window);
    QFETCH(bool, visible);
    WindowManager &w = *m_main->windows;
    // The window is made directly, without the server, so any request found later must come from
    // the entry.
    if (window == QLatin1String("character sheet"))
        w.ShowPlayerInfo(true, visible);
    else if (window == QLatin1String("quest log"))
        w.ShowQuestLog(true, visible);
    else
        w.ShowGuild(true, visible);
    // The window has to exist before the press, or the check that it is gone afterwards would
    // prove nothing.
    QVERIFY(Window(window));
    w.ShowOptionMenu(true);
    Press(Entries().at(size_t(entry)), Qt::LeftButton);
    QVERIFY(MenuGone());
    // Stricter than in the toggle test: the window must no longer exist, being hidden is not
    // enough.
    QVERIFY(!Window(window));
    QVERIFY(Requests().isEmpty());
}

void TstOptionMenu::closesOnAnyPressOutsideItself_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("its own background") << "menu" << int(Qt::LeftButton) << false;
    QTest::newRow("its own frame, right button") << "menu" << int(Qt::RightButton) << false;
    // The entry lies inside the menu, yet a right press on it closes the menu like a press
    // outside, while the same press on the frame does not.
    QTest::newRow("an entry, right button") << "entry" << int(Qt::RightButton) << true;
    QTest::newRow("the game view") << "game" << int(Qt::LeftButton) << true;
    QTest::newRow("the game view, right button") << "game" << int(Qt::RightButton) << true;
    QTest::newRow("a hotkey button") << "hotkey" << int(Qt::LeftButton) << true;
}

void TstOptionMenu::closesOnAnyPressOutsideItself()
{
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, closes);
    m_main->windows->ShowOptionMenu(true);
    // Entry 2 is the skills entry, which is why the last check of this test looks at the skills
    // window.
    QWidget *widget = target == QLatin1String("menu")    ? static_cast<QWidget *>(Menu())
                      : target == QLatin1String("entry") ? static_cast<QWidget *>(Entries().at(2))
                      : target == QLatin1String("game")  ? m_main->window->GetGameArea()
                                                         : static_cast<QWidget *>(m_main->window->GetHotkeyButton(0));
    // The point lies right at the corner, so a press on the menu lands on its own edge and not
    // where the entries are.
    Press(widget, Qt::MouseButton(button), QPoint(1, 1));
    // When the menu is expected to stay, it is still open at this point and cleanup closes it.
    QCOMPARE(MenuGone(), closes);
    // A right press on an entry runs nothing.
    QVERIFY(!m_main->windows->skillsWindow);
}

void TstOptionMenu::menuButtonClosesAnOpenMenuForGood()
{
    QPushButton *menuButton = m_main->window->GetMenuButton();
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QVERIFY(Menu() && Menu()->isVisible());
    QVERIFY(menuButton->isChecked());
    // This click starts with a press outside the menu, which alone would close it. If the button
    // then took the click as a wish to open, the menu would come straight back, so it must be gone
    // and the button unchecked.
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QVERIFY(MenuGone());
    QVERIFY(!menuButton->isChecked());
    // And the next click opens it again.
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QVERIFY(Menu() && Menu()->isVisible());
}

void TstOptionMenu::keyReboundInTheOptionsShowsInTheNextMenu()
{
    m_main->windows->ShowOptionMenu(true);
    // Entry 14, counted from 0, opens the options dialog.
    Press(Entries().at(14), Qt::LeftButton);
    dlg_options *options = m_main->windows->optionsWindow;
    QVERIFY(options && options->isVisible());
    auto *tabs = options->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // The dialog opens on the general tab, so the shortcuts tab has to be chosen before its table
    // can be clicked.
    QCOMPARE(tabs->currentIndex(), int(dlg_options::GeneralTab));
    tabs->setCurrentIndex(dlg_options::ShortcutsTab);
    QCoreApplication::processEvents();
    auto *table = options->findChild<QTableWidget *>(QStringLiteral("twg_shotcuts"));
    int row = 0;
    // The row is found by the action id stored in column 1, so the test does not depend on how the
    // table is ordered. Action 8 has to be listed, as the search ends only there.
    while (table->item(row, 1)->data(dlg_options::ActionRole).toInt() != 8)
        ++row;
    // The row must be scrolled into view first, because the click position below is computed from
    // where the row is currently drawn.
    table->scrollToItem(table->item(row, 0));
    // A click, then the second press of the double-click.
    const QPoint at = table->visualItemRect(table->item(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Shift and F6 form the new binding, and Return then ends the entry. Both keys go to the table
    // after the double-click has started the editing.
    QTest::keyPress(table, Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyPress(table, Qt::Key_Return);
    // Apply comes before close, so the new key is already in the options when the next menu is
    // built from them.
    QTest::mouseClick(options->findChild<GameBtn *>(QStringLiteral("pb_apply")), Qt::LeftButton);
    QTest::mouseClick(options->findChild<GameBtn *>(QStringLiteral("pb_close_2")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog has to be gone before the menu is opened again, since it is modal and keeps the
    // mouse from the game.
    QVERIFY(!m_main->windows->optionsWindow);

    m_main->windows->ShowOptionMenu(true);
    // By default this entry shows I, so the new label can only come from the binding made in the
    // dialog.
    QCOMPARE(Entries().front()->findChild<StrokeLabel *>("lbl_menu_key_1")->text(), QStringLiteral("SHIFT + F6"));
}

QTEST_MAIN(TstOptionMenu)
#include "tst_optionmenu.moc"
