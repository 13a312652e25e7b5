/*
 * Checks how map marks are added, moved, replaced and removed, and how they travel to an XML file
 * and back. Adding is driven by a table: each row applies one mark to the same small starting set
 * and compares the reported change, the revision, the notices and the text on three cells. The
 * store's handshake with a writer is tested without a file. The file tests save through one area
 * and load through a fresh one, or write XML by hand, including broken XML that has to survive on
 * disk.
 */
#include "WorldFixture.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapMarksFile.h"

#include <QtTest>

Q_DECLARE_METATYPE(MinimapMarkEntry)

namespace {

const Position kA(100, 100, 7), kB(110, 100, 7), kC(120, 100, 7);

// Id 0 makes a player's mark, any other id a server's. Serial 0 refers to no existing mark, so the
// mark is matched by its id or cell instead.
MinimapMarkEntry Mark(const Position &p, uint16_t id, const QString &text, uint64_t serial = 0)
{
    MinimapMarkEntry m;
    m.position = p;
    m.id = id;
    m.type = 3;
    m.description = text;
    m.serial = serial;
    return m;
}

// The serial of a change's entry, or 0 when it is not set.
uint64_t SerialOf(bool has, const MinimapMarkEntry &e) { return has ? e.serial : 0; }

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// How often the game state was told of a new or changed mark.
int g_notices = 0;
void CountNotice() { ++g_notices; }

} // namespace

// There is no clean-up between tests, so files stay in the shared temporary folder. Each test that
// saves or loads marks therefore uses area numbers of its own; a new test needs a free one.
class tst_MinimapMarks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addingFollowsTheMarksRules_data();
    void addingFollowsTheMarksRules();
    void removalsAndTheSaveHandshake();
    void fileKeepsTheMarksInItsLayout();
    void fileReadsWhatItCan_data();
    void fileReadsWhatItCan();
    void illFormedFileIsLoggedAndIgnored();
    void illFormedFileIsKeptAsideBeforeItIsWrittenOver();
    void forbiddenCharactersNeverReachTheFile();

private:
    QTemporaryDir m_dir;
};

void tst_MinimapMarks::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    // The marks files have relative paths under data, so they land in the temporary folder.
    QDir::setCurrent(m_dir.path());
}

// Every row starts from a player mark on A (serial 1) and the server's
// mark 7 on B (serial 2).
void tst_MinimapMarks::addingFollowsTheMarksRules_data()
{
    QTest::addColumn<MinimapMarkEntry>("mark");
    QTest::addColumn<bool>("serialsUsedUp");
    // In the rows, 0 is a new mark, 1 a changed one, 3 a mark that is already there unchanged, and
    // 4 a mark turned away because no serial is left.
    QTest::addColumn<int>("code");
    // The letters of the three serial columns mean the change's entries a, b and c, not the cells
    // kA, kB and kC; the text columns do mean the cells.
    QTest::addColumn<int>("serialA");  // 0: no entry A
    QTest::addColumn<int>("serialB");
    QTest::addColumn<int>("serialC");
    QTest::addColumn<QString>("textOnA");  // afterwards; "-" none
    QTest::addColumn<QString>("textOnB");
    QTest::addColumn<QString>("textOnC");
    QTest::newRow("new player mark") << Mark(kC, 0, "c") << false << 0 << 0 << 3 << 0 << "a" << "b" << "c";
    QTest::newRow("serials used up") << Mark(kC, 0, "c") << true << 4 << 0 << 0 << 0 << "a" << "b" << "-";
    QTest::newRow("same player mark") << Mark(kA, 0, "a") << false << 3 << 0 << 1 << 0 << "a" << "b" << "-";
    QTest::newRow("player mark over a mark") << Mark(kA, 0, "new") << false << 1 << 1 << 1 << 0 << "new" << "b"
                                             << "-";
    // Serial 1 finds the mark on A although the new position is C, so the mark moves and keeps its
    // serial.
    QTest::newRow("player mark moved by serial") << Mark(kC, 0, "a", 1) << false << 1 << 1 << 1 << 0 << "-"
                                                 << "b" << "a";
    QTest::newRow("unknown serial: a new mark") << Mark(kC, 0, "c", 99) << false << 0 << 0 << 3 << 0 << "a"
                                                << "b" << "c";
    QTest::newRow("same server mark") << Mark(kB, 7, "b") << false << 3 << 0 << 2 << 0 << "a" << "b" << "-";
    QTest::newRow("server mark to a free cell") << Mark(kC, 7, "b") << false << 1 << 2 << 2 << 0 << "a" << "-"
                                                << "b";
    // Id 7 finds the mark on B and moves it to A with its serial 2. A cell holds one mark, so the
    // player's mark there, serial 1, goes and is reported as well.
    QTest::newRow("server mark onto the player's") << Mark(kA, 7, "b") << false << 1 << 2 << 2 << 1 << "b"
                                                   << "-" << "-";
    // Id 9 is unknown, but A is taken: the mark there is changed in place and keeps serial 1, so
    // no new serial is used.
    QTest::newRow("new server id over the player's") << Mark(kA, 9, "s") << false << 1 << 1 << 1 << 0 << "s"
                                                     << "b" << "-";
    QTest::newRow("new server id on a free cell") << Mark(kC, 9, "s") << false << 0 << 0 << 3 << 0 << "a"
                                                  << "b" << "s";
}

