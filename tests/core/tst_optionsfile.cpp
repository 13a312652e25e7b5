/*
 * Checks that settings survive being written to the options and settings files and read back, and
 * that damaged, odd or incomplete files lead to known values. Most tests fill a GameState, call
 * options.Write, then either inspect the bytes or call options.Read on a second GameState; others
 * write XML by hand and only read. Each run works in its own temporary folder, which init makes
 * the current one. Sound settings, the session password and the monsters' tracked marks live in
 * singletons outside GameState, so tests that touch them must reset them.
 */
#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "core/SoundManager.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // The parent folder is made first because the temporary folder starts empty and QFile does not
    // create folders. A failed open ends the program, since the test would otherwise run on the
    // wrong input.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as an empty array, just like an empty one, so callers that care must
    // ask QFile::exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ChildNames(const QDomElement &parent)
{
    // Looks at direct children only and keeps document order and repeats. Text and comments
    // between the elements are passed over.
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// Compares a written file with its stored copy under the test data folder
// (KV_WRITE_REFERENCES=1 stores it instead); on a difference the file got
// is kept beside the test for a look. Empty when they are the same.
QString CompareWithStored(const QString &path, const QString &name, const QString &keepIn)
{
    const QByteArray got = ReadFile(path);
    const QString stored = QStringLiteral(KV_TEST_DATA_DIR "/") + name;
    // In this mode the comparison is skipped and the test passes whatever was written, so the
    // stored files need a look before they are kept.
    if (qEnvironmentVariableIsSet("KV_WRITE_REFERENCES")) {
        WriteFile(stored, got);
        return {};
    }
    // With no stored copy the right side is empty, so a file with content counts as different and
    // is kept as well.
    if (got == ReadFile(stored))
        return {};
    // keepIn must lie outside the test's temporary folder, which cleanup deletes along with all it
    // holds.
    const QString kept = keepIn + QLatin1Char('/') + name + QStringLiteral("_got");
    WriteFile(kept, got);
    return QStringLiteral("%1 differs from %2; got %3").arg(path, stored, kept);
}

QByteArray Options(const QByteArray &inner) { return "<?xml version=\"1.0\"?><Options>" + inner + "</Options>"; }

// Elements nested depth levels deep, closed or left open.
QByteArray Nested(int depth, bool closed = true)
{
    // The levels do not count the root: Options(Nested(31)) is 32 levels deep. With closed false
    // the end tags are left out, so the text is also malformed.
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<Nest>";
        close += "</Nest>";
    }
    return open + (closed ? close : QByteArray());
}

// The value of one setting as text, so rows of the lenient-reading table
// can name what they check.
QString Setting(const GameState &s, const QString &name)
{
    // Switches come out as "0" or "1" and lists as joined text, so one string comparison serves
    // every row of the table.
    const GameSettings &g = s.settings;
    if (name == "statusDistance") return QString::number(g.statusDistance);
    if (name == "statusPosition") return QString::number(g.statusPosition);
    if (name == "minimapZoom") return QString::number(double(g.minimapZoom));
    if (name == "ignoreActive") return QString::number(g.ignoreActive);
    if (name == "ignorePrivate") return QString::number(g.ignorePrivate);
    if (name == "ignoreList") return g.ignoreList.join(QLatin1Char('|'));
    if (name == "chat") {
        // Open flag, x, y, width and height in that order, parted by spaces, as in "1 5 6 7 8".
        const auto w = s.FindWindowOption(QStringLiteral("Chat"));
        return QStringLiteral("%1 %2 %3 %4 %5").arg(w->open).arg(w->x).arg(w->y).arg(w->w).arg(w->h);
    }
    if (name == "chatOpen") return QString::number(s.FindWindowOption(QStringLiteral("Chat"))->open);
    if (name == "channels") {
        QStringList parts;
        for (uint8_t c : g.openChannels)
            parts << QString::number(c);
        return parts.join(QLatin1Char(','));
    }
    if (name == "missileSelf") return QString::number(g.missileOpacity[0]);
    if (name == "effectOthers") return QString::number(g.effectOpacity[1]);
    if (name == "opacityBattle") return QString::number(g.opacityBattle);
    if (name == "opacityInventory") return QString::number(g.opacityInventory);
    if (name == "shortcut3") {
        const auto sc = s.options.GetShortcut(3);
        return QStringLiteral("%1 %2").arg(sc->key).arg(sc->mouseButton);
    }
    if (name == "hpArcDefault") return QString::number(g.hpArcDefault);
    if (name == "arcOpacity") return QString::number(g.arcOpacity);
    if (name == "showFps") return QString::number(g.showFps);
    if (name == "battleOrder") return QString::number(g.battleOrder);
    if (name == "loginServer") return g.loginServerAddress;
    if (name == "partyColor") return g.partyColor.name();
    if (name == "language") return QString::number(s.GetLanguage());
    // qFatal ends the program, so a misspelt name in a row cannot pass as an empty value. The
    // return is there only to satisfy the compiler.
    qFatal("unknown setting %s", qPrintable(name));
    return {};
}

