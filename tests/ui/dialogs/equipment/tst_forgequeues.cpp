// The forge's production queues as a player meets them: the station's
// catalogue and queue records written by hand, a distinct value in every
// field, through the real parser into the real window; the queues chosen in
// the combos' open lists; adding, finishing and collecting jobs on the wire;
// the server clock carried on by the main window's frames on an injected
// clock.
#include "ComboPick.h"
#include "NpcFixture.h"
#include "WindowClick.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "net/GameConnection.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QComboBox>
#include <QCursor>
#include <QHelpEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr quint8 kStation = 7;
constexpr quint8 kSmithing = 6;
constexpr quint32 kShields = 21;
constexpr quint32 kSwords = 22;

// A recipe: the product (one item, no attributes), the recipe id, category
// 12, 80 experience, the forge skill at level 1, 4 time units, no gold,
// 75 %, at most 9, one potion a piece.
Wire &Recipe(Wire &w, quint32 product, quint32 id)
{
    w.U16(product).U8(0).U32(id).U16(12).U32(80).U8(kSmithing).U8(1).U8(4).U32(0).U32(0x42960000).U32(9);
    return w.U8(1).U32(SampleData::HealthPotion).U32(1);
}

// A job: id, state, recipe, amount, waiting since; timed (extras 31 and 32
// around the duration) when it has a duration.
Wire &Job(Wire &w, quint64 id, quint8 state, quint32 recipe, quint8 amount, quint64 since, quint64 duration = 0)
{
    w.U64(id).U8(state).U32(recipe).U8(amount).U64(since);
    if (duration == 0)
        return w.U8(0);
    return w.U8(1).U32(31).U64(duration).U32(32);
}

// The station's counts in a queue record: 38 potions.
Wire &Counts(Wire &w) { return w.U8(1).U16(1).U32(SampleData::HealthPotion).U32(38); }

// 0xd0 of station 7: title, no filters, owned counts (40 potions) and time
// factors 1 and 2 follow; 2 queues of 3 jobs, the further values 41 and 42;
// queue 1 started at 50000 with a running shield job of 6500 ms and a
// waiting sword job since 50500, queue 2 listed empty; server time 52000.
QByteArray Catalogue()
{
    Wire w;
    w.U8(0xd0).U32(2249).U8(0).U8(0).U8(0xc0).U16(1).U32(12).U16(2);
    Recipe(w, SampleData::Shield, kShields);
    Recipe(w, SampleData::Sword, kSwords);
    w.U16(1).U32(SampleData::HealthPotion).U32(40);
    w.U8(kStation).U8(2).U16(3).U32(41).U32(42);
    w.U16(2).U8(0).U64(50000).U16(2);
    Job(w, 101, 1, kShields, 2, 49000, 6500);
    Job(w, 102, 0, kSwords, 3, 50500);
    w.U8(1).U64(0).U16(0);
    return w.U64(52000).U32(1).U32(2);
}

} // namespace

class tst_ForgeQueues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aQueuedOrderFromAddingToCollecting();
    void theServerClockRunsOnTheFrames();
    void spaceAfterQueueingCollectsNothing();
    void theRestingTooltipFollowsTheJobUnderIt();

private:
    dlg_forja *Forge() const { return m_f->windows->forjaWindow; }
    template <typename T = QWidget> T *Child(const char *name) const
    {
        return Forge() ? Forge()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QStringList JobLines() const;
    void Deliver(const QByteArray &bytes) { QVERIFY(WorldWire::Deliver(m_connection, {bytes})); }
    // Opens the combo's list with a click and takes the entry of the datum
    // with the list's keys.
    void Pick(const char *combo, int datum);

    std::unique_ptr<NpcFixture> m_f;
    GameConnection m_connection;
};

void tst_ForgeQueues::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    m_f->state->skillValue[kSmithing] = 5;
}

void tst_ForgeQueues::cleanupTestCase() { m_f.reset(); }