void tst_MinimapMarks::addingFollowsTheMarksRules()
{
    QFETCH(MinimapMarkEntry, mark);
    QFETCH(bool, serialsUsedUp);
    QFETCH(int, code);
    QFETCH(int, serialA);
    QFETCH(int, serialB);
    QFETCH(int, serialC);
    QFETCH(QString, textOnA);
    QFETCH(QString, textOnB);
    QFETCH(QString, textOnC);
    Minimap::SetMarkNotice(CountNotice);
    Minimap area(3);
    area.AddMark(Mark(kA, 0, "a"));
    auto server = std::make_shared<MinimapMark>();
    server->position = kB;
    server->id = 7;
    server->type = 3;
    server->description = "b";
    area.AddServerMark(server);
    // A null mark must change nothing and use up no serial, as the rows expect the next new mark
    // to get 3.
    area.AddServerMark(nullptr);
    if (serialsUsedUp)
        area.GetStore().SetNextMarkSerial(0);
    const uint64_t revision = area.GetStore().GetMarksRevision();
    // Adding the two starting marks gives notices too, so the count starts again here.
    g_notices = 0;

    const MinimapMarkChange change = area.AddMark(mark);
    QCOMPARE(int(change.code), code);
    QCOMPARE(SerialOf(change.hasA, change.a), uint64_t(serialA));
    QCOMPARE(SerialOf(change.hasB, change.b), uint64_t(serialB));
    QCOMPARE(SerialOf(change.hasC, change.c), uint64_t(serialC));
    const bool changed = code == MinimapMarkChange::Added || code == MinimapMarkChange::Updated;
    QCOMPARE(area.GetStore().GetMarksRevision(), revision + changed);
    // Only a new or changed mark tells the player.
    QCOMPARE(g_notices, int(changed));
    const std::pair<Position, QString> cells[] = {{kA, textOnA}, {kB, textOnB}, {kC, textOnC}};
    for (const auto &cell : cells) {
        MinimapMarkEntry found;
        QCOMPARE(area.GetMark(cell.first, found) ? found.description : QStringLiteral("-"), cell.second);
    }
    // Every mark stays reachable by its id.
    for (const MinimapMarkEntry &m : area.GetMarks())
        if (m.id != 0)
            QCOMPARE(int(area.GetStore().RemoveMarkById(m.id).code), int(MinimapMarkChange::Removed));
    // The notice is set for the class, not for one area, so it would go on counting in later
    // tests.
    Minimap::SetMarkNotice(nullptr);
}

