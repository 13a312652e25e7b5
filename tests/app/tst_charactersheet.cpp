// The character sheet as a player opens it: the client's own start-up on
// the sample data set, into the local test server's world as the second
// character of the list; the key I asks for the sheet, the server's answer
// opens it, and a click on each category shows its rows. The general data
// tell that character's level and vocation, and every row that names its
// value has a caption in the sample texts. The refresh button's answer
// rebuilds the chosen category's rows; the key I on the active sheet closes
// it, and once more opens a new one. A screenshot of the statistics
// is saved in the test's output folder (charactersheet_statistics.png).
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/piWidget.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace SceneActions;

namespace {

constexpr std::uint32_t kBalance2747 = 4321;

MainWindow *Main() { return MainWindow::Instance(); }

dlg_player_info *Sheet() { return Main() ? Main()->Windows().playerInfoWindow : nullptr; }

QTableWidget *Table(const char *name) { return Sheet()->findChild<QTableWidget *>(QLatin1String(name)); }

// A press and release of the left button on a category's row, as the
// player clicks it.
void ClickCategory(int row)
{
    QTableWidget *categories = Table("twg_categories");
    const QRect cell = categories->visualItemRect(categories->item(row, 0));
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The caption ids of the shown rows whose caption text is empty.
QStringList Uncaptioned()
{
    QStringList ids;
    QTableWidget *rows = Table("twg_info");
    for (int r = 0; r < rows->rowCount(); ++r) {
        const auto *row = dynamic_cast<const piWidget *>(rows->cellWidget(r, 0));
        if (row && row->CaptionId() != 0 && Main()->GetGameState()->GetText(row->CaptionId()).isEmpty())
            ids << QString::number(row->CaptionId());
    }
    return ids;
}

// The value of the shown row with a caption; empty when none has it.
QString ValueOf(std::uint32_t caption)
{
    QTableWidget *rows = Table("twg_info");
    for (int r = 0; r < rows->rowCount(); ++r) {
        const auto *row = dynamic_cast<const piWidgetInfo *>(rows->cellWidget(r, 0));
        if (row && row->CaptionId() == caption)
            return row->Value();
    }
    return QString();
}

// The shown rows lead with the category's title.
bool Listed(std::uint32_t title)
{
    QTableWidget *rows = Table("twg_info");
    const auto *first = rows->rowCount() > 0 ? dynamic_cast<const piWidget *>(rows->cellWidget(0, 0)) : nullptr;
    return first && first->CaptionId() == title;
}

} // namespace

class tst_CharacterSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRowOfEveryCategoryIsCaptioned();

private:
    int SheetRequests() const
    {
        int n = 0;
        for (const TestServer::Received &r : m_scene.server.GetReceived())
            n += r.server == 'W' && r.opcode == 0xb7;
        return n;
    }

    ClientScene m_scene{QStringLiteral("charactersheet_failed")};
    ClientScript &m_script = m_scene.script;
};

void tst_CharacterSheet::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.characterScene = SampleWorld::Character();
    // Balances of their own, which the sheet must show as the server has them.
    script.purse = Purse{1000, 10, 0, kBalance2747, 25};
    QVERIFY(m_scene.Start(script));
}

void tst_CharacterSheet::cleanupTestCase() { m_scene.Stop(); }

void tst_CharacterSheet::everyRowOfEveryCategoryIsCaptioned()
{
    QVERIFY(g_loginWindow);
    // The character list's second: level 12, a mage (vocation 3).
    m_script.AddLogin("Sorcerer");
    // A tap is acted on at the next poll of the keys, which drops it unless
    // the game takes keys then (its window active, nothing holding them).
    m_script.Add({"world entered",
                  [this] {
                      return g_inGame && Main()->isVisible() && Main()->CanUseGameInput() &&
                             m_script.StepElapsedMs() > 500;
                  },
                  [] { QTest::keyClick(KeyTarget(Main()), Qt::Key_I); }});
    // Category 0, the general data, is shown first; the rest by a click,
    // each one naming its missing captions.
    const std::uint32_t titles[] = {0, 333, 2703, 2704, 6426, 342};
    QMap<int, QStringList> missing;
    QString level, vocation, balance;
    m_script.Add({"sheet shown", [] { return Shown(Sheet()); },
                  [&] {
                      missing[0] = Uncaptioned();
                      level = ValueOf(213);
                      vocation = ValueOf(346);
                  }});
    for (int category = 1; category < 6; ++category) {
        m_script.Add({"category chosen", [] { return true; }, [category] { ClickCategory(category); }});
        m_script.Add({"category listed", [&titles, category] { return Listed(titles[category]); },
                      [&missing, &balance, category] {
                          missing[category] = Uncaptioned();
                          if (category == 1)
                              Crop(Sheet(), "charactersheet_statistics");
                          if (category == 5)
                              balance = ValueOf(2747);
                      }});
    }
    // The refresh button: the server's answer rebuilds the rows of the
    // category the player is on.
    int asked = 0;
    QPointer<QWidget> before;
    QString refreshed;
    m_script.Add({"refresh clicked", [] { return true; },
                  [this, &asked, &before] {
                      asked = SheetRequests();
                      before = Table("twg_info")->cellWidget(0, 0);
                      QTest::mouseClick(Sheet()->findChild<QPushButton *>(QStringLiteral("pb_update")),
                                        Qt::LeftButton);
                  }});
    m_script.Add({"sheet refreshed", [this, &asked, &before] { return SheetRequests() == asked + 1 && !before; },
                  [&refreshed] {
                      refreshed = QStringLiteral("%1 %2").arg(Table("twg_categories")->currentRow()).arg(ValueOf(2747));
                  }});
    // Its key, with the sheet the active window, closes it; once more opens it.
    m_script.Add({"sheet active",
                  [this] { return QApplication::activeWindow() == Sheet() && m_script.StepElapsedMs() > 500; },
                  [] { QTest::keyClick(KeyTarget(Sheet()), Qt::Key_I); }});
    m_script.Add({"sheet closed by its key", [this] { return !Sheet() && m_script.StepElapsedMs() > 500; },
                  [] { QTest::keyClick(KeyTarget(Main()), Qt::Key_I); }});
    QString reopened;
    m_script.Add({"sheet opened again", [] { return Shown(Sheet()); },
                  [this, &reopened] {
                      reopened = QStringLiteral("%1 %2").arg(Table("twg_categories")->currentRow()).arg(SheetRequests());
                  }});

    const QString failure = m_script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(refreshed, QStringLiteral("5 ") + QLocale().toString(kBalance2747));
    // A new sheet starts on the general data; each key and click asked once.
    QCOMPARE(reopened, QStringLiteral("0 3"));
    QCOMPARE(level, QStringLiteral("12"));
    // The sheet's own message tells the balance, as the statistics do.
    QCOMPARE(balance, QLocale().toString(kBalance2747));
    // Vocation 3 in the sample texts, whichever language the client reads.
    QVERIFY2(QStringList({QStringLiteral("Mago"), QStringLiteral("Mage"), QStringLiteral("Mag")}).contains(vocation),
             qPrintable(vocation));
    for (int category = 0; category < 6; ++category)
        QVERIFY2(missing.value(category).isEmpty(),
                 qPrintable(QStringLiteral("category %1 lacks the texts %2")
                                .arg(category)
                                .arg(missing.value(category).join(QLatin1Char(' ')))));
}

QTEST_MAIN(tst_CharacterSheet)
#include "tst_charactersheet.moc"