// Moves settings of every kind away from their defaults, the sound
// settings among them; the round trip and the stored-bytes check share it.
void ChangeSettings(GameState &a)
{
    // The GameState must have been through Read first: the Chat window and shortcuts 3 and 9 are
    // dereferenced below without a check. A value added here also changes the stored bytes of the
    // "-changed" files.
    GameSettings &g = a.settings;
    g.highlight = true;
    g.showFps = false;
    g.creatureTarget = true;
    g.smartCast = true;
    g.lootTrackerCounter = false;
    g.statusPosition = 2;
    g.statusBackground = true;
    g.statusDistance = 12;
    g.vsync = true;
    g.onlyOwnFloor = true;
    g.missileOpacity[0] = 30;
    g.effectOpacity[3] = 0;
    g.itemRarity = false;
    g.fontSize = false;
    g.corpseOpen = false;
    g.cursorSize = 2;
    g.partyColor = QColor(1, 2, 3);
    g.mouseCursorColor = QColor(4, 5, 6);
    g.hpArcColor = QColor(7, 8, 9);
    g.hpArcDefault = false;
    g.mpArcColor = QColor(10, 11, 12);
    g.arcOpacity = 44;
    g.arcDistance = 3;
    g.opacityContainer = 77;
    g.opacityItemLoot = 50;
    g.battleOrder = 8;
    g.battleFollow = true;
    g.battleFilter[4] = false;
    g.openChannels = {3, 5, 7};
    g.minimapZoom = 0.5f;
    g.bigmapZoom = 4;
    g.bigmapSurface = true;
    g.bigmapShowMarks = false;
    g.bigmapCentred = true;
    g.ignoreActive = true;
    g.ignoreFriendsExempt = true;
    // The names carry outer spaces, a non-ASCII letter and the characters XML must escape, so
    // trimming or a missed escape shows up in the round trip.
    g.ignoreList = QStringList{QStringLiteral(" Spaced Name "), QStringLiteral("Ol\u00e1 <&>\"")};
    g.loginServerAddress = QStringLiteral("10.1.2.3");
    g.deviceFormUrl = QStringLiteral("http://example.test/form");
    // Larger than 2^53, so the number would lose its last digits if it went through a double on
    // the way.
    g.presenceAppId = 1234567890123456789ull;
    g.presenceImageKey = QStringLiteral("logo");
    // Works on a copy and hands it back through SetWindowOption. The fields not set here, y and h,
    // keep their defaults.
    auto chat = std::make_shared<GameWindowOption>(*a.FindWindowOption(QStringLiteral("Chat")));
    chat->open = false;
    chat->x = -5;
    chat->w = 300;
    a.SetWindowOption(QStringLiteral("Chat"), chat);
    a.options.user = QStringLiteral("account");
    a.options.remember = true;
    // Key 0 with a mouse button is a binding by mouse alone, whereas shortcut 9 below ends with no
    // binding at all.
    a.options.GetShortcut(3)->key = 0;
    a.options.GetShortcut(3)->mouseButton = 4;
    a.options.GetShortcut(3)->shift = true;
    a.options.GetShortcut(9)->ClearBinding();
    // These belong to the SoundManager singleton, not to the GameState passed in, so they outlast
    // it until init or the test resets them.
    SoundManager::Instance().musicVolume = 55;
    SoundManager::Instance().ambientEnabled = false;
    // Loading message set 2 is how the language is changed; the round trip expects GetLanguage to
    // give 2 afterwards.
    a.LoadMessages(2, false);
}

} // namespace

class TstOptionsFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and around every row of a
    // data-driven one, so rows do not see each other's files.
    void init();
    void cleanup();

    void defaultWindowPlacesFollowScreen_data();
    void defaultWindowPlacesFollowScreen();
    void noFileKeepsDefaults();
    void roundTripKeepsEverySetting();
    void writesElementsInOrder();
    void writesTheStoredBytes_data();
    void writesTheStoredBytes();
    void readsLeniently_data();
    void readsLeniently();
    void rootWithOtherNameIsIgnored();
    void percentAttribute_data();
    void percentAttribute();
    void settingsFileSetsLanguage_data();
    void settingsFileSetsLanguage();
    void failedOptionsSaveLeavesSettingsFileWhole();
    void createsMissingDataFolder();
    void carriageReturnsAreDroppedOnSave();
    void noncharactersInNamesLeaveTheFileReadable();
    void passwordIsNeverWritten();
    void preReadFontSize_data();
    void preReadFontSize();
    void refusesDeeplyNestedFilesAndKeepsThemAside_data();
    void refusesDeeplyNestedFilesAndKeepsThemAside();
    void trackedMonstersSurviveASaveAndARestart();

private:
    // Owned by the fixture from init to cleanup; outside that span it is null.
    QTemporaryDir *m_dir = nullptr;
    // The folder to go back to, and also where files that differ from their stored copies are
    // kept.
    QString m_oldCwd;
};

void TstOptionsFile::init()
{
    m_dir = new QTemporaryDir();
    m_oldCwd = QDir::currentPath();
    // The tests count on the options and settings paths being taken from the current folder.
    // Without this step they would read and overwrite files where the program was started.
    QDir::setCurrent(m_dir->path());
    // A fresh value is assigned over the singleton, so sound settings changed by an earlier test
    // do not reach this one.
    SoundManager::Instance() = SoundManager();
}

void TstOptionsFile::cleanup()
{
    // Leave the folder before deleting it: Windows refuses to remove a folder that is some
    // process's current one.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

void TstOptionsFile::defaultWindowPlacesFollowScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("open");
    const QSize s(1024, 768);
    QTest::newRow("chat") << s << "Chat" << QRect(90, 515, 0, 0) << true;
    // 212 from the right edge: 1024 - 212 = 812. The narrow screen row below gives 200 - 212 =
    // -12, so the place is not held inside the screen.
    QTest::newRow("minimap") << s << "Minimap" << QRect(812, 22, 0, 0) << true;
    // The window touches the right edge: 818 + 206 = 1024. Party has the same place and differs
    // only in starting closed.
    QTest::newRow("battle") << s << "Battle" << QRect(818, 488, 206, 115) << true;
    QTest::newRow("party") << s << "Party" << QRect(818, 488, 206, 115) << false;
    QTest::newRow("inventory") << s << "Inventory" << QRect(818, 227, 0, 0) << true;
    QTest::newRow("loot") << s << "Loot" << QRect(409, 100, 0, 0) << false;
    QTest::newRow("info") << s << "Info" << QRect(186, 200, 0, 0) << false;
    QTest::newRow("bag") << s << "Bag3" << QRect(0, 0, 0, 0) << false;
    // One pixel more in width gives the same 409 as at 1024, so the half pixel is dropped and not
    // rounded up.
    QTest::newRow("odd width halves down") << QSize(1025, 768) << "Loot" << QRect(409, 100, 0, 0) << false;
    QTest::newRow("narrow screen") << QSize(200, 300) << "Minimap" << QRect(-12, 22, 0, 0) << true;
}