void tst_MinimapMarks::removalsAndTheSaveHandshake()
{
    MinimapStore store;
    store.AddMark(Mark(kA, 0, "a"));
    store.AddMark(Mark(kB, 7, "b"));
    // Player marks share id 0, so it names no single mark: nothing is removed although the mark on
    // A has that id.
    QCOMPARE(int(store.RemoveMarkById(0).code), int(MinimapMarkChange::NothingDone));
    QCOMPARE(int(store.RemoveMarkById(8).code), int(MinimapMarkChange::NothingDone));
    QCOMPARE(int(store.RemoveMarkAt(kC).code), int(MinimapMarkChange::NothingDone));

    std::vector<MinimapMarkEntry> copy;
    uint64_t revision = 0;
    // A writer takes a copy with its revision, writes it, and then reports that revision as saved.
    // The removal below happens in between, so reporting the older revision must leave the marks
    // dirty, or the removal would never reach the file. Only the second round, with nothing
    // changed meanwhile, makes them clean.
    QVERIFY(store.GetMarksIfDirty(copy, revision));
    QCOMPARE(int(copy.size()), 2);
    const MinimapMarkChange removed = store.RemoveMarkById(7);  // while the file is written
    QCOMPARE(int(removed.code), int(MinimapMarkChange::Removed));
    QCOMPARE(removed.a.position, kB);
    store.MarkMarksSaved(revision);
    QVERIFY(store.GetMarksIfDirty(copy, revision));
    store.MarkMarksSaved(revision);
    QVERIFY(!store.GetMarksIfDirty(copy, revision));
    QCOMPARE(int(store.RemoveMarkAt(kA).code), int(MinimapMarkChange::Removed));
    QVERIFY(store.GetMarks().empty());
}

void tst_MinimapMarks::fileKeepsTheMarksInItsLayout()
{
    QCOMPARE(MinimapMarksFile::PathFor(1), QStringLiteral("data/korvalithe.mrk"));
    QCOMPARE(MinimapMarksFile::PathFor(12), QStringLiteral("data/korvalithe_12.mrk"));
    QDir(QStringLiteral("data")).removeRecursively();  // a save makes it again
    {
        Minimap area(12);
        area.AddMark(Mark(kB, 7, QStringLiteral("Tom & \"Jerry\" <ß>")));
        area.AddMark(Mark(Position(5, 6, 3), 0, QString()));
        area.Save();
    }
    // The mark added second is written first, so the file does not follow the order of adding.
    QCOMPARE(QString::fromUtf8(ReadFile(QStringLiteral("data/korvalithe_12.mrk"))),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Marks>\n"
                            "  <Mark Id=\"0\" Type=\"3\" X=\"5\" Y=\"6\" Z=\"3\" Description=\"\"/>\n"
                            "  <Mark Id=\"7\" Type=\"3\" X=\"110\" Y=\"100\" Z=\"7\" "
                            "Description=\"Tom &amp; &quot;Jerry&quot; &lt;ß&gt;\"/>\n"
                            "</Marks>\n"));
    Minimap again(12);
    again.LoadMarks();
    QCOMPARE(int(again.GetMarks().size()), 2);
    MinimapMarkEntry m;
    QVERIFY(again.GetMark(kB, m));
    QCOMPARE(m.description, QStringLiteral("Tom & \"Jerry\" <ß>"));
    QCOMPARE(int(m.id), 7);
    // The serial is not stored in the file. This mark was added first, but it stands second in the
    // file and gets serial 2 on loading.
    QCOMPARE(m.serial, uint64_t(2));
    // Read marks are clean: nothing to write.
    std::vector<MinimapMarkEntry> copy;
    uint64_t revision = 0;
    QVERIFY(!again.GetStore().GetMarksIfDirty(copy, revision));
    QCOMPARE(revision, uint64_t(0));

    // The area that is never saved writes no marks.
    Minimap unsaved(Minimap::kUnsavedArea);
    unsaved.AddMark(Mark(kA, 0, "a"));
    unsaved.Save();
    QVERIFY(!QFile::exists(MinimapMarksFile::PathFor(Minimap::kUnsavedArea)));
}

void tst_MinimapMarks::fileReadsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("marks");  // "x,y,z,id,type,description" joined by ';'
    QTest::newRow("two on one cell: the second stays")
        << QByteArray("<Marks><Mark X='1' Y='2' Z='7' Description='one'/>"
                      "<Mark X='1' Y='2' Z='7' Description='two'/></Marks>")
        << "1,2,7,0,0,two";
    // Numbers too large wrap to the width of their field: 70000 - 65536 = 4464, 263 - 256 = 7,
    // 65543 - 65536 = 7 and 258 - 256 = 2. Text that is no number gives 0, and a missing
    // description an empty one.
    QTest::newRow("missing and bad numbers")
        << QByteArray("<Marks><Mark X='east' Y='70000' Z='263' Id='65543' Type='258'/></Marks>")
        << "0,4464,7,7,2,";
    // Only direct children of the root count, whatever their name; the Mark nested in Other is
    // passed over.
    QTest::newRow("any element is a mark")
        << QByteArray("<Marks><Other X='3' Y='4' Z='5'><Mark X='9' Y='9' Z='9'/></Other></Marks>")
        << "3,4,5,0,0,";
    QTest::newRow("another root") << QByteArray("<Pins><Mark X='1' Y='2' Z='7'/></Pins>") << "";
}

