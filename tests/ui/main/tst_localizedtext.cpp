/*
 * Checks how GameConnection::ReadLocalizedText takes counted strings from a message and puts them
 * into the %s places of a text. Setup loads a small text file into a GameState that is handed to a
 * MainWindow. The connections built in the tests are given neither, so they reach the loaded texts
 * through state shared by the process. Where reading succeeds, the test then takes one more byte
 * from the message, which proves that the call consumed its strings and nothing beyond them.
 */
#include "fixtures/TextFileWriter.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "net/InvalidPacket.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A received message: the string arguments, then a marker byte 0x7e.
std::shared_ptr<BinaryData> Arguments(const QList<QByteArray> &arguments)
{
    BinaryData built;
    for (const QByteArray &a : arguments)
        built.WriteString(a);
    built.WriteU8(0x7e);
    auto m = std::make_shared<BinaryData>();
    // The first 12 bytes of the written data are left out, so reading starts at the first string.
    // For the single argument "A" the body is 01 00 41 7e, the same layout as the hand-made bodies
    // below.
    m->SetBytes(built.GetData() + 12, 12, built.GetLength() - 12);
    return m;
}

} // namespace

class tst_LocalizedText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void argumentsFillPlacesInOrder_data();
    void argumentsFillPlacesInOrder();
    void missingArgumentsThrowBeforeAnythingIsFilled_data();
    void missingArgumentsThrowBeforeAnythingIsFilled();
    // Qt Test runs slots in declaration order. This one deletes the shared window, so tests that
    // need the loaded texts belong above it.
    void withoutGameStateArgumentsAreStillRead();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    // Null until setup gets that far, so cleanup can delete it even when a QVERIFY ended setup
    // early.
    MainWindow *m_window = nullptr;
};

void tst_LocalizedText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());  // the game state writes its options here
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    const QString textFile = m_dir.filePath(QStringLiteral("texts.msg"));
    QVERIFY(TextFileWriter()
                .Add(7, QStringLiteral("sete"), QStringLiteral("seven"), QString(), QString())
                .Add(42, QStringLiteral("quarenta e dois"), QStringLiteral("forty-two"), QString(), QString())
                .WriteTo(textFile));
    auto *state = new GameState;
    // Index 0 selects the first string of each entry, which is why the rows expect "sete" and not
    // "seven".
    QVERIFY(state->Texts().Load(textFile, 0));
    m_window = new MainWindow(nullptr, state);
}

void tst_LocalizedText::cleanupTestCase()
{
    delete m_window;
    // Left before m_dir's destructor removes the directory, since some systems refuse to delete a
    // current directory.
    QDir::setCurrent(m_previousDir);
}

void tst_LocalizedText::argumentsFillPlacesInOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("filled");
    QTest::newRow("A and B") << QStringLiteral("%s viu %s") << QList<QByteArray>{"A", "B"} << QStringLiteral("A viu B");
    // An empty argument leaves its %s standing, whereas a reference that yields no text replaces
    // it with nothing, turning "[%s]" into "[]".
    QTest::newRow("empty argument keeps its place") << QStringLiteral("%s viu %s") << QList<QByteArray>{"A", ""} << QStringLiteral("A viu %s");
    QTest::newRow("arguments trimmed") << QStringLiteral("[%s]") << QList<QByteArray>{"  B \t"} << QStringLiteral("[B]");
    // The last hex escape ends only because 'o' is no hex digit; a letter from a to f there would
    // be swallowed into it.
    QTest::newRow("UTF-8 argument") << QStringLiteral("%s") << QList<QByteArray>{"a\xc3\xa7\xc3\xa3o"} << QString::fromUtf8("a\xc3\xa7\xc3\xa3o");
    QTest::newRow("text reference") << QStringLiteral("Voce ganhou %s.") << QList<QByteArray>{":@:42"} << QStringLiteral("Voce ganhou quarenta e dois.");
    // Blanks and a sign may precede the number and reading stops at the first other character: "
    // +7" gives 7, "42abc" gives 42.
    QTest::newRow("reference with blanks and sign") << QStringLiteral("%s") << QList<QByteArray>{":@: +7"} << QStringLiteral("sete");
    QTest::newRow("reference with trailing letters") << QStringLiteral("%s") << QList<QByteArray>{":@:42abc"} << QStringLiteral("quarenta e dois");
    QTest::newRow("character before the marker") << QStringLiteral("[%s]") << QList<QByteArray>{"x:@:42"} << QStringLiteral("[]");
    QTest::newRow("reference too large") << QStringLiteral("[%s]") << QList<QByteArray>{":@:99999999999"} << QStringLiteral("[]");
    // Text 0 is not in the file, so the place becomes empty and " fim" then loses its leading
    // blank.
    QTest::newRow("result trimmed") << QStringLiteral("%s fim") << QList<QByteArray>{":@:0"} << QStringLiteral("fim");
    QTest::newRow("no place left") << QStringLiteral("sem lugar") << QList<QByteArray>{"A"} << QStringLiteral("sem lugar");
}

void tst_LocalizedText::argumentsFillPlacesInOrder()
{
    QFETCH(QString, text);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, filled);
    auto m = Arguments(arguments);
    GameConnection c;
    c.ReadLocalizedText(text, *m, quint32(arguments.size()));
    QCOMPARE(text, filled);
    QCOMPARE(m->ReadU8(), quint8(0x7e));
}

void tst_LocalizedText::missingArgumentsThrowBeforeAnythingIsFilled_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint32>("n");
    // Sizes are passed explicitly because the bodies contain zero bytes. "A" takes three bytes, a
    // two-byte count with the low byte first and the letter; the second count of 1 then has no
    // byte left to read.
    QTest::newRow("three asked, five bytes left") << QByteArray("\x01\0A\x01\0", 5) << 3u;
    QTest::newRow("second string runs past the end") << QByteArray("\x01\0A\x05\0BC", 7) << 2u;
    QTest::newRow("second count cut") << QByteArray("\x01\0A\x01", 4) << 2u;
}

void tst_LocalizedText::missingArgumentsThrowBeforeAnythingIsFilled()
{
    QFETCH(QByteArray, body);
    QFETCH(quint32, n);
    BinaryData m;
    m.SetBytes(body.constData(), 12, quint32(body.size()));
    QString text = QStringLiteral("%s %s %s");
    GameConnection c;
    bool thrown = false;
    try {
        c.ReadLocalizedText(text, m, n);
    } catch (const InvalidPacketCount &) {
        thrown = true;
    }
    QVERIFY(thrown);
}

void tst_LocalizedText::withoutGameStateArgumentsAreStillRead()
{
    MainWindow *window = m_window;
    // Cleared so that cleanupTestCase deletes a null pointer and not the same window again.
    m_window = nullptr;
    delete window;
    auto m = Arguments({"A", ":@:42"});
    QString text = QStringLiteral("%s e %s");
    GameConnection c;
    c.ReadLocalizedText(text, *m, 2);
    // Even the plain "A" is not filled in now, yet both strings must be consumed or the next field
    // would be read from the wrong byte.
    QCOMPARE(text, QStringLiteral("%s e %s"));
    QCOMPARE(m->ReadU8(), quint8(0x7e));
}

QTEST_MAIN(tst_LocalizedText)
#include "tst_localizedtext.moc"