void TstOptionsFile::defaultWindowPlacesFollowScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, open);
    GameSettings s;
    OptionsFile::BuildDefaultWindows(s, screen);
    // The count and both ends of the list are checked for each row, because the windows are
    // written to the file in this order, from Chat to TrackerDrop.
    QCOMPARE(int(s.windows.size()), 18);
    QCOMPARE(s.windows.front()->name, QStringLiteral("Chat"));
    QCOMPARE(s.windows.back()->name, QStringLiteral("TrackerDrop"));
    std::shared_ptr<GameWindowOption> w;
    for (const auto &r : s.windows)
        if (r->name == name)
            w = r;
    // An unknown name leaves w null, and this stops the row before it is dereferenced.
    QVERIFY(w);
    QCOMPARE(QRect(w->x, w->y, w->w, w->h), place);
    QCOMPARE(w->open, open);
}

void TstOptionsFile::noFileKeepsDefaults()
{
    GameState s;
    // Set away from its default on purpose. Read must put 100 back even though there is no file,
    // so it resets the settings itself and does not just leave them as found.
    s.settings.missileOpacity[2] = 7;
    s.options.Read(s);
    QCOMPARE(s.settings.missileOpacity[2], 100);
    QCOMPARE(int(s.settings.windows.size()), 18);
    // Ids 0 to 52, the same 53 that the written file must list.
    QCOMPARE(s.options.Shortcuts().size(), 53);
    QCOMPARE(s.settings.statusDistance, 70);
    QCOMPARE(s.settings.minimapZoom, 1.0f);
    QCOMPARE(s.GetLanguage(), uint8_t(0));
}

void TstOptionsFile::roundTripKeepsEverySetting()
{
    GameState a;
    // There is no file yet, so this fills in the defaults, among them the windows and shortcuts
    // that ChangeSettings needs.
    a.options.Read(a);
    ChangeSettings(a);
    QVERIFY(a.options.Write(a));

    // Without this reset the sound checks at the end would pass on values left in memory by
    // ChangeSettings, even if nothing had been written.
    SoundManager::Instance() = SoundManager();
    GameState b;
    b.options.Read(b);
    const GameSettings &h = b.settings;
    QCOMPARE(h.highlight, true);
    QCOMPARE(h.showFps, false);
    QCOMPARE(h.creatureTarget, true);
    QCOMPARE(h.smartCast, true);
    QCOMPARE(h.lootTrackerCounter, false);
    QCOMPARE(h.statusPosition, uint8_t(2));
    QCOMPARE(h.statusBackground, true);
    QCOMPARE(h.statusDistance, 12);
    QCOMPARE(h.vsync, true);
    QCOMPARE(h.onlyOwnFloor, true);
    QCOMPARE(h.missileOpacity[0], 30);
    QCOMPARE(h.effectOpacity[3], 0);
    QCOMPARE(h.itemRarity, false);
    QCOMPARE(h.fontSize, false);
    QCOMPARE(h.corpseOpen, false);
    QCOMPARE(h.cursorSize, uint8_t(2));
    QCOMPARE(h.partyColor, QColor(1, 2, 3));
    QCOMPARE(h.mouseCursorColor, QColor(4, 5, 6));
    QCOMPARE(h.hpArcColor, QColor(7, 8, 9));
    QCOMPARE(h.hpArcDefault, false);
    QCOMPARE(h.mpArcColor, QColor(10, 11, 12));
    QCOMPARE(h.arcOpacity, 44);
    QCOMPARE(h.arcDistance, 3);
    QCOMPARE(h.opacityContainer, 77);
    QCOMPARE(h.opacityItemLoot, 50);
    QCOMPARE(h.battleOrder, uint8_t(8));
    QCOMPARE(h.battleFollow, true);
    QCOMPARE(h.battleFilter[4], false);
    // Left alone by ChangeSettings. Checks like this one, bigmapPartyMembers, ignorePrivate and
    // the Battle width catch a change that spills over to its neighbours.
    QCOMPARE(h.battleFilter[0], true);
    QCOMPARE(h.openChannels, (QVector<uint8_t>{3, 5, 7}));
    QCOMPARE(h.minimapZoom, 0.5f);
    QCOMPARE(h.bigmapZoom, 4);
    QCOMPARE(h.bigmapSurface, true);
    QCOMPARE(h.bigmapShowMarks, false);
    QCOMPARE(h.bigmapPartyMembers, true);
    QCOMPARE(h.bigmapCentred, true);
    QCOMPARE(h.ignoreActive, true);
    QCOMPARE(h.ignorePrivate, false);
    QCOMPARE(h.ignoreFriendsExempt, true);
    QCOMPARE(h.ignoreList, a.settings.ignoreList);
    QCOMPARE(h.loginServerAddress, QStringLiteral("10.1.2.3"));
    QCOMPARE(h.deviceFormUrl, QStringLiteral("http://example.test/form"));
    QCOMPARE(h.presenceAppId, 1234567890123456789ull);
    QCOMPARE(h.presenceImageKey, QStringLiteral("logo"));
    const auto chatBack = b.FindWindowOption(QStringLiteral("Chat"));
    QCOMPARE(chatBack->open, false);
    QCOMPARE(chatBack->x, -5);
    QCOMPARE(chatBack->w, 300);
    QCOMPARE(b.FindWindowOption(QStringLiteral("Battle"))->w, 206);
    QCOMPARE(b.options.user, QStringLiteral("account"));
    QCOMPARE(b.options.remember, true);
    QCOMPARE(int(b.options.GetShortcut(3)->mouseButton), 4);
    QCOMPARE(b.options.GetShortcut(3)->key, 0);
    QCOMPARE(b.options.GetShortcut(3)->shift, true);
    QVERIFY(b.options.GetShortcut(9)->IsEmpty());
    // An untouched shortcut keeps its default key, so writing the cleared and changed ones did not
    // disturb the rest.
    QCOMPARE(b.options.GetShortcut(0)->key, int(Qt::Key_W));
    QCOMPARE(SoundManager::Instance().musicVolume, 55);
    QCOMPARE(SoundManager::Instance().ambientEnabled, false);
    QCOMPARE(b.GetLanguage(), uint8_t(2));
}

