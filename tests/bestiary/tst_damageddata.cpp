/*
 * Copies of a generated sample data set are damaged at random and handed to the readers, round
 * after round. A test slot writes damaged copies into a fresh temporary folder, points a newly
 * built reader at that folder, and then checks whatever the reader accepted against the file's
 * size or its own limits. A refused file is a good answer too, so most rounds skip their checks
 * when loading fails. The samples are written once before the first test and stay unchanged, while
 * all slots draw from one random generator.
 */
#include "bestiary/BestiaryDatabase.h"
#include "data/ConditionTypeTable.h"
#include "data/DataFiles.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/SampleDataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

// Every reader meets the sample files cut short and with bytes overwritten
// (ids and counts near 2^32 among them) and must answer without crashing,
// hanging or allocating what the file cannot hold.
class TestDamagedData : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_sample;
    // The fixed seed makes a full run repeatable. The slots share the generator, so a slot run
    // alone sees other damage than it does within the full run.
    std::mt19937 m_random{20261231};
    QtMessageHandler m_previousHandler = nullptr;

    QByteArray Sample(const char *name)
    {
        QFile file(m_sample.filePath(QLatin1String(name)));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Works on its own copy, so the sample can be damaged anew each round. The input needs at
    // least four bytes, because both its size and a quarter of its size serve as divisors.
    // Truncation keeps 0 to size - 1 bytes and so always loses at least one.
    QByteArray Damage(QByteArray bytes)
    {
        switch (m_random() % 3) {
        case 0:
            bytes.truncate(int(m_random() % quint32(bytes.size())));
            break;
        case 1:
            // The positions may coincide and a byte may receive the value it already had, so fewer
            // than four bytes can change.
            for (int i = 0; i < 4; ++i)
                bytes[int(m_random() % quint32(bytes.size()))] = char(m_random());
            break;
        default: {
            // A u32 near 2^32 at a 4-byte boundary: where ids, counts and offsets lie.
            const int at = int(m_random() % quint32(bytes.size() / 4)) * 4;
            // Read high byte first, this gives 0xffffff00 to 0xffffffff. In a 10-byte file the
            // offset is 0 or 4, so the last two bytes are left alone.
            const char big[4] = {char(0xff), char(0xff), char(0xff), char(m_random())};
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = big[i];
        }
        }
        return bytes;
    }

    // Returns the folder and not the file, since the readers are built from a folder; that lets
    // the call stand inside a constructor's arguments.
    QString WriteDamaged(QTemporaryDir &dir, const char *name)
    {
        FixtureFiles::Write(dir.filePath(QLatin1String(name)), Damage(Sample(name)));
        return dir.path();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(SampleData::Write(m_sample.path()));
        DataFiles::SetErrorReporter([](const QString &) {});
        // Damaged pictures make the decoders complain; that is expected here.
        m_previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(m_previousHandler);
        DataFiles::SetErrorReporter({});
    }

    // The first file is damaged in every round, the second only in odd ones, so a good second file
    // also meets a bad first one.
    void survivesDamagedItemTypes()
    {
        for (int round = 0; round < 300; ++round) {
            QTemporaryDir dir;
            WriteDamaged(dir, "korvalithe.dat");
            FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.ioi")),
                                round % 2 ? Damage(Sample("korvalithe.ioi")) : Sample("korvalithe.ioi"));
            ItemTypeDatabase db(dir.path());
            if (db.Load())
                QVERIFY(db.GetHighestId() <= ItemTypeDatabase::kMaxTypeId);
        }
    }

    void damagedSpritesGiveWholeCellsOrNothing()
    {
        for (int round = 0; round < 200; ++round) {
            QTemporaryDir dir;
            SpriteStore store(WriteDamaged(dir, "korvalithe.spr"));
            if (!store.Open())
                continue;
            const qint64 size = QFileInfo(dir.filePath(QStringLiteral("korvalithe.spr"))).size();
            // Every counted sprite must be backed by 8 bytes of file. The product is taken in 64
            // bits, because a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass.
            QVERIFY(qint64(store.GetCount()) * 8 <= size);
            QVERIFY(store.GetHighestId() <= SpriteStore::kMaxSpriteId);
            // Id 0 is asked for as well, and the cap of 300 keeps a huge highest id from making
            // the loop endless.
            for (quint32 id = 0; id <= qMin<quint32>(store.GetHighestId(), 300); ++id)
                if (const QPixmap *pix = store.GetPixmap(id))
                    QCOMPARE(pix->size(), QSize(64, 64));
        }
    }

    void damagedImagesGiveWholeImagesOrNothing()
    {
        for (int round = 0; round < 200; ++round) {
            QTemporaryDir dir;
            ImageArchive archive(WriteDamaged(dir, "korvalithe.oi"));
            if (!archive.Open())
                continue;
            for (int id : {0, 1, 108, 580, 721, 1174, 1368, 2000}) {
                const QImage *image = archive.GetImage(id);
                if (!image)
                    continue;
                QVERIFY(id > 0 && quint32(id) <= archive.GetImageCount());
                QVERIFY(!image->isNull());
                // A second request must hand out the same image object, not another copy.
                QCOMPARE(archive.GetImage(id), image);
            }
        }
    }

    void damagedSmallFilesKeepOnlyWholeRecords()
    {
        for (int round = 0; round < 200; ++round) {
            QTemporaryDir dir;
            ConditionTypeTable conditions(WriteDamaged(dir, "korvalithe.cod"));
            if (conditions.Load()) {
                const qint64 size = QFileInfo(dir.filePath(QStringLiteral("korvalithe.cod"))).size();
                // With 8 bytes ahead of the 16-byte records, a 40-byte file may report two records
                // at most.
                QVERIFY(8 + qint64(conditions.GetRecordCount()) * 16 <= size);
                QVERIFY(conditions.GetTypes().size() <= conditions.GetRecordCount());
            }
            SpellTable spells(WriteDamaged(dir, "korvalithe.spe"));
            if (spells.Load())
                for (const auto &entry : spells.GetSpells()) {
                    QVERIFY(entry.second && entry.second->id == entry.first && entry.first != 0);
                    QVERIFY(!entry.second->levels.empty());
                }
            const QString monsters = WriteDamaged(dir, "korvalithe.mob");
            const bool big = QFileInfo(dir.filePath(QStringLiteral("korvalithe.mob"))).size() > 8;
            // Loading is tried only when 8 bytes or fewer are left, and then it must fail.
            QVERIFY(big || !BestiaryDatabase(monsters).Load());
        }
    }
};

QTEST_MAIN(TestDamagedData)
#include "tst_damageddata.moc"
