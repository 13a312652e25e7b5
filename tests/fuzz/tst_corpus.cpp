// Every input the fuzzers kept (fuzz/corpus/<target>/) goes once more
// through its target's entry point; each must come back.
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestCorpus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, before any data function or row, so the entry points are
    // set up by the time the first input runs.
    void initTestCase() { FuzzEntries::SetUp(); }
    void survivesKeptFuzzInput_data();
    void survivesKeptFuzzInput();
};

void TestCorpus::survivesKeptFuzzInput_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(KV_CORPUS_DIR));
    for (const FuzzEntries::Target *t = FuzzEntries::Targets(); t->name; ++t) {
        const QDir folder(corpus.filePath(QLatin1String(t->name)));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        // An empty or missing folder fails the test. Without this check, a wrong corpus path would
        // produce no rows and go unnoticed.
        QVERIFY2(!files.isEmpty(), t->name);
        for (const QString &file : files)
            QTest::newRow(qPrintable(QLatin1String(t->name) + QLatin1Char('/') + file))
                << QString::fromLatin1(t->name) << folder.filePath(file);
    }
}

void TestCorpus::survivesKeptFuzzInput()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const FuzzEntries::Entry entry = FuzzEntries::Find(qPrintable(target));
    QVERIFY(entry);
    // The entry must return 0, but the main point is that it returns at all: a crash would end the
    // process in the row named after the input file.
    QCOMPARE(entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())), 0);
}

QTEST_MAIN(TestCorpus)
#include "tst_corpus.moc"
