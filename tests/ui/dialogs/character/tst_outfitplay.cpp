// The outfit window played through a shown main window against the local
// test server, under an X display, with the main window's filter seeing
// every event as in the game: the store button asks for the outfits, each of
// the six colours is picked in the palette picker with the mouse or the
// keys, the keys come back to the outfit window when the picker closes, and
// the set-look request carries the chosen outfit and every colour as picked.
#include "CharacterScene.h"
#include "LoopbackScene.h"
#include "NpcFixture.h"
#include "SampleWorld.h"

#include "FieldWriter.h"
#include "core/PlayerSession.h"
#include "fixtures/SampleDataSet.h"
#include "world/Creature.h"

#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/widgets/Dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

class tst_OutfitPlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void closedPickerLeavesTheKeysToTheOutfitWindow_data();
    void closedPickerLeavesTheKeysToTheOutfitWindow();
    void confirmSendsTheOutfitAndEveryPickedColour();
    void listArrivingAgainReplacesTheOpenList();
    void sexAndVocationPickedByMouseChangeOnlyThePreview();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    dlg_outfit *Outfits() const { return m_f->windows->outfitWindow; }
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    // Opens the outfit window as the player does: the store button, which
    // this server answers with the outfit list.
    bool OpenWithTheStoreButton();
    // The picker of the outfit window, opened by a click on the swatch of
    // slot (1..6); null when it did not come up with the keys.
    Dialog *OpenPicker(int slot);
    static bool WaitActive(QWidget *window)
    {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    // Where the system sends a key: the focus widget, else the active window.
    static QWidget *Keyboard()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }

    // Picks an entry of a combo box of the outfit window as a player does:
    // the box opened with the mouse, the entry reached in its list with the
    // arrow keys and taken with Return (a click in the list just after it
    // opened is not taken by the box).
    bool PickInBox(const char *box, int index)
    {
        auto *combo = Child<QComboBox>(Outfits(), box);
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }))
            return false;
        for (int at = combo->currentIndex(); at != index; at += at < index ? 1 : -1)
            QTest::keyClick(view, at < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        return QTest::qWaitFor([view] { return !view->isVisible(); }) && combo->currentIndex() == index;
    }

    std::unique_ptr<NpcFixture> m_f;
    LoopbackScene m_scene;
};

void tst_OutfitPlay::initTestCase()
{
    m_f = std::make_unique<NpcFixture>(false);
    QVERIFY(m_f->loaded);
    TestServer::Script script = LoopbackScene::SampleScript();
    script.characterScene = SampleWorld::Character();
    script.characterScene.outfitsForStoreRequest = true;
    QVERIFY(m_scene.Enter(script));
    m_f->window->EnableGameInput();
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    qApp->installEventFilter(m_f->window.get());
}

void tst_OutfitPlay::cleanupTestCase()
{
    qApp->removeEventFilter(m_f->window.get());
    m_scene.Leave();
    m_f.reset();
}

void tst_OutfitPlay::init()
{
    m_f->windows->ShowOutfit(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_scene.Requests();
}

bool tst_OutfitPlay::OpenWithTheStoreButton()
{
    auto *store = m_f->window->findChild<QPushButton *>(QStringLiteral("pb_store"));
    if (!store)
        return false;
    QTest::mouseClick(store, Qt::LeftButton);
    if (!Pump([this] { return Outfits() && Outfits()->isVisible() && Outfits()->Outfits().size() == 3; }))
        return false;
    m_scene.Requests();
    return WaitActive(Outfits());
}

Dialog *tst_OutfitPlay::OpenPicker(int slot)
{
    const QByteArray name = "pb_color" + QByteArray::number(slot);
    QTest::mouseClick(Child<QPushButton>(Outfits(), name.constData()), Qt::LeftButton);
    Dialog *picker = Outfits()->findChild<Dialog *>();
    if (!picker || !picker->isVisible() || !WaitActive(picker))
        return nullptr;
    return picker;
}

void tst_OutfitPlay::closedPickerLeavesTheKeysToTheOutfitWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return confirms the colour") << "Return";
    QTest::newRow("Confirm clicked") << "Confirm";
    QTest::newRow("the cross clicked") << "cross";
    QTest::newRow("Escape") << "Escape";
}

