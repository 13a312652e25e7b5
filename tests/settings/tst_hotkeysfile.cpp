/*
 * Checks how hotkey sets survive a round trip through their XML file, and what Load and Save do
 * with bad entries, broken files and a write that fails. The data directory is a relative path, so
 * init and cleanup run each test or data row inside a temporary directory of its own. WriteFile
 * plants handmade input for Load, and ReadAll fetches raw bytes to compare after Save.
 */
#include "settings/HotkeySets.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Creates the directory first, since QFile does not, and replaces earlier contents. The file is
// closed on return, so a Load that follows sees all of it. A failed QVERIFY in here leaves only
// this helper, not the calling test.
void WriteFile(const QByteArray &text)
{
    QDir().mkpath(QStringLiteral("data"));
    QFile file(HotkeySets::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Lets this process write files no longer than limit bytes for as long as
// it lives: a longer write fails (instead of raising SIGXFSZ), as on a
// full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the old values so that the hard limit stays as it was. Only the soft limit
        // is lowered, and an ordinary process may raise that again, which the destructor depends
        // on.
        rlimit r = m_old;
        r.rlim_cur = limit;
        m_set = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

// A file that cannot be opened and an empty one both give an empty array.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstHotkeysFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savesAndLoadsEveryStoredField();
    void readsOnlyValidEntries_data();
    void readsOnlyValidEntries();
    void leavesSetsAsTheyAreWithoutFile();
    void refusesADeeplyNestedFileAndKeepsItAside();
    void failedSaveKeepsTheOldFile();

private:
    // Created in init and deleted in cleanup, which also removes the directory and its files from
    // the disk.
    QTemporaryDir *m_dir = nullptr;
    QString m_old;
};

void TstHotkeysFile::init()
{
    m_dir = new QTemporaryDir();
    m_old = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TstHotkeysFile::cleanup()
{
    // Leaves the temporary directory before it is deleted.
    QDir::setCurrent(m_old);
    delete m_dir;
}

void TstHotkeysFile::savesAndLoadsEveryStoredField()
{
    HotkeySets saved;
    saved.current = 3;
    Hotkey &h = *saved.sets[3]->hotkeys[49];
    h.item = 121;
    h.key = Qt::Key_F1;
    h.control = true;
    h.alt = true;
    h.usage = 8;
    h.position = 2;
    Hotkey &m = *saved.sets[0]->hotkeys[0];
    m.item = 120;
    m.mouseButton = 4;
    m.shift = true;
    // An empty hotkey comes back unbound.
    saved.sets[0]->hotkeys[1]->key = Qt::Key_Q;
    QDir().mkpath(QStringLiteral("data"));
    QVERIFY(saved.Save());

    QFile file(HotkeySets::FilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // 10 sets of 50 hotkeys: empty ones are written as well.
    QCOMPARE(document.elementsByTagName(QStringLiteral("Hotkey")).size(), 500);

    // A second object, so that the values checked below can only come from the file.
    HotkeySets loaded;
    loaded.Load();
    QCOMPARE(int(loaded.current), 3);
    const Hotkey &l = *loaded.sets[3]->hotkeys[49];
    QCOMPARE(l.item, 121u);
    QCOMPARE(l.key, int(Qt::Key_F1));
    QVERIFY(l.control && l.alt && !l.shift);
    QCOMPARE(int(l.usage), 8);
    QCOMPARE(int(l.position), 2);
    const Hotkey &lm = *loaded.sets[0]->hotkeys[0];
    QCOMPARE(int(lm.mouseButton), 4);
    QCOMPARE(lm.key, 0);
    QVERIFY(lm.shift);
    QCOMPARE(loaded.sets[0]->hotkeys[1]->key, 0);
}

void TstHotkeysFile::readsOnlyValidEntries_data()
{
    QTest::addColumn<QByteArray>("hotkey");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mouseButton");
    QTest::addColumn<uint>("item");
    // Stops inside the id attribute: a row supplies the number and the closing quote, and the test
    // adds the end tags.
    const QByteArray head = "<HotkeySets><HotkeySetCurrent id=\"";
    QTest::newRow("set 10 is not a set") << head + "10\"/><HotkeySet Id=\"0\"><Hotkey Id=\"49\" Item=\"7\" Key=\"81\"/>"
                                         << 0 << 49 << 81 << 0 << 7u;
    QTest::newRow("set -1 is not a set") << head + "-1\"/><HotkeySet Id=\"0\"><Hotkey Id=\"2\" Item=\"7\"/>" << 0 << 2
                                         << 0 << 0 << 7u;
    // Slot 49 is looked at to show that id 50 was not pushed into the last valid one.
    QTest::newRow("hotkey 50 is ignored") << head + "1\"/><HotkeySet Id=\"0\"><Hotkey Id=\"50\" Item=\"7\"/>" << 1
                                          << 49 << 0 << 0 << 0u;
    QTest::newRow("mouse button 2 binds nothing")
        << head + "0\"/><HotkeySet Id=\"0\"><Hotkey Id=\"5\" Item=\"7\" Key=\"81\" MouseButton=\"2\"/>" << 0 << 5 << 0
        << 0 << 7u;
    QTest::newRow("mouse button 4 replaces the key")
        << head + "0\"/><HotkeySet Id=\"0\"><Hotkey Id=\"5\" Item=\"7\" Key=\"81\" MouseButton=\"4\"/>" << 0 << 5 << 0
        << 4 << 7u;
    // The second entry has a key but no item, so it counts as empty and the 81 and 7 of the first
    // one stay.
    QTest::newRow("an empty entry clears nothing")
        << head + "0\"/><HotkeySet Id=\"0\"><Hotkey Id=\"5\" Item=\"7\" Key=\"81\"/><Hotkey Id=\"5\" Key=\"82\"/>" << 0
        << 5 << 81 << 0 << 7u;
}

void TstHotkeysFile::readsOnlyValidEntries()
{
    QFETCH(QByteArray, hotkey);
    QFETCH(int, current);
    QFETCH(int, id);
    QFETCH(int, key);
    QFETCH(int, mouseButton);
    QFETCH(uint, item);
    WriteFile(hotkey + "</HotkeySet></HotkeySets>");
    HotkeySets sets;
    sets.Load();
    QCOMPARE(int(sets.current), current);
    const Hotkey &h = *sets.sets[0]->hotkeys[size_t(id)];
    QCOMPARE(h.key, key);
    QCOMPARE(int(h.mouseButton), mouseButton);
    QCOMPARE(h.item, item);
}

void TstHotkeysFile::leavesSetsAsTheyAreWithoutFile()
{
    HotkeySets sets;
    // 4 is neither the initial 0 nor the 2 in the truncated file, so both a reset and a
    // half-finished read would show.
    sets.current = 4;
    sets.Load();
    WriteFile("<Other/>");
    sets.Load();
    WriteFile("<HotkeySets><HotkeySetCurrent id=\"2\"");
    sets.Load();
    QCOMPARE(int(sets.current), 4);
}

void TstHotkeysFile::refusesADeeplyNestedFileAndKeepsItAside()
{
    QByteArray text = "<HotkeySets><HotkeySetCurrent id=\"2\"/>";
    for (int i = 0; i < 30000; ++i)
        text += "<HotkeySet Id=\"0\">";
    WriteFile(text);
    HotkeySets sets;
    sets.Load();
    // The valid element ahead of the nesting is not taken over either: the current set stays 0,
    // not 2.
    QCOMPARE(int(sets.current), 0);
    QVERIFY(sets.Save());
    // The refused file is still there byte for byte under another name once Save has written a new
    // one.
    QCOMPARE(ReadAll(HotkeySets::FilePath() + QStringLiteral(".damaged")), text);
}

void TstHotkeysFile::failedSaveKeepsTheOldFile()
{
    HotkeySets sets;
    sets.sets[0]->hotkeys[0]->item = 120;
    QDir().mkpath(QStringLiteral("data"));
    QVERIFY(sets.Save());
    const QByteArray old = ReadAll(HotkeySets::FilePath());
    // The old file must exceed the limit set below; otherwise a save of about the same size would
    // succeed.
    QVERIFY(old.size() > 4096);

    // Makes the new contents differ from the old, so that a partly or wholly replaced file would
    // be noticed.
    sets.sets[0]->hotkeys[0]->item = 121;
    {
        FileSizeLimit full(4096);
        QVERIFY(full.IsSet());
        // Also demands the message: the test fails if no such warning appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be saved")));
        QVERIFY(!sets.Save());
    }
    QCOMPARE(ReadAll(HotkeySets::FilePath()), old);
    // No half-written extra file may remain beside the real one.
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::Files), QStringList{QStringLiteral("korvalithe.hot")});
}

QTEST_GUILESS_MAIN(TstHotkeysFile)
#include "tst_hotkeysfile.moc"