void tst_ForgeQueues::init()
{
    m_f->windows->ShowForja(false, true, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f->requests->Take();
}

QStringList tst_ForgeQueues::JobLines() const
{
    QStringList lines;
    auto *t = Child<QTableWidget>("twg_line_jobs");
    for (int r = 0; r < t->rowCount(); ++r) {
        const auto *row = qobject_cast<ForgeJobWidget *>(t->cellWidget(r, 0));
        lines << QStringLiteral("%1 %2").arg(row->job.id).arg(row->StatusText());
    }
    return lines;
}

void tst_ForgeQueues::Pick(const char *name, int datum)
{
    PickFromOpenList(Child<QComboBox>(name), datum);
}

void tst_ForgeQueues::aQueuedOrderFromAddingToCollecting()
{
    Deliver(Catalogue());
    QVERIFY(Forge());
    auto *add = Child<QPushButton>("pb_add_job");
    auto *collect = Child<QPushButton>("pb_collect");
    QCOMPARE(Child<StrokeLabel>("lbl_production_desc_2")->text(), QStringLiteral("2 queue - 3 jobs"));
    // The shields, chosen first, into queue 1, which holds two of three.
    QVERIFY(add->isEnabled());
    QVERIFY(!collect->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("860101150000008d00000001000000")});

    // 0x9b: the order waits third in queue 1, which is full now.
    Wire full;
    Counts(full.U8(0x9b).U8(kStation).U64(53000)).U16(2).U8(0).U64(50000).U16(3);
    Job(full, 101, 1, kShields, 2, 49000, 6500);
    Job(full, 102, 0, kSwords, 3, 50500);
    Job(full, 103, 0, kShields, 1, 53000);
    full.U8(1).U64(0).U16(0);
    Deliver(full);
    QCOMPARE(JobLines(), (QStringList{"101 Forging - 00:04", "102 Waiting - 00:02", "103 Waiting - 00:00"}));
    QVERIFY(!add->isEnabled());
    QCOMPARE(Child<StrokeLabel>("lbl_amount")->text(), QStringLiteral("1/9"));
    // Queue 2 takes it; the request names queue 2.
    Pick("cbx_fila_selector", 2);
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("860102150000008d00000001000000")});

    // The first job is done and the second runs: collecting is offered.
    Wire done;
    Counts(done.U8(0x9b).U8(kStation).U64(57000)).U16(2).U8(0).U64(56500).U16(3);
    Job(done, 101, 2, kShields, 2, 49000, 6500);
    Job(done, 102, 1, kSwords, 3, 50500, 8000);
    Job(done, 103, 0, kShields, 1, 53000);
    done.U8(1).U64(0).U16(1);
    Job(done, 104, 0, kShields, 1, 56000);
    Deliver(done);
    QCOMPARE(JobLines(), (QStringList{"101 Ready to collect", "102 Forging - 00:08", "103 Waiting - 00:04"}));
    QVERIFY(collect->isEnabled());
    QTest::mouseClick(collect, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8707")});
    QVERIFY(!collect->isEnabled());
    // Until the station goes idle, no record offers it again.
    Deliver(done);
    QVERIFY(!collect->isEnabled());
    QTest::mouseClick(collect, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList());

    // 0x9a (not active): collected, the done job is gone.
    Wire idle;
    Counts(idle.U8(0x9a).U8(0).U8(kStation).U64(58000)).U16(2).U8(0).U64(56500).U16(2);
    Job(idle, 102, 1, kSwords, 3, 50500, 8000);
    Job(idle, 103, 0, kShields, 1, 53000);
    idle.U8(1).U64(0).U16(1);
    Job(idle, 104, 0, kShields, 1, 56000);
    Deliver(idle);
    QCOMPARE(JobLines(), (QStringList{"102 Forging - 00:07", "103 Waiting - 00:05"}));
    QVERIFY(!collect->isEnabled());

    // 0x99 of another station changes nothing; this station's, active with
    // queue 2, shows queue 2.
    auto *shown = Child<QComboBox>("cbx_fila_producao");
    Wire other;
    other.U8(0x99).U8(1).U8(kStation + 1).U8(2).U64(59000).U8(0).U16(0);
    Deliver(other);
    QCOMPARE(shown->currentData().toInt(), 1);
    QCOMPARE(JobLines().size(), 2);
    Wire state;
    Counts(state.U8(0x99).U8(1).U8(kStation).U8(2).U64(59000)).U16(1).U8(1).U64(0).U16(1);
    Job(state, 104, 0, kShields, 1, 56000);
    Deliver(state);
    QCOMPARE(shown->currentData().toInt(), 2);
    QCOMPARE(JobLines(), QStringList{"104 Waiting - 00:03"});
    QCOMPARE(m_f->requests->Take(), QStringList());
}

void tst_ForgeQueues::theServerClockRunsOnTheFrames()
{
    ScopedManualClock clock;
    Deliver(Catalogue());
    QVERIFY(Forge());
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    QVERIFY(QTest::qWaitForWindowExposed(Forge()));
    // 52000: 2000 of 6500 ms run; the sword waited 1500 ms.
    QCOMPARE(JobLines(), (QStringList{"101 Forging - 00:05", "102 Waiting - 00:01"}));
    clock.AdvanceMs(1500);
    m_f->window->UpdateFrame(1500000);
    QCOMPARE(JobLines(), (QStringList{"101 Forging - 00:03", "102 Waiting - 00:03"}));
    // A record of another station sets neither the rows nor the clock.
    Wire other;
    other.U8(0x9b).U8(kStation + 1).U64(90000).U8(0).U16(0);
    Deliver(other);
    clock.AdvanceMs(3000);
    m_f->window->UpdateFrame(3000000);
    QCOMPARE(JobLines(), (QStringList{"101 Finishing - 00:00", "102 Waiting - 00:06"}));
    // Shown queue 2 is empty; queue 1 comes back on the running clock.
    Pick("cbx_fila_producao", 2);
    QVERIFY(JobLines().isEmpty());
    Pick("cbx_fila_producao", 1);
    QCOMPARE(JobLines(), (QStringList{"101 Finishing - 00:00", "102 Waiting - 00:06"}));
    m_f->window->hide();
}