void TstOptionsFile::writesElementsInOrder()
{
    GameState s;
    s.options.Read(s);
    // Two entries, so that the Ignore list can be seen to write one Char element for each name.
    s.settings.ignoreList = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QVERIFY(s.options.Write(s));
    const QByteArray text = ReadFile(OptionsFile::OptionsPath());
    // Fixes the declaration, the line breaks and the indent of one space a level, which parsing
    // the document below would not notice.
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options>\n <Client>\n  <"));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement root = doc.documentElement();
    QCOMPARE(ChildNames(root), QStringList({"Client", "General", "Display", "Graphics", "Sound", "Colors", "Login",
                                            "Bestiary", "Shortcuts", "Ignore", "Connection", "Presence"}));
    // BattleOrder and BattleFilter, then the 18 windows in the order BuildDefaultWindows gives
    // them, then Channels.
    QCOMPARE(ChildNames(root.firstChildElement("Client")),
             QStringList({"BattleOrder", "BattleFilter", "Chat", "Minimap", "Bigmap", "Battle", "Party", "Inventory",
                          "Bag1", "Bag2", "Bag3", "Bag4", "Bag5", "Quiver", "Tile", "Loot", "Vip", "Info", "Tracker",
                          "TrackerDrop", "Channels"}));
    QCOMPARE(ChildNames(root.firstChildElement("General")),
             QStringList({"Highlight", "ShowFPS", "AutoOpenPrivate", "ShowPrivateMessage", "Timestamps",
                          "ShowMessage", "Char", "Creature", "ShowSpellArea", "ShowTutorial", "ShowMinimapMarks",
                          "ShowMinimapParty", "PlayerArcs", "InviteParty", "InviteTrade", "SmartCast",
                          "LootTrackerCounter"}));
    QCOMPARE(ChildNames(root.firstChildElement("Graphics")),
             QStringList({"GameScreenCenter", "FullScreenMode", "VSync", "Lighting", "DrawOnlyYourFloor",
                          "DrawMissile", "Effect", "Itens", "Font", "MonitorDefault", "Shaders", "CorpseOpen",
                          "Cursor"}));
    QCOMPARE(ChildNames(root.firstChildElement("Sound")), QStringList({"Enabled", "Music", "Effects", "Ambient"}));
    QCOMPARE(ChildNames(root.firstChildElement("Colors")),
             QStringList({"Party", "MouseCursor", "Arc", "WindowOpacity", "HpArc", "MpArc"}));
    const QDomElement shortcuts = root.firstChildElement("Shortcuts");
    QCOMPARE(ChildNames(shortcuts).size(), 53);
    // Ids start at 0, so the last of 53 is 52.
    QCOMPARE(shortcuts.lastChildElement().attribute("Id"), QStringLiteral("52"));
    // The attribute is left out when a shortcut has no mouse button; it is not written as 0.
    QVERIFY(!shortcuts.firstChildElement().hasAttribute("MouseButton"));
    // The float 1.0 is written in its shortest form, "1" and not "1.0".
    QCOMPARE(root.firstChildElement("Client").firstChildElement("Minimap").attribute("Zoom"), QStringLiteral("1"));
    // The unit has to be written. Without it a stored 1 is read as 100, so an opacity of one
    // percent would come back as full.
    QCOMPARE(root.firstChildElement("Graphics").firstChildElement("Effect").attribute("Unit"),
             QStringLiteral("Percent"));
    QCOMPARE(ChildNames(root.firstChildElement("Ignore").firstChildElement("List")), QStringList({"Char", "Char"}));

    QDomDocument settings;
    QVERIFY(settings.setContent(ReadFile(OptionsFile::SettingsPath())));
    // Both files use the root name Options; this one holds the language in an attribute of the
    // root.
    QCOMPARE(settings.documentElement().tagName(), QStringLiteral("Options"));
    QCOMPARE(settings.documentElement().attribute("Version"), QStringLiteral("149"));
    QCOMPARE(settings.documentElement().attribute("Language"), QStringLiteral("0"));
}

void TstOptionsFile::writesTheStoredBytes_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("defaults") << false;
    QTest::newRow("changed settings") << true;
}

