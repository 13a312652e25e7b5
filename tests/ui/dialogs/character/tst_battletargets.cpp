#include "MainWindowFixture.h"
#include "TargetCalls.h"
#include "core/GameState.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"

#include <QtTest>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// How the game state's target changes reach the battle list of a main
// window. What they tell the server is tested in tests/net
// (tst_targetrequests).
class TstBattleTargets : public QObject
{
    Q_OBJECT

private slots:
    void targetChangesRepaintTheBattleList_data();
    void targetChangesRepaintTheBattleList();
};

void TstBattleTargets::targetChangesRepaintTheBattleList_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("repainted");
    // Before each call: attack, follow and highlighted creature 10.
    QTest::newRow("attack") << "attack 11" << true;
    QTest::newRow("attacking the target again") << "attack 10" << true;
    QTest::newRow("follow") << "follow 11" << true;
    QTest::newRow("highlight another") << "highlight 11" << true;
    QTest::newRow("highlight the same: nothing to repaint") << "highlight 10" << false;
}

void TstBattleTargets::targetChangesRepaintTheBattleList()
{
    QFETCH(QString, call);
    QFETCH(bool, repainted);
    MainWindowFixture f;
    GameState &state = *f.state;
    state.SetAttackTarget(10, true, false);
    state.SetFollowTarget(10, true, false);
    state.SetHighlightedCreature(10);
    dlg_battle_ogl &battle = *f.windows->battleWindow;
    battle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&battle));
    QCoreApplication::processEvents();
    PaintCounter counter;
    battle.Painter()->installEventFilter(&counter);

    // The queued refresh, then the paint it asks for.
    ApplyTargetCall(state, call, false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(counter.paints > 0, repainted);
    QVERIFY(!battle.IsRebuildPending());  // the same creatures, only marked anew
}

QTEST_MAIN(TstBattleTargets)
#include "tst_battletargets.moc"