// A click on "add to queue" leaves the keyboard on no button: it went on to
// the collect button, and Space, the framework's key for a focused button,
// collected what the player had not chosen to.
void tst_ForgeQueues::spaceAfterQueueingCollectsNothing()
{
    // Station 7 as in the catalogue, its queue 1 holding one finished job.
    Wire w;
    w.U8(0xd0).U32(2249).U8(0).U8(0).U8(0xc0).U16(1).U32(12).U16(1);
    Recipe(w, SampleData::Shield, kShields);
    w.U16(1).U32(SampleData::HealthPotion).U32(40);
    w.U8(kStation).U8(2).U16(3).U32(41).U32(42);
    w.U16(1).U8(0).U64(0).U16(1);
    Job(w, 101, 2, kShields, 2, 49000, 6500);
    Deliver(w.U64(52000).U32(1).U32(2));
    QVERIFY(QTest::qWaitForWindowActive(Forge()));
    auto *collect = Child<QPushButton>("pb_collect");
    QVERIFY(collect->isEnabled());
    m_f->requests->Take();
    // Clicked as the system gives it: through the window.
    QVERIFY(ClickThroughWindow(Child<QPushButton>("pb_add_job")));
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("860101150000008d00000001000000")});
    QWidget *keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard ? keyboard : Forge(), Qt::Key_Space);
    QCOMPARE(m_f->requests->Take(), QStringList());
    QVERIFY(collect->isEnabled());
    QVERIFY(ClickThroughWindow(collect));
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8707")});
}

// The item tooltip of a job row under a resting pointer, when a record
// refills the list: it tells of the job now lying there, not of the one
// that lay there before.
void tst_ForgeQueues::theRestingTooltipFollowsTheJobUnderIt()
{
    MainWindow &w = *m_f->window;
    // As the client runs: the game's windows made, the main window seeing
    // every object's events.
    if (!m_f->windows->tooltipWindow)
        m_f->windows->CreateGameWindows();
    qApp->installEventFilter(&w);
    const auto filtered = qScopeGuard([&w] { qApp->removeEventFilter(&w); });
    // Station 7: queue 1 holds a shield order, queue 2 a sword order.
    const auto queues = [](Wire &m) -> Wire & {
        m.U16(2).U8(0).U64(0).U16(1);
        Job(m, 101, 0, kShields, 2, 49000);
        m.U8(1).U64(0).U16(1);
        return Job(m, 102, 0, kSwords, 4, 49500);
    };
    Wire c;
    c.U8(0xd0).U32(2249).U8(0).U8(0).U8(0xc0).U16(1).U32(12).U16(2);
    Recipe(c, SampleData::Shield, kShields);
    Recipe(c, SampleData::Sword, kSwords);
    c.U16(1).U32(SampleData::HealthPotion).U32(40);
    queues(c.U8(kStation).U8(2).U16(3).U32(41).U32(42)).U64(52000).U32(1).U32(2);
    Deliver(c);
    QVERIFY(QTest::qWaitForWindowExposed(Forge()));
    auto *jobs = Child<QTableWidget>("twg_line_jobs");
    QWidget *row = jobs->cellWidget(0, 0);
    const QPoint at(40, 10);
    // The pointer rests on the first row, where the system shows the tooltip.
    QCursor::setPos(row->mapToGlobal(at));
    QHelpEvent rest(QEvent::ToolTip, at, row->mapToGlobal(at));
    QCoreApplication::sendEvent(row, &rest);
    w.UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(SampleData::Shield));

    // A record of the same jobs leaves the shield there.
    Wire same;
    queues(same.U8(0x9b).U8(kStation).U64(53000).U8(0));
    Deliver(same);
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(SampleData::Shield));
    // 0x99 shows queue 2: the sword order lies under the pointer now.
    Wire shown;
    queues(shown.U8(0x99).U8(1).U8(kStation).U8(2).U64(54000).U8(0));
    Deliver(shown);
    QCOMPARE(JobLines(), QStringList{"102 Waiting - 00:04"});
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(SampleData::Sword));
    // An empty queue shown: no job lies there, and the tooltip goes.
    Wire empty;
    empty.U8(0x99).U8(1).U8(kStation).U8(1).U64(55000).U8(0).U16(0);
    Deliver(empty);
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());
}

QTEST_MAIN(tst_ForgeQueues)
#include "tst_forgequeues.moc"