// Players keep their files between versions: the same settings must give
// the same bytes.
void TstOptionsFile::writesTheStoredBytes()
{
    QFETCH(bool, changed);
    // The defaults row writes what Read gives without a file; the other row applies ChangeSettings
    // on top of that.
    GameState s;
    s.options.Read(s);
    if (changed)
        ChangeSettings(s);
    QVERIFY(s.options.Write(s));
    const QString suffix = changed ? QStringLiteral("-changed.xml") : QStringLiteral("-defaults.xml");
    // Any difference counts, down to attribute order, which is why main fixes the hash seed. A
    // file that differs is kept in the old folder, as the temporary one goes away in cleanup.
    QString why = CompareWithStored(OptionsFile::OptionsPath(), QStringLiteral("options") + suffix, m_oldCwd);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    why = CompareWithStored(OptionsFile::SettingsPath(), QStringLiteral("settings") + suffix, m_oldCwd);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TstOptionsFile::readsLeniently_data()
{
    // Each row gives a whole file, the name of a setting as Setting() knows it, and the text
    // expected for it. Where a row expects the default, the point is that the odd input changed
    // nothing.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    // An element that is present without its attribute does not mean the default: 40 here, against
    // the 70 of the next row, where the element itself is missing.
    QTest::newRow("Status without Distance gives 40") << Options("<Display><Status/></Display>") << "statusDistance"
                                                      << "40";
    QTest::newRow("no Status keeps 70") << Options("<Display/>") << "statusDistance" << "70";
    QTest::newRow("only the first Status is read")
        << Options("<Display><Status Distance='11'/><Status Distance='22'/></Display>") << "statusDistance" << "11";
    // First-only holds within one section. The second Display is read again and overrides the
    // first, giving 23 and not 11 or 34.
    QTest::newRow("a second Display reads its first Status")
        << Options("<Display><Status Distance='11'/></Display>"
                   "<Display><Status Distance='23'/><Status Distance='34'/></Display>")
        << "statusDistance" << "23";
    QTest::newRow("only the first of a colour is read")
        << Options("<Colors><Party Red='17' Green='34' Blue='51'/><Party Red='68' Green='85' Blue='102'/></Colors>")
        << "partyColor" << "#112233";
    QTest::newRow("only the first Arc is read")
        << Options("<Colors><Arc Opacity='31' Distance='4'/><Arc Opacity='32' Distance='5'/></Colors>")
        << "arcOpacity" << "31";
    QTest::newRow("only the first HpArc gives Default")
        << Options("<Colors><HpArc Default='0'/><HpArc Default='1'/></Colors>") << "hpArcDefault" << "0";
    // The opposite of the colours above: for a General switch a later element replaces an earlier
    // one.
    QTest::newRow("the last of a General switch is read")
        << Options("<General><ShowFPS Checked='0'/><ShowFPS Checked='1'/></General>") << "showFps" << "1";
    QTest::newRow("Status Position out of range") << Options("<Display><Status Position='5'/></Display>")
                                                  << "statusPosition" << "0";
    QTest::newRow("Minimap without Zoom gives 0") << Options("<Client><Minimap/></Client>") << "minimapZoom" << "0";
    QTest::newRow("Ignore without Active clears it") << Options("<Ignore Private='1'/>") << "ignoreActive" << "0";
    QTest::newRow("Ignore Private read") << Options("<Ignore Private='7'/>") << "ignorePrivate" << "1";
    // The tag name inside List does not matter, so X counts. The last Char has no Name and adds an
    // empty one, which is the end of " A |B|" after the second bar.
    QTest::newRow("ignored names kept untrimmed, lists gather")
        << Options("<Ignore><List><Char Name=' A '/><X Name='B'/></List><List><Char/></List></Ignore>")
        << "ignoreList" << " A |B|";
    // A window element replaces the whole record, so missing attributes become 0 and the default
    // place and size are lost.
    QTest::newRow("bare window element closes and zeroes") << Options("<Client><Chat/></Client>") << "chat"
                                                           << "0 0 0 0 0";
    QTest::newRow("window element read") << Options("<Client><Chat Open='1' X='5' Y='6' W='7' H='8'/></Client>")
                                         << "chat" << "1 5 6 7 8";
    QTest::newRow("window names are case-sensitive") << Options("<Client><chat Open='0'/></Client>") << "chatOpen"
                                                     << "1";
    // The empty part is skipped, but x is not a number and becomes channel 0, giving 3,7,0.
    QTest::newRow("channels skip empty parts") << Options("<Client><Channels Open='3;;7;x'/></Client>")
                                               << "channels" << "3,7,0";
    // 258 = 256 + 2, so 2 remains; the battle order below keeps 3 of 259 in the same way.
    QTest::newRow("channels keep low 8 bits") << Options("<Client><Channels Open='258'/></Client>") << "channels"
                                              << "2";
    // A second section adds its channels to those of the first, where a second Display overrides.
    QTest::newRow("sections present twice gather") << Options("<Client><Channels Open='1'/></Client>"
                                                              "<Client><Channels Open='2'/></Client>")
                                                   << "channels" << "1,2";
    QTest::newRow("battle order keeps low 8 bits") << Options("<Client><BattleOrder Order='259'/></Client>")
                                                   << "battleOrder" << "3";
    // Without a unit, 1 means full opacity and is read as 100. With Unit='Percent', as in the next
    // row, it is one percent.
    QTest::newRow("missile 1 without unit is 100") << Options("<Graphics><DrawMissile YourSelf='1'/></Graphics>")
                                                   << "missileSelf" << "100";
    QTest::newRow("missile 1 percent is 1")
        << Options("<Graphics><DrawMissile Unit='Percent' YourSelf='1'/></Graphics>") << "missileSelf" << "1";
    QTest::newRow("effect 250 clamped") << Options("<Graphics><Effect Unit='Percent' Others='250'/></Graphics>")
                                        << "effectOthers" << "100";
    QTest::newRow("effect -5 clamped") << Options("<Graphics><Effect Unit='Percent' Others='-5'/></Graphics>")
                                       << "effectOthers" << "0";
    QTest::newRow("effect absent is 100") << Options("<Graphics><Effect Unit='Percent'/></Graphics>")
                                          << "effectOthers" << "100";
    // A value below 50 is raised to 50, while an absent one gives 60, as the next row shows.
    QTest::newRow("window opacity 10 gives 50") << Options("<Colors><WindowOpacity Battle='10'/></Colors>")
                                                << "opacityBattle" << "50";
    QTest::newRow("window opacity absent gives 60") << Options("<Colors><WindowOpacity Battle='90'/></Colors>")
                                                    << "opacityInventory" << "60";
    QTest::newRow("HpArc without Default keeps game colours") << Options("<Colors><HpArc Red='1'/></Colors>")
                                                              << "hpArcDefault" << "1";
    QTest::newRow("Arc without Opacity gives 65") << Options("<Colors><Arc Distance='3'/></Colors>") << "arcOpacity"
                                                  << "65";
    // Red 300 is held at 255, green -4 at 0, and the missing blue is 0, which makes #ff0000.
    QTest::newRow("colour channels kept in range") << Options("<Colors><Party Red='300' Green='-4'/></Colors>")
                                                   << "partyColor" << "#ff0000";
    // Button 2 cannot be bound, yet its presence still drops key 65, so the shortcut ends with
    // neither.
    QTest::newRow("mouse button 2 leaves no binding")
        << Options("<Shortcuts><Shortcut Id='3' Key='65' MouseButton='2'/></Shortcuts>") << "shortcut3" << "0 0";
    // A usable button wins over the key in the same element. The tag Any is accepted too, as the
    // Id picks the shortcut.
    QTest::newRow("mouse button 5 replaces key")
        << Options("<Shortcuts><Any Id='3' Key='65' MouseButton='5'/></Shortcuts>") << "shortcut3" << "0 5";
    QTest::newRow("key read") << Options("<Shortcuts><Shortcut Id='3' Key='66'/></Shortcuts>") << "shortcut3"
                              << "66 0";
    // Id 99 is beyond the last one, 52, so shortcut 3 keeps its default key 65.
    QTest::newRow("unknown shortcut id skipped") << Options("<Shortcuts><Shortcut Id='99' Key='66'/></Shortcuts>")
                                                 << "shortcut3" << "65 0";
    QTest::newRow("unknown sections skipped") << Options("<Nonsense><ShowFPS Checked='0'/></Nonsense>") << "showFps"
                                              << "1";
    // Any number but 0 switches on, a negative one included; text that is not a number counts as 0
    // in the next row.
    QTest::newRow("switch from any non-zero") << Options("<General><ShowFPS Checked='-3'/></General>") << "showFps"
                                              << "1";
    QTest::newRow("switch from text is off") << Options("<General><ShowFPS Checked='yes'/></General>") << "showFps"
                                             << "0";
    // The section is there but lacks the server attribute, and the default address stays. Compare
    // Status without Distance, which does not keep its default.
    QTest::newRow("missing Connection keeps default") << Options("<Connection DeviceFormUrl='x'/>") << "loginServer"
                                                      << "127.0.0.1";
    // The text ends with its elements still open, so nothing of it is used.
    QTest::newRow("malformed file keeps defaults") << QByteArray("<Options><General>") << "showFps" << "1";
}

void TstOptionsFile::readsLeniently()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, setting);
    QFETCH(QString, value);
    // No settings file is written, so all that differs from the defaults comes from the row's XML.
    WriteFile(OptionsFile::OptionsPath(), xml);
    GameState s;
    s.options.Read(s);
    QCOMPARE(Setting(s, setting), value);
}

