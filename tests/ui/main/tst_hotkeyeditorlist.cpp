// The hotkey editor's spell list when the player knows more spells than it
// shows at once: opened by a right click on a hotkey-bar button, the list
// holds the hotkey's spell as the chosen row and shows that row, however far
// down it lies. The spell table is one of its own, read before the sample
// set would read its own.
#include "SampleMainWindow.h"

#include "data/SpellTable.h"
#include "fixtures/SpellFileWriter.h"
#include "settings/HotkeySets.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/dlg_hotkey_config.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class TstHotkeyEditorList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theHotkeysSpellIsChosenAndInView_data();
    void theHotkeysSpellIsChosenAndInView();

private:
    static constexpr int kSpells = 24;  // rows 0..23, ten in view
    QTemporaryDir m_spells;
    std::unique_ptr<SampleMainWindow> m_main;
};

void TstHotkeyEditorList::initTestCase()
{
    std::vector<SpellRecord> spells;
    for (quint32 id = 1; id <= kSpells; ++id) {
        SpellRecord s;
        s.id = id;
        s.kind = 1;
        s.value5 = 1;
        s.levels.resize(2);
        spells.push_back(s);
    }
    QFile file(m_spells.filePath(QStringLiteral("korvalithe.spe")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SpellFileWriter::Encode(spells));
    file.close();
    // The table reads once: the sample set's stores find it read.
    SpellTable::Instance().SetFolder(m_spells.path());
    QVERIFY(SpellTable::Instance().Load());
    for (const auto &entry : SpellTable::Instance().GetSpells())
        entry.second->learnedLevel = 2;

    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    QVERIFY(m_main->ShowInGame());
}

void TstHotkeyEditorList::cleanupTestCase()
{
    qApp->removeEventFilter(m_main->window.get());
    m_main.reset();
}

void TstHotkeyEditorList::theHotkeysSpellIsChosenAndInView_data()
{
    QTest::addColumn<quint32>("spell");
    QTest::newRow("the first") << 1u;
    QTest::newRow("far down") << 19u;
    QTest::newRow("the last") << quint32(kSpells);
}

void TstHotkeyEditorList::theHotkeysSpellIsChosenAndInView()
{
    QFETCH(quint32, spell);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(5);
    h = Hotkey(5);
    h.spell = spell;
    h.spellLevel = 2;
    h.usage = 1;

    QTest::mouseClick(m_main->window->GetHotkeyButton(5), Qt::RightButton);
    dlg_hotkey_config *editor = m_main->windows->hotkeyConfigWindow;
    QVERIFY(editor && editor->isVisible());
    auto *list = editor->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(list->rowCount(), kSpells);
    QVERIFY(list->currentItem());
    QCOMPARE(list->item(list->currentRow(), 0)->data(Qt::UserRole + 1).toUInt(), spell);
    QApplication::processEvents();
    const QRect row = list->visualItemRect(list->item(list->currentRow(), 1));
    QVERIFY2(list->viewport()->rect().contains(row),
             qPrintable(QStringLiteral("row at %1, list %2 high").arg(row.y()).arg(list->viewport()->height())));

    m_main->windows->ShowHotkeyConfig(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    h = Hotkey(5);
}

QTEST_MAIN(TstHotkeyEditorList)
#include "tst_hotkeyeditorlist.moc"