// With no window manager to pick one, the window the keys went to when the
// picker closed was the main window (or none): Escape pressed next no
// longer closed the outfit window, and the arrows no longer moved in its
// list, until a click.
void tst_OutfitPlay::closedPickerLeavesTheKeysToTheOutfitWindow()
{
    QFETCH(QString, how);
    QVERIFY(OpenWithTheStoreButton());
    const QPointer<dlg_outfit> window = Outfits();
    Dialog *picker = OpenPicker(2);
    QVERIFY(picker);
    QTest::keyClick(Keyboard(), Qt::Key_Right);
    QCOMPARE(Outfits()->Colours()[1], uint16_t(1));
    if (how == QLatin1String("Return"))
        QTest::keyClick(Keyboard(), Qt::Key_Return);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(Keyboard(), Qt::Key_Escape);
    else
        QTest::mouseClick(Child<QPushButton>(picker, how == QLatin1String("cross") ? "pb_close" : "pb_confirm"),
                          Qt::LeftButton);
    QVERIFY(!picker->isVisible());
    QVERIFY(WaitActive(window));

    // The next Escape is the outfit window's: it closes without a request.
    QTest::keyClick(Keyboard(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(m_scene.Requests(), QStringList());
}

// Each slot's colour picked its own way (a click on the swatch in the grid,
// the arrow keys, Return or Confirm), the figure turned and the outfit chosen
// again in the list with the mouse: the server receives that outfit's id and
// the six colours in slot order, each as the player left it.
void tst_OutfitPlay::confirmSendsTheOutfitAndEveryPickedColour()
{
    QVERIFY(OpenWithTheStoreButton());
    // Every slot gets a colour of its own, reached from its cell.
    const int colours[6] = {37, 112, 205, 9, 250, 142};
    for (int slot = 1; slot <= 6; ++slot) {
        Dialog *picker = OpenPicker(slot);
        QVERIFY2(picker, qPrintable(QString::number(slot)));
        QTableWidget *grid = picker->findChild<QTableWidget *>();
        const int colour = colours[slot - 1];
        // Odd slots: a click on the swatch the player sees in the cell, then
        // Confirm. Even slots: a click one cell above, then Down and Return.
        const int start = slot % 2 ? colour : colour - 1;
        const QPoint centre = grid->visualRect(grid->model()->index((start - 1) % 10, (start - 1) / 10)).center();
        QWidget *swatch = grid->viewport()->childAt(centre);
        QVERIFY(swatch);
        QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->mapFrom(grid->viewport(), centre));
        if (slot % 2) {
            QTest::mouseClick(Child<QPushButton>(picker, "pb_confirm"), Qt::LeftButton);
        } else {
            QTest::keyClick(Keyboard(), Qt::Key_Down);
            QTest::keyClick(Keyboard(), Qt::Key_Return);
        }
        QVERIFY(!picker->isVisible());
        QCOMPARE(int(Outfits()->Colours()[size_t(slot - 1)]), colour);
        QVERIFY(WaitActive(Outfits()));
    }
    // Under the knight's vocation: the merchant (id 2), not usable, and the
    // traveller (id 1) the player wears.
    auto *list = Child<QTableWidget>(Outfits(), "twg_outfits");
    QCOMPARE(Outfits()->SelectedOutfit(), 1u);
    QVERIFY(Child<QPushButton>(Outfits(), "pb_confirm")->isVisible());
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_left"), Qt::LeftButton);
    QCOMPARE(int(Outfits()->Preview()->GetDirection()), 4);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(Outfits()->SelectedOutfit(), 2u);
    QVERIFY(!Child<QPushButton>(Outfits(), "pb_confirm")->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(Outfits()->SelectedOutfit(), 1u);

    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_confirm"), Qt::LeftButton);
    QCOMPARE(m_scene.Requests(), QStringList{QStringLiteral("a301000000") + QStringLiteral("2570cd09fa8e")});
    QVERIFY(!Outfits());
}

// A second outfit list, written by hand, reaches the open window: the list
// the player sees is the new one, the row of the look the player wears is
// current under the knight's vocation, and Confirm sends that row's id.
void tst_OutfitPlay::listArrivingAgainReplacesTheOpenList()
{
    QVERIFY(OpenWithTheStoreButton());
    auto *list = Child<QTableWidget>(Outfits(), "twg_outfits");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(Outfits()->SelectedOutfit(), 2u);

    using namespace SampleData;
    FieldWriter w;
    w.U8(0xec).U32(0xa1b2c3d4).U32(3);
    // The worn look for knights, usable; the other look for archers; the
    // worn look as the female look of an outfit of no vocation.
    w.U32(0x0a0b0c0d).U32(0x00f1e2d3).U32(Outfit).U32(MerchantLook).U8(1).U8(1);
    w.U32(0x00000007).U32(0x00c4b5a6).U32(MerchantLook).U32(MerchantLook).U8(5).U8(1);
    w.U32(0x00000005).U32(0x00978877).U32(MerchantLook).U32(Outfit).U8(0).U8(1);
    m_scene.server.SendToWorld(TestServer::Frame(w.bytes));
    QVERIFY(Pump([this] { return Outfits() && Outfits()->Outfits().contains(0x0a0b0c0d); }));
    QCOMPARE(Outfits()->Outfits().size(), 3);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(Outfits()->SelectedOutfit(), 0x0a0b0c0du);
    QCOMPARE(int(Outfits()->Preview()->GetOutfitId()), int(Outfit));
    QVERIFY(Child<QPushButton>(Outfits(), "pb_confirm")->isVisible());

    const std::array<std::uint8_t, 6> worn = PlayerSession::Instance().GetLocalPlayer()->GetColours();
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_confirm"), Qt::LeftButton);
    const QByteArray colours(reinterpret_cast<const char *>(worn.data()), 6);
    QCOMPARE(m_scene.Requests(), QStringList{QStringLiteral("a30d0c0b0a") + QString::fromLatin1(colours.toHex())});
    QVERIFY(!Outfits());
}

// The outfit of another vocation chosen under all vocations, then the other
// sex: the preview wears that sex's look, Confirm stays hidden for a knight,
// and the player's own outfit chosen again is sent with its id alone.
void tst_OutfitPlay::sexAndVocationPickedByMouseChangeOnlyThePreview()
{
    using namespace SampleData;
    QVERIFY(OpenWithTheStoreButton());
    auto *list = Child<QTableWidget>(Outfits(), "twg_outfits");
    QVERIFY(PickInBox("cbx_vocation", 0));
    QCOMPARE(list->rowCount(), 3);
    const auto rowOf = [list](std::uint32_t id) {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0)->data(Qt::UserRole + 1).toUInt() == id)
                return row;
        return -1;
    };
    const auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    };
    QVERIFY(rowOf(3) >= 0);
    click(rowOf(3));
    QCOMPARE(Outfits()->SelectedOutfit(), 3u);
    QPushButton *confirm = Child<QPushButton>(Outfits(), "pb_confirm");
    QVERIFY(!confirm->isVisible());
    const int sex = PlayerSession::Instance().GetLocalPlayer()->GetSex();
    QCOMPARE(int(Outfits()->Preview()->GetOutfitId()), int(sex == 1 ? MerchantLook : Outfit));
    QVERIFY(PickInBox("cbx_gender", sex == 1 ? 1 : 0));
    QCOMPARE(int(Outfits()->Preview()->GetOutfitId()), int(sex == 1 ? Outfit : MerchantLook));
    QVERIFY(!confirm->isVisible());

    click(rowOf(1));
    QCOMPARE(Outfits()->SelectedOutfit(), 1u);
    QVERIFY(confirm->isVisible());
    const std::array<std::uint8_t, 6> worn = PlayerSession::Instance().GetLocalPlayer()->GetColours();
    QTest::mouseClick(confirm, Qt::LeftButton);
    const QByteArray colours(reinterpret_cast<const char *>(worn.data()), 6);
    QCOMPARE(m_scene.Requests(), QStringList{QStringLiteral("a301000000") + QString::fromLatin1(colours.toHex())});
}

QTEST_MAIN(tst_OutfitPlay)
#include "tst_outfitplay.moc"