void TstOptionsFile::rootWithOtherNameIsIgnored()
{
    WriteFile(OptionsFile::OptionsPath(), "<Settings><General><ShowFPS Checked='0'/></General></Settings>");
    // A good settings file with language 2, which must have no effect: when the options file is
    // turned down, the language stays 0 as well.
    WriteFile(OptionsFile::SettingsPath(), "<Options Version='149' Language='2'/>");
    GameState s;
    s.options.Read(s);
    QCOMPARE(s.settings.showFps, true);
    QCOMPARE(s.GetLanguage(), uint8_t(0));
}

void TstOptionsFile::percentAttribute_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("value");
    QTest::newRow("absent") << "<E/>" << 100;
    QTest::newRow("not a number") << "<E A='x'/>" << 100;
    QTest::newRow("1 without unit") << "<E A='1'/>" << 100;
    // The unit is compared with its case, so 'percent' counts as no unit and 1 becomes 100.
    QTest::newRow("1 in other unit") << "<E Unit='percent' A='1'/>" << 100;
    QTest::newRow("1 percent") << "<E Unit='Percent' A='1'/>" << 1;
    // Only 1 has the special meaning without a unit; 0 stays 0.
    QTest::newRow("0 without unit") << "<E A='0'/>" << 0;
    QTest::newRow("above 100") << "<E A='101'/>" << 100;
}

void TstOptionsFile::percentAttribute()
{
    QFETCH(QString, xml);
    QFETCH(int, value);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    QCOMPARE(OptionsFile::ReadPercentAttribute(doc.documentElement(), QStringLiteral("A")), value);
}

void TstOptionsFile::settingsFileSetsLanguage_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("language");
    QTest::newRow("language 3") << QByteArray("<Options Version='149' Language='3'/>") << 3;
    // The number is taken as it stands, with no check against the languages there are.
    QTest::newRow("language 7 kept as stored") << QByteArray("<Options Language='7'/>") << 7;
    // A valid root without the attribute sets 0, replacing the 1 the test starts from. In the two
    // rows below the file itself is not accepted, so 1 stays.
    QTest::newRow("absent language is 0") << QByteArray("<Options Version='149'/>") << 0;
    QTest::newRow("other root leaves language") << QByteArray("<Other Language='2'/>") << 1;
    QTest::newRow("malformed leaves language") << QByteArray("<Options Language=") << 1;
}

