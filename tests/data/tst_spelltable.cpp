#include "data/SkillTable.h"
#include "data/SpellTable.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/SpellFileWriter.h"


#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

SpellRecord Spell(quint32 id, quint8 kind = 0, int levels = 1)
{
    SpellRecord s;
    s.id = id;
    s.kind = kind;
    for (int i = 0; i < levels; ++i)
        s.levels.push_back(SpellLevelRecord());
    return s;
}

QString Write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.spe")), bytes);
    return dir.path();
}

// The pattern as rows of numbers separated by '/'.
QString Pattern(const SpellArea &area)
{
    QStringList rows;
    for (int r = 0; r < area.height; ++r) {
        QStringList cells;
        for (int c = 0; c < area.width; ++c)
            cells << QString::number(area.At(c, r));
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('/'));
}

} // namespace

class TestSpellTable : public QObject
{
    Q_OBJECT

private slots:
    void readsSpellsAndTheirLevels()
    {
        SpellRecord fire = Spell(12, 0, 0);
        fire.nameTextId = 500;
        fire.descriptionTextId = 501;
        fire.value5 = 1;
        fire.vocations = 6;
        fire.flags[2] = 9;
        SpellLevelRecord first;
        first.extraDescriptionTextId = 700;
        first.range = 5;
        first.requiredLevel = 20;
        first.requiredMana = 300;
        first.cooldown = 4000;
        first.secondTime = 1000;
        first.areaIndex = 7;
        first.levelVocations = 2;
        SpellLevelRecord second = first;
        second.requiredLevel = 40;
        fire.levels = {first, second};
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({fire, Spell(13)})));
        QVERIFY(table.Load());
        const auto spell = table.FindSpell(12);
        QVERIFY(spell);
        QCOMPARE(spell->nameTextId, 500u);
        QCOMPARE(spell->descriptionTextId, 501u);
        QCOMPARE(spell->kind, 'A');
        QCOMPARE(int(spell->value5), 1);
        QCOMPARE(int(spell->vocations), 6);
        QCOMPARE(spell->flag11, true);
        QCOMPARE(spell->flag12, false);
        QCOMPARE(int(spell->levels.size()), 2);
        const SpellLevel &level = *spell->levels[0];
        QCOMPARE(level.extraDescriptionTextId, 700u);
        QCOMPARE(int(level.range), 5);
        QCOMPARE(int(level.requiredMana), 300);
        QCOMPARE(level.cooldown, 4000u);
        QCOMPARE(level.secondTime, 1000u);
        QCOMPARE(int(level.levelVocations), 2);
        QCOMPARE(table.GetArea(level), table.GetArea(7));
        QCOMPARE(int(spell->levels[1]->requiredLevel), 40);
        QVERIFY(table.FindSpell(13));
        QVERIFY(!table.FindSpell(14));
    }

    // Two spells written byte by byte, every field a value of its own: the
    // fixture writer takes no part, so a field read out of its place shows
    // here and in every field after it.
    void readsEverySpellFieldFromHandWrittenBytes()
    {
        BigEndianWriter w;
        w.U32(149).U32(2);
        w.U32(2561).U32(0x11223344).U32(0x55667788).U8(2).U16(0x0102).U16(21).U16(0x1E1F).U32(0x0BADF00D);
        w.U8(0).U8(3).U8(1).U8(0).U16(2);
        w.U32(0xA1A2A3A4).U32(2001).U8(9).U16(0x0123).U16(0x4567).U32(0x00012345).U32(0x00054321);
        w.U16(0x0C0D).U16(11).U8(0xEE).U16(20);
        w.U32(7).U32(0).U8(0).U16(0x8001).U16(2).U32(100).U32(0xFFFFFFFF).U16(0).U16(23).U8(0).U16(0);
        w.U32(77).U32(1).U32(2).U8(1).U16(0).U16(31).U16(0).U32(0).U8(4).U8(0).U8(0).U8(5).U16(1);
        w.U32(0).U32(0).U8(0).U16(5).U16(0).U32(101).U32(0).U16(0).U16(0).U8(0).U16(0);
        QTemporaryDir dir;
        SpellTable table(Write(dir, w.Data()));
        QVERIFY(table.Load());
        const auto describe = [&table](quint32 id) {
            const auto s = table.FindSpell(id);
            if (!s)
                return QStringList();
            QStringList lines{QStringLiteral("id=%1 name=%2 description=%3 kind=%4 value5=%5 vocations=%6 "
                                             "value7=%7 value8=%8 flags=%9%10%11%12")
                                  .arg(s->id).arg(s->nameTextId).arg(s->descriptionTextId).arg(int(s->kind))
                                  .arg(s->value5).arg(s->vocations).arg(s->subVocations).arg(s->imageId)
                                  .arg(int(s->flag9)).arg(int(s->mainVocation)).arg(int(s->flag11))
                                  .arg(int(s->flag12))};
            for (const auto &l : s->levels)
                lines << QStringLiteral("value1=%1 extra=%2 range=%3 level=%4 mana=%5 cooldown=%6 second=%7 "
                                        "value8=%8 area=%9 value10=%10 vocations=%11 shape=%12")
                             .arg(l->value1).arg(l->extraDescriptionTextId).arg(l->range).arg(l->requiredLevel)
                             .arg(l->requiredMana).arg(l->cooldown).arg(l->secondTime).arg(l->skillPointCost)
                             .arg(l->areaIndex).arg(l->value10).arg(l->levelVocations)
                             .arg(int(table.GetArea(*l) != nullptr));
            return lines;
        };
        QCOMPARE(describe(2561),
                 QStringList({"id=2561 name=287454020 description=1432778632 kind=83 value5=258 vocations=21 "
                              "value7=7711 value8=195948557 flags=0110",
                              "value1=2711790500 extra=2001 range=9 level=291 mana=17767 cooldown=74565 "
                              "second=344865 value8=3085 area=11 value10=238 vocations=20 shape=1",
                              "value1=7 extra=0 range=0 level=32769 mana=2 cooldown=0 second=4294967295 "
                              "value8=0 area=23 value10=0 vocations=0 shape=0"}));
        QCOMPARE(describe(77),
                 QStringList({"id=77 name=1 description=2 kind=72 value5=0 vocations=31 value7=0 value8=0 "
                              "flags=1001",
                              "value1=0 extra=0 range=0 level=5 mana=0 cooldown=101 second=0 value8=0 area=0 "
                              "value10=0 vocations=0 shape=1"}));
        QCOMPARE(int(table.GetSpells().size()), 2);
    }

    void storesTheKindByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<char>("kind");
        QTest::newRow("0 attack") << 0 << 'A';
        QTest::newRow("1") << 1 << 'H';
        QTest::newRow("2") << 2 << 'S';
        QTest::newRow("7 as it is") << 7 << char(7);
        QTest::newRow("letter as it is") << int('Z') << 'Z';
    }
    void storesTheKindByte()
    {
        QFETCH(int, byte);
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({Spell(1, quint8(byte))})));
        QVERIFY(table.Load());
        QTEST(table.FindSpell(1)->kind, "kind");
    }

    void dropsShortCooldowns_data()
    {
        QTest::addColumn<quint32>("cooldown");
        QTest::addColumn<quint32>("stored");
        QTest::newRow("100") << 100u << 0u;
        QTest::newRow("101") << 101u << 101u;
        QTest::newRow("0") << 0u << 0u;
    }
    void dropsShortCooldowns()
    {
        QFETCH(quint32, cooldown);
        SpellRecord s = Spell(1);
        s.levels[0].cooldown = cooldown;
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({s})));
        QVERIFY(table.Load());
        QTEST(table.FindSpell(1)->levels[0]->cooldown, "stored");
    }

    void skipsRecordsWithoutLevelsOrId()
    {
        SpellRecord noId = Spell(0, 0, 3);
        noId.levels[2].requiredLevel = 0xAAAA;
        SpellRecord after = Spell(5);
        after.nameTextId = 77;
        SpellRecord replaced = Spell(5);
        replaced.nameTextId = 78;
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({Spell(4, 0, 0), noId, after, replaced})));
        QVERIFY(table.Load());
        QVERIFY(!table.FindSpell(4));
        QVERIFY(!table.FindSpell(0));
        // The levels of the id-0 record were read past, so the next records are whole.
        QCOMPARE(table.FindSpell(5)->nameTextId, 78u);
        QCOMPARE(int(table.GetSpells().size()), 1);
    }

    void stopsAtTheEndOfAShortFile()
    {
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({Spell(1), Spell(2)}, 149, 10)));
        QVERIFY(table.Load());
        QVERIFY(table.FindSpell(2));
    }

    void keepsTheWholeSpellsOfACutFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("whole");
        const QByteArray good = SpellFileWriter::Encode({Spell(1), Spell(2)});
        QTest::newRow("level cut short") << good.left(good.size() - 5) << 1;
        QTest::newRow("second spell cut short") << good.left(good.size() - 28 - 10) << 1;
        QTest::newRow("first spell cut short") << good.left(8 + 10) << 0;
        QByteArray manyLevels = SpellFileWriter::Encode({Spell(1), Spell(3, 0, 0)});
        manyLevels[manyLevels.size() - 2] = char(0xff);
        manyLevels[manyLevels.size() - 1] = char(0xff);
        QTest::newRow("more levels than the file holds") << manyLevels << 1;
    }
    void keepsTheWholeSpellsOfACutFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, whole);
        QTemporaryDir dir;
        SpellTable table(Write(dir, bytes));
        // The test run turns debug messages off; this one is part of the behaviour.
        QLoggingCategory *log = QLoggingCategory::defaultCategory();
        const bool debugWasOn = log->isDebugEnabled();
        log->setEnabled(QtDebugMsg, true);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("The spell file ends after %1 of 2 spells.").arg(whole)));
        const bool loaded = table.Load();
        log->setEnabled(QtDebugMsg, debugWasOn);
        QVERIFY(loaded);
        QCOMPARE(int(table.GetSpells().size()), whole);
        QCOMPARE(bool(table.FindSpell(1)), whole == 1);
    }

    void refusesOldOrDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("writeFile");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("version 148") << SpellFileWriter::Encode({Spell(1)}, 148) << true;
    }
    void refusesOldOrDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, writeFile);
        QTemporaryDir dir;
        if (writeFile)
            Write(dir, bytes);
        SpellTable table(dir.path());
        QVERIFY(!table.Load());
        QVERIFY(table.GetSpells().empty());
        QVERIFY(!table.Load());
    }

    void buildsTheAreaShapes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("pattern");
        const QString f7 = QStringLiteral("15 15 15 15 15 15 15");
        QTest::newRow("0") << 0 << 1 << 1 << QStringLiteral("15");
        QTest::newRow("1") << 1 << 7 << 7
                           << QStringLiteral("0 15 15 15 15 15 0/%1/%1/%1/%1/%1/0 15 15 15 15 15 0").arg(f7);
        QTest::newRow("2") << 2 << 3 << 3 << QStringLiteral("15 15 15/15 15 15/15 15 15");
        QTest::newRow("3") << 3 << 3 << 3 << QStringLiteral("9 1 3/8 0 2/12 4 6");
        QTest::newRow("4") << 4 << 9 << 9
                           << QStringLiteral("0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/"
                                             "8 8 8 8 15 2 2 2 2/0 0 0 0 4 0 0 0 0/0 0 0 0 4 0 0 0 0/"
                                             "0 0 0 0 4 0 0 0 0/0 0 0 0 4 0 0 0 0");
        QTest::newRow("5") << 5 << 3 << 3 << QStringLiteral("0 1 0/8 15 2/0 4 0");
        QTest::newRow("6") << 6 << 7 << 7
                           << QStringLiteral("0 0 0 1 0 0 0/0 0 0 1 0 0 0/0 0 0 1 0 0 0/8 8 8 15 2 2 2/"
                                             "0 0 0 4 0 0 0/0 0 0 4 0 0 0/0 0 0 4 0 0 0");
        QTest::newRow("7") << 7 << 7 << 7
                           << QStringLiteral("0 1 1 1 1 1 0/8 0 1 1 1 0 2/8 8 0 1 0 2 2/8 8 8 15 2 2 2/8 8 0 4 0 2 2/"
                                             "8 0 4 4 4 0 2/0 4 4 4 4 4 0");
        QTest::newRow("8") << 8 << 1 << 1 << QStringLiteral("15");
        QTest::newRow("9") << 9 << 5 << 5 << QStringLiteral("0 1 1 1 0/8 9 1 3 2/8 8 0 2 2/8 12 4 6 2/0 4 4 4 0");
        QTest::newRow("10") << 10 << 5 << 5
                            << QStringLiteral("15 15 15 15 15/15 15 15 15 15/15 15 15 15 15/15 15 15 15 15/15 15 15 15 15");
        QTest::newRow("11") << 11 << 7 << 7
                            << QStringLiteral("0 0 1 1 1 0 0/0 0 1 1 1 0 0/8 8 9 1 3 2 2/8 8 8 9 2 2 2/8 8 12 4 6 2 2/"
                                              "0 0 4 4 4 0 0/0 0 4 4 4 0 0");
        QTest::newRow("12") << 12 << 11 << 11
                            << QStringLiteral("0 0 0 1 1 1 1 1 0 0 0/0 0 0 1 1 1 1 1 0 0 0/0 0 0 0 1 1 1 0 0 0 0/"
                                              "8 8 0 0 1 1 1 0 0 2 2/8 8 8 8 0 1 0 2 2 2 2/8 8 8 8 8 0 2 2 2 2 2/"
                                              "8 8 8 8 0 4 0 2 2 2 2/8 8 0 0 4 4 4 0 0 2 2/0 0 0 0 4 4 4 0 0 0 0/"
                                              "0 0 0 4 4 4 4 4 0 0 0/0 0 0 4 4 4 4 4 0 0 0");
        QStringList full;
        for (int r = 0; r < 23; ++r)
            full << QStringLiteral("15 15 15 15 15 15 15 15 15 15 15 15 15");
        QTest::newRow("13") << 13 << 13 << 23 << full.join(QLatin1Char('/'));
        const QString n14 = QStringLiteral("0 0 0 0 1 1 1 0 0 0 0"), s14 = QStringLiteral("0 0 0 0 4 4 4 0 0 0 0");
        QTest::newRow("14") << 14 << 11 << 11
                            << QStringLiteral("%1/%1/%1/%1/8 8 8 8 9 1 3 2 2 2 2/8 8 8 8 8 0 2 2 2 2 2/"
                                              "8 8 8 8 12 4 6 2 2 2 2/%2/%2/%2/%2").arg(n14, s14);
        QTest::newRow("15") << 15 << 5 << 5
                            << QStringLiteral("0 15 15 15 0/15 15 15 15 15/15 15 15 15 15/15 15 15 15 15/0 15 15 15 0");
        QTest::newRow("16") << 16 << 3 << 3 << QStringLiteral("0 1 0/8 0 2/0 4 0");
        QTest::newRow("17") << 17 << 9 << 9
                            << QStringLiteral("0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/0 0 0 0 1 0 0 0 0/"
                                              "8 8 8 8 0 2 2 2 2/0 0 0 0 4 0 0 0 0/0 0 0 0 4 0 0 0 0/"
                                              "0 0 0 0 4 0 0 0 0/0 0 0 0 4 0 0 0 0");
        QTest::newRow("18") << 18 << 7 << 7
                            << QStringLiteral("0 0 15 15 15 0 0/0 15 15 15 15 15 0/%1/%1/%1/0 15 15 15 15 15 0/"
                                              "0 0 15 15 15 0 0").arg(f7);
        QTest::newRow("19") << 19 << 3 << 3 << QStringLiteral("0 15 0/15 15 15/0 15 0");
        QTest::newRow("20") << 20 << 5 << 5
                            << QStringLiteral("0 0 10 0 0/0 0 10 0 0/5 5 15 5 5/0 0 10 0 0/0 0 10 0 0");
        QTest::newRow("21") << 21 << 11 << 11
                            << QStringLiteral("0 0 0 0 0 1 0 0 0 0 0/0 0 0 0 0 1 0 0 0 0 0/0 0 0 0 0 1 0 0 0 0 0/"
                                              "0 0 0 0 0 1 0 0 0 0 0/0 0 0 0 0 1 0 0 0 0 0/8 8 8 8 8 0 2 2 2 2 2/"
                                              "0 0 0 0 0 4 0 0 0 0 0/0 0 0 0 0 4 0 0 0 0 0/0 0 0 0 0 4 0 0 0 0 0/"
                                              "0 0 0 0 0 4 0 0 0 0 0/0 0 0 0 0 4 0 0 0 0 0");
        const QString n = QStringLiteral("0 0 0 1 1 1 1 1 1 1 0 0 0"), u = QStringLiteral("8 8 8 9 9 9 1 3 3 3 2 2 2"),
                      l = QStringLiteral("8 8 8 12 12 12 4 6 6 6 2 2 2"), s = QStringLiteral("0 0 0 4 4 4 4 4 4 4 0 0 0");
        QTest::newRow("22") << 22 << 13 << 13
                            << QStringLiteral("%1/%1/%1/%2/%2/%2/8 8 8 8 8 8 0 2 2 2 2 2 2/%3/%3/%3/%4/%4/%4").arg(n, u, l, s);
    }
    void buildsTheAreaShapes()
    {
        QFETCH(int, slot);
        SpellTable table;
        const auto area = table.GetArea(quint32(slot));
        QVERIFY(area);
        QTEST(int(area->width), "width");
        QTEST(int(area->height), "height");
        QTEST(Pattern(*area), "pattern");
    }

    void hasNoAreaFrom23()
    {
        SpellTable table;
        QVERIFY(!table.GetArea(23));
        QVERIFY(!table.GetArea(0xffff));
    }

    void countsTheLevelsAVocationMayUse()
    {
        SpellRecord s = Spell(1, 0, 3);
        s.vocations = 6;
        s.levels[0].levelVocations = 0;
        s.levels[1].levelVocations = 2;
        s.levels[2].levelVocations = 4;
        SpellRecord other = Spell(2);
        other.vocations = 1;
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({s, other})));
        QVERIFY(table.Load());
        const auto spells = table.GetVocationSpells(3);
        QCOMPARE(int(spells.size()), 1);
        QCOMPARE(spells[0]->usableLevels, 2u);
        QCOMPARE(table.FindSpell(2)->usableLevels, 0u);
        QVERIFY(table.GetVocationSpells(7).empty());
        QCOMPARE(int(table.GetVocationSpells(99).size()), 2);
    }

    void sortsVocationSpellsByTheirCurrentLevel()
    {
        auto spell = [](quint32 id, std::initializer_list<quint16> levels) {
            SpellRecord s = Spell(id, 0, 0);
            for (quint16 l : levels) {
                SpellLevelRecord level;
                level.requiredLevel = l;
                s.levels.push_back(level);
            }
            return s;
        };
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({spell(1, {30}), spell(2, {10, 50}), spell(3, {20, 40})})));
        QVERIFY(table.Load());
        // Learned level 1 looks at the second level record; one past the last stays on the last.
        table.FindSpell(2)->learnedLevel = 1;
        table.FindSpell(3)->learnedLevel = 5;
        const auto spells = table.GetVocationSpells(1);
        QCOMPARE(int(spells.size()), 3);
        QCOMPARE(spells[0]->id, 1u);
        QCOMPARE(spells[1]->id, 3u);
        QCOMPARE(spells[2]->id, 2u);
    }

    void blocksAttacksWhenTooManyCoolDown_data()
    {
        QTest::addColumn<int>("vocation");
        QTest::addColumn<QList<int>>("endsInSeconds");  // per attack spell 1, 2, 3; 0 not cooling
        QTest::addColumn<quint32>("blocked");
        QTest::newRow("three of three") << 1 << QList<int>{5, 2, 9} << 2u;
        QTest::newRow("two of three") << 1 << QList<int>{5, 0, 9} << 0u;
        QTest::newRow("three of four") << 3 << QList<int>{5, 2, 9} << 0u;
        QTest::newRow("no limit, one cooling") << 7 << QList<int>{0, 0, 9} << 3u;
        QTest::newRow("no limit, none cooling") << 7 << QList<int>{0, 0, 0} << 0u;
        QTest::newRow("equal ends take the lower id") << 0 << QList<int>{4, 4, 4} << 1u;
    }
    void blocksAttacksWhenTooManyCoolDown()
    {
        QFETCH(int, vocation);
        QFETCH(QList<int>, endsInSeconds);
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({Spell(1), Spell(2), Spell(3), Spell(4, 1)})));
        QVERIFY(table.Load());
        const quint64 now = 1767225600000ull;
        for (int i = 0; i < 3; ++i)
            table.FindSpell(quint32(i + 1))->cooldownEndMs = endsInSeconds[i] ? now + quint64(endsInSeconds[i]) * 1000 : now;
        table.FindSpell(4)->cooldownEndMs = now + 1000;  // not an attack spell
        QTEST(table.GetAttackCooldownBlock(quint8(vocation), now), "blocked");
    }

    void forgetsLearnedLevelsAndCooldowns()
    {
        QTemporaryDir dir;
        SpellTable table(Write(dir, SpellFileWriter::Encode({Spell(1)})));
        QVERIFY(table.Load());
        const auto spell = table.FindSpell(1);
        spell->learnedLevel = 2;
        spell->cooldownEndMs = 99;
        spell->cooldownLength = 5;
        table.ResetCooldowns();
        QCOMPARE(int(spell->learnedLevel), 0);
        QCOMPARE(spell->cooldownEndMs, quint64(0));
        QCOMPARE(spell->cooldownLength, 0u);
    }

    void mapsVocationsToBitsAndLimits_data()
    {
        QTest::addColumn<int>("vocation");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("limit");
        QTest::newRow("1") << 1 << 1 << 3;
        QTest::newRow("2") << 2 << 2 << 3;
        QTest::newRow("3") << 3 << 4 << 4;
        QTest::newRow("4") << 4 << 8 << 4;
        QTest::newRow("5") << 5 << 16 << 3;
        QTest::newRow("99") << 99 << 31 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("unknown") << 6 << 0 << 0;
    }
    void mapsVocationsToBitsAndLimits()
    {
        QFETCH(int, vocation);
        QTEST(int(SpellTable::VocationBit(quint8(vocation))), "bit");
        QTEST(SpellTable::AttackCooldownLimit(quint8(vocation)), "limit");
    }

    void labelsTheSeventeenSkills_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<quint32>("label");
        const quint32 labels[] = {0, 2716, 2717, 6637, 6638, 6639, 2249, 6640, 6641, 6642, 6643, 6644, 6645, 6646, 6647, 6648, 6662};
        for (quint32 i = 0; i < 17; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << labels[i];
    }
    void labelsTheSeventeenSkills()
    {
        QFETCH(quint32, number);
        const auto skill = SkillTable::Find(number);
        QVERIFY(skill);
        QTEST(skill->labelTextId, "label");
        QCOMPARE(skill->index, number);
        QVERIFY(!SkillTable::Find(17));
    }
};

QTEST_GUILESS_MAIN(TestSpellTable)
#include "tst_spelltable.moc"