void tst_MinimapMarks::fileReadsWhatItCan()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, marks);
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    WriteFile(MinimapMarksFile::PathFor(20), xml);
    Minimap area(20);
    area.LoadMarks();
    QStringList read;
    for (const MinimapMarkEntry &m : area.GetMarks())
        read << QStringLiteral("%1,%2,%3,%4,%5,%6")
                    .arg(m.position.x).arg(m.position.y).arg(m.position.z).arg(m.id).arg(m.type)
                    .arg(m.description);
    QCOMPARE(read.join(';'), marks);
}

void tst_MinimapMarks::illFormedFileIsLoggedAndIgnored()
{
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    // The first mark is well formed, but one error further on drops the whole file, not just the
    // second mark.
    const QByteArray broken("<Marks><Mark X='1' Y='2' Z='7'/><Mark X='3'</Marks>");
    WriteFile(MinimapMarksFile::PathFor(21), broken);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Erro ao carregar XML: .* Linha: 1 Coluna: \\d+$"));
    Minimap area(21);
    area.LoadMarks();
    QVERIFY(area.GetMarks().empty());
    area.Save();  // nothing changed: the file stays as it was
    QCOMPARE(ReadFile(MinimapMarksFile::PathFor(21)), broken);
}

// A hand edit that broke the file leaves the area without its marks, but
// the marks stay on disk for the player to mend.
void tst_MinimapMarks::illFormedFileIsKeptAsideBeforeItIsWrittenOver()
{
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    const QString path = MinimapMarksFile::PathFor(23);
    // The last description lacks its closing quote, so neither mark can be loaded, though both are
    // still legible to a person.
    const QByteArray broken("<Marks><Mark Id='0' Type='5' X='301' Y='402' Z='6' Description='Cave'/>"
                            "<Mark Id='0' Type='9' X='511' Y='622' Z='7' Description='Ship></Marks>");
    WriteFile(path, broken);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Erro ao carregar XML: "));
    Minimap area(23);
    area.LoadMarks();
    QVERIFY(area.GetMarks().empty());

    // This makes the marks dirty, so the next Save has to write over the broken file.
    area.AddMark(Mark(kC, 0, QStringLiteral("Well")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("korvalithe_23.mrk could not be read; it is kept as "
                                                          "data/korvalithe_23.mrk.damaged"));
    area.Save();
    QCOMPARE(ReadFile(path + QStringLiteral(".damaged")), broken);
    // Later saves write the marks file alone.
    area.AddMark(Mark(kA, 0, QStringLiteral("Gate")));
    area.Save();
    QCOMPARE(ReadFile(path + QStringLiteral(".damaged")), broken);
    Minimap again(23);
    again.LoadMarks();
    QStringList read;
    for (const MinimapMarkEntry &m : again.GetMarks())
        read << m.description;
    // The marks from the broken file do not come back by themselves; the copy set aside is not
    // loaded.
    QCOMPARE(read, (QStringList{QStringLiteral("Gate"), QStringLiteral("Well")}));
}

void tst_MinimapMarks::forbiddenCharactersNeverReachTheFile()
{
    Minimap area(22);
    // XML 1.0 forbids U+0001, U+FFFE and a lone surrogate such as 0xD800, and one of them would
    // make the whole file ill-formed. U+1F600 is allowed but is held in a QString as two
    // surrogates, so dropping every surrogate would lose it.
    const QString text = QStringLiteral("a") + QChar(0x1) + QChar(0xfffe) + QChar(0xd800) + QStringLiteral("b\tc")
                         + QString::fromUcs4(U"\U0001F600");
    area.AddMark(Mark(kA, 4, text));
    area.Save();
    Minimap again(22);
    again.LoadMarks();
    MinimapMarkEntry m;
    QVERIFY(again.GetMark(kA, m));
    QCOMPARE(m.description, QStringLiteral("ab\tc") + QString::fromUcs4(U"\U0001F600"));
}

QTEST_MAIN(tst_MinimapMarks)
#include "tst_minimapmarks.moc"