void TstOptionsFile::settingsFileSetsLanguage()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, language);
    // An options file with the right root is needed, because the settings file is not used when
    // the options file is turned down.
    WriteFile(OptionsFile::OptionsPath(), Options(""));
    WriteFile(OptionsFile::SettingsPath(), settings);
    GameState s;
    // Starting from 1 makes "set to 0" and "left alone" give different results.
    s.LoadMessages(1, false);
    s.options.Read(s);
    QCOMPARE(int(s.GetLanguage()), language);
}

void TstOptionsFile::failedOptionsSaveLeavesSettingsFileWhole()
{
    // A folder in the options file's place makes its save fail.
    QVERIFY(QDir().mkpath(OptionsFile::OptionsPath()));
    // Language 3 differs from the 0 in memory, so writing the settings file in spite of the
    // failure would change these bytes.
    const QByteArray old("<Options Version='149' Language='3'/>");
    WriteFile(OptionsFile::SettingsPath(), old);
    GameState s;
    s.options.Read(s);
    // Write must report the failure and stop before it touches the settings file, so the options
    // have to be saved first.
    QVERIFY(!s.options.Write(s));
    QCOMPARE(ReadFile(OptionsFile::SettingsPath()), old);
}

void TstOptionsFile::createsMissingDataFolder()
{
    // Makes sure the folder is really absent; otherwise the test would pass without Write having
    // to create it.
    QVERIFY(!QDir(QStringLiteral("data")).exists());
    GameState s;
    s.options.Read(s);
    QVERIFY(s.options.Write(s));
    QVERIFY(QFile::exists(OptionsFile::OptionsPath()));
    QVERIFY(QFile::exists(OptionsFile::SettingsPath()));
}

void TstOptionsFile::carriageReturnsAreDroppedOnSave()
{
    GameState a;
    a.options.Read(a);
    a.options.user = QStringLiteral("ac\rcount");
    a.settings.ignoreList = QStringList{QStringLiteral("x\ry")};
    QVERIFY(a.options.Write(a));
    // "&#xd;" is the XML reference for a carriage return, the form in which one would survive in
    // the file. The characters are removed, not replaced by spaces, so "ac\rcount" comes back as
    // "account".
    QVERIFY(!ReadFile(OptionsFile::OptionsPath()).contains("&#xd;"));
    GameState b;
    b.options.Read(b);
    QCOMPARE(b.options.user, QStringLiteral("account"));
    QCOMPARE(b.settings.ignoreList, QStringList{QStringLiteral("xy")});
}

// U+FFFE and U+FFFF cannot stand in an XML file: written as they are, the
// next start would refuse the whole file and every setting with it.
void TstOptionsFile::noncharactersInNamesLeaveTheFileReadable()
{
    GameState a;
    a.options.Read(a);
    // These two stand for all the other settings: had the file been refused, they would come back
    // as true and 70.
    a.settings.showFps = false;
    a.settings.statusDistance = 37;
    a.options.user = QStringLiteral("ac") + QChar(0xFFFF) + QStringLiteral("count");
    a.settings.ignoreList = QStringList{QStringLiteral("Ra") + QChar(0xFFFE) + QStringLiteral("t"),
                                        QStringLiteral("Wolf")};
    QVERIFY(a.options.Write(a));
    GameState b;
    b.options.Read(b);
    // Read sets a refused file aside under this name, so its absence shows that the file was
    // accepted.
    QVERIFY(!QFile::exists(OptionsFile::OptionsPath() + QStringLiteral(".damaged")));
    QCOMPARE(b.settings.showFps, false);
    QCOMPARE(b.settings.statusDistance, 37);
    QCOMPARE(b.options.user, QStringLiteral("account"));
    QCOMPARE(b.settings.ignoreList, (QStringList{QStringLiteral("Rat"), QStringLiteral("Wolf")}));
}

void TstOptionsFile::passwordIsNeverWritten()
{
    // The session is given the same account name as the options, and remember is switched on
    // below, so the password would have every occasion to be saved with it.
    PlayerSession::Instance().account = QStringLiteral("someone");
    PlayerSession::Instance().SetPassword(QStringLiteral("Secr3t-Pa55"));
    GameState s;
    s.options.Read(s);
    s.options.user = QStringLiteral("someone");
    s.options.remember = true;
    QVERIFY(s.options.Write(s));
    QVERIFY(!ReadFile(OptionsFile::OptionsPath()).contains("Secr3t-Pa55"));
    QVERIFY(!ReadFile(OptionsFile::SettingsPath()).contains("Secr3t-Pa55"));
    // The session is a singleton, so the password would otherwise stay in memory for the tests
    // that follow.
    PlayerSession::Instance().ClearPassword();
}

void TstOptionsFile::preReadFontSize_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("result");
    // A default QByteArray is null, and the test takes that to mean no file is written. An empty
    // but non-null array would write an empty file.
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("size 0") << Options("<Graphics><Font Size='0'/></Graphics>") << false;
    QTest::newRow("size 1") << Options("<Graphics><Font Size='1'/></Graphics>") << true;
    QTest::newRow("size not a number") << Options("<Graphics><Font Size='big'/></Graphics>") << false;
    // Once a Font element is there, a missing or unreadable Size counts as 0 and gives false.
    // Without the element, or with a file that cannot be used, the answer is true.
    QTest::newRow("size absent") << Options("<Graphics><Font/></Graphics>") << false;
    QTest::newRow("no font element") << Options("<Graphics/>") << true;
    QTest::newRow("other root") << QByteArray("<X><Graphics><Font Size='0'/></Graphics></X>") << true;
    QTest::newRow("malformed") << QByteArray("<Options><Graphics><Font Size='0'/>") << true;
}

void TstOptionsFile::preReadFontSize()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, result);
    // isNull and not isEmpty, as the null array is the mark for "no file".
    if (!xml.isNull())
        WriteFile(OptionsFile::OptionsPath(), xml);
    QCOMPARE(OptionsFile::PreReadFontSize(), result);
}

void TstOptionsFile::refusesDeeplyNestedFilesAndKeepsThemAside_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("read");
    // Both values are the opposite of the defaults. A file that is read gives false for each and a
    // refused one true, so !read is the expected result in the checks below.
    const QByteArray fontOff = "<Graphics><Font Size='0'/></Graphics><General><ShowFPS Checked='0'/></General>";
    // The root and the nesting: as deep as a reader goes.
    QTest::newRow("32 levels are read") << Options(fontOff + Nested(31)) << true;
    // The root adds one level: 1 + 32 = 33, one past the limit, while 1 + 31 = 32 is still read.
    QTest::newRow("33 levels are refused") << Options(fontOff + Nested(32)) << false;
    QTest::newRow("30000 levels") << Options(fontOff + Nested(30000)) << false;
    // Malformed as well as deep. It must be refused and set aside like the closed one.
    QTest::newRow("30000 levels left open") << "<Options>" + fontOff + Nested(30000, false) << false;
}

void TstOptionsFile::refusesDeeplyNestedFilesAndKeepsThemAside()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, read);
    WriteFile(OptionsFile::OptionsPath(), xml);
    WriteFile(OptionsFile::SettingsPath(), "<Options Version='149' Language='2'/>");
    // Asked before the full Read, so the early reading of the font size must cope with the same
    // files on its own and fall back to true.
    QCOMPARE(OptionsFile::PreReadFontSize(), !read);
    GameState s;
    s.options.Read(s);
    QCOMPARE(s.settings.showFps, !read);
    // The settings file is in order in every row, but its language 2 counts only when the options
    // file is read.
    QCOMPARE(int(s.GetLanguage()), read ? 2 : 0);

    const QString aside = OptionsFile::OptionsPath() + QStringLiteral(".damaged");
    QCOMPARE(QFile::exists(aside), !read);
    if (read)
        return;
    // Saving after a refusal must leave the copy set aside as it was, byte for byte, and put a new
    // file in the usual place. The user's old settings can then still be recovered by hand.
    QVERIFY(s.options.Write(s));
    QCOMPARE(ReadFile(aside), xml);
    QVERIFY(ReadFile(OptionsFile::OptionsPath()).startsWith("<?xml"));
}

void TstOptionsFile::trackedMonstersSurviveASaveAndARestart()
{
    BestiaryDatabase &bestiary = BestiaryDatabase::Instance();
    // The monsters are stored out of id order, 40, 7, 12, so the ascending order expected later
    // cannot come from the order in this file.
    QVERIFY(FixtureFiles::Write(m_dir->filePath(QStringLiteral("gamedata/korvalithe.mob")),
                                MonsterFileWriter::Encode({{40, 1, 1, 1, 0, QStringLiteral("Wolf")},
                                                           {7, 1, 1, 1, 0, QStringLiteral("Rat")},
                                                           {12, 1, 1, 1, 0, QStringLiteral("Bear")}})));
    bestiary.SetFolder(m_dir->filePath(QStringLiteral("gamedata")));
    QVERIFY(bestiary.Load());
    // Collects ids in the order Monsters() is walked, which the checks below expect to be
    // ascending.
    const auto trackedIds = [&] {
        QList<uint> ids;
        for (const auto &[id, mob] : bestiary.Monsters())
            if (mob->tracked)
                ids << id;
        return ids;
    };
    bestiary.GetMob(40)->tracked = 1;
    bestiary.GetMob(7)->tracked = 1;
    {
        // The marks belong to the database and not to this GameState. Write must fetch them from
        // there, and the scope ends the state as a program exit would.
        GameState a;
        a.options.Read(a);
        QVERIFY(a.options.Write(a));
    }
    QDomDocument document;
    QVERIFY(document.setContent(ReadFile(OptionsFile::OptionsPath())));
    QStringList written;
    const QDomElement section = document.documentElement().firstChildElement(QStringLiteral("Bestiary"));
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        written << e.tagName() + QLatin1Char('=') + e.attribute(QStringLiteral("Id"));
    // One Tracker element for each marked monster, by ascending id; monster 12 is not marked and
    // is not written.
    QCOMPARE(written, (QStringList{QStringLiteral("Tracker=7"), QStringLiteral("Tracker=40")}));

    // The database outlives the GameState, so its marks are cleared by hand to imitate a restart.
    // Otherwise the check after Read would see the old ones.
    for (const auto &entry : bestiary.Monsters())
        entry.second->tracked = 0;
    {
        GameState b;
        b.options.Read(b);
    }
    QCOMPARE(trackedIds(), (QList<uint>{7, 40}));

    // Ids that are not monsters, or not numbers, change nothing.
    bestiary.GetMob(40)->tracked = 0;
    // 999 is no monster, "x12" is no number and one element has no Id. The good 12 comes last, so
    // the three before it must not stop the reading.
    WriteFile(OptionsFile::OptionsPath(),
              Options("<Bestiary><Tracker Id=\"999\"/><Tracker Id=\"x12\"/><Tracker/><Tracker Id=\"12\"/></Bestiary>"));
    {
        GameState c;
        c.options.Read(c);
    }
    // Monster 7 is not named in the file but is still marked: Read adds marks and does not clear
    // those already set.
    QCOMPARE(trackedIds(), (QList<uint>{7, 12}));
    for (const auto &entry : bestiary.Monsters())
        entry.second->tracked = 0;  // the stored files hold no monsters
}

// Written out in place of QTEST_MAIN, because the seed has to be set before the application object
// or any test fills a hash.
int main(int argc, char **argv)
{
    // The document keeps attributes in hash order: a fixed seed makes the
    // written bytes the same from run to run.
    qSetGlobalQHashSeed(0);
    QApplication app(argc, argv);
    TstOptionsFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_optionsfile.moc"
