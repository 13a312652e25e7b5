// The minimap and the big map played against the local test server: a
// click on either walks the player there (the walk request the server
// receives), and a mark the server places shows on both. On the minimap:
// the chat's goto pick, the view keys and the marks of each area.
#include "ServedMainWindowTest.h"
#include "FieldWriter.h"

#include "data/ImageArchive.h"
#include "fixtures/SampleDataSet.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/minimap/gameMarkPlayer.h"
#include "ui/dialogs/minimap/gameViewBigmap.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "world/GameMap.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstMapWindowsPlay : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void minimapClickWalksThere();
    void bigMapClickWalksThere();
    void serverMarkShowsOnBothAndTheBigMapRemovesIt();
    void bothMapsFollowThePlayerUpstairs();
    void gotoMapTypedInTheChatIsAnsweredByTheMinimap();
    void minimapKeysZoomChangeFloorsAndCentre();
    void anotherAreaShowsItsOwnMarks();

private:
    dlg_minimap *ShowMinimap();
    dlg_big_minimap *OpenBigMapFromMinimap();
    QPoint ViewPointOf(dlg_big_minimap *w, const Position &cell) const;

    QTemporaryDir m_data;
};

void TstMapWindowsPlay::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    // The sample pictures, for the mark icons.
    const QString gamedata = m_data.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleData::Write(gamedata));
    ImageArchive::Instance().SetFolder(gamedata);
    QVERIFY(ImageArchive::Instance().Open());
    QVERIFY(EnterWorld());
}

void TstMapWindowsPlay::cleanupTestCase() { LeaveWorld(); }

void TstMapWindowsPlay::init()
{
    QVERIFY(DescribeAfresh());
    QCOMPARE(m_player->GetPosition(), kCentre);
    MinimapManager::Instance().SetZoom(1);
    MinimapManager::Instance().SetStyle(0);
    Requests();
}

void TstMapWindowsPlay::cleanup()
{
    WindowManager &windows = *m_main->windows;
    if (windows.bigMinimapWindow)
        windows.ShowBigMinimap(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession::Instance().walking = 0;
}

dlg_minimap *TstMapWindowsPlay::ShowMinimap()
{
    WindowManager &windows = *m_main->windows;
    // Made with the game view in the client.
    if (!windows.minimapWindow)
        windows.CreateMinimapWindow();
    windows.ShowMinimap(true);
    dlg_minimap *minimap = windows.minimapWindow;
    if (minimap)
        (void)QTest::qWaitForWindowExposed(minimap);
    return minimap;
}

dlg_big_minimap *TstMapWindowsPlay::OpenBigMapFromMinimap()
{
    dlg_minimap *minimap = ShowMinimap();
    if (!minimap)
        return nullptr;
    QTest::mouseClick(minimap->findChild<QPushButton *>(QStringLiteral("pb_bigmap")), Qt::LeftButton);
    dlg_big_minimap *w = m_main->windows->bigMinimapWindow;
    if (w) {
        (void)QTest::qWaitForWindowExposed(w);
        QCoreApplication::processEvents();
    }
    return w;
}

QPoint TstMapWindowsPlay::ViewPointOf(dlg_big_minimap *w, const Position &cell) const
{
    const int ppt = BigmapPixelsPerTile(w->GetZoomLevel());
    return w->View()->mapFromScene(QPointF((cell.x + 1) * ppt + ppt / 2.0, (cell.y + 1) * ppt + ppt / 2.0));
}

// Two cells south of the player on the disc: the server is asked for two
// steps south.
void TstMapWindowsPlay::minimapClickWalksThere()
{
    dlg_minimap *minimap = ShowMinimap();
    QVERIFY(minimap);
    QCOMPARE(MinimapManager::Instance().GetViewPosition(), kCentre);
    QTest::mouseClick(minimap->GetMinimapLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(97, 104));
    QCOMPARE(Requests(), QStringList{QStringLiteral("20020303")});
}

void TstMapWindowsPlay::bigMapClickWalksThere()
{
    dlg_big_minimap *w = OpenBigMapFromMinimap();
    QVERIFY(w);
    QCOMPARE(w->GetFloor(), int(kCentre.z));
    const Position target(kCentre.x, uint16_t(kCentre.y + 2), kCentre.z);
    QTest::mouseClick(w->View()->viewport(), Qt::LeftButton, Qt::NoModifier, ViewPointOf(w, target));
    QCOMPARE(Requests(), QStringList{QStringLiteral("20020303")});
}

void TstMapWindowsPlay::serverMarkShowsOnBothAndTheBigMapRemovesIt()
{
    dlg_big_minimap *w = OpenBigMapFromMinimap();
    QVERIFY(w);
    dlg_minimap *minimap = m_main->windows->minimapWindow;
    m_main->state->settings.showMinimapMarks = true;
    const Position cell(uint16_t(kCentre.x - 3), uint16_t(kCentre.y + 1), kCentre.z);
    FieldWriter mark;
    mark.U8(0x34).U16(0x0a21).Pos(cell).U8(9).Str("Well");
    m_scene.server.SendToWorld(TestServer::Frame(mark.bytes));
    const std::shared_ptr<Minimap> area = MinimapManager::Instance().GetMinimap(-1);
    MinimapMarkEntry stored;
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return area->GetMark(cell, stored); }));
    QCOMPARE(int(stored.id), 0x0a21);
    QCOMPARE(int(stored.type), 9);
    QCOMPARE(stored.description, QStringLiteral("Well"));
    QTRY_VERIFY(w->MarkItems().count(cell));
    minimap->GetMinimapLabel()->repaint();
    QTRY_COMPARE(minimap->GetMinimapLabel()->GetMarkHits().size(), size_t(1));
    QCOMPARE(minimap->GetMinimapLabel()->GetMarkHits().front().description, QStringLiteral("Well"));

    // The big map's menu on the mark removes it from both.
    QTest::mousePress(w->View()->viewport(), Qt::RightButton, Qt::NoModifier, ViewPointOf(w, cell));
    dlg_menu_context *menu = m_main->windows->contextMenu;
    QCOMPARE(menu->GetOptions(),
             (QList<CONTEXT_MENU_OPTION>{dlg_big_minimap::kRemoveMark, dlg_big_minimap::kEditMark}));
    QListWidget *list = menu->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    QVERIFY(!area->GetMark(cell, stored));
    QVERIFY(!w->MarkItems().count(cell));
    minimap->GetMinimapLabel()->repaint();
    QTRY_VERIFY(minimap->GetMinimapLabel()->GetMarkHits().empty());
    // Nothing is asked of the server for the player's own map.
    QCOMPARE(Requests(), QStringList());
}

// Centred, the big map goes with the player to the floor above, as the
// minimap does, and back there after the player looked at another floor.
void TstMapWindowsPlay::bothMapsFollowThePlayerUpstairs()
{
    dlg_big_minimap *w = OpenBigMapFromMinimap();
    QVERIFY(w);
    auto *centred = w->findChild<QCheckBox *>(QStringLiteral("cbx_centralized"));
    if (!centred->isChecked())
        QTest::mouseClick(centred, Qt::LeftButton, Qt::NoModifier, QPoint(4, centred->height() / 2));
    QVERIFY(centred->isChecked());
    const auto arrive = [&](const Position &at) {
        m_scene.server.SendToWorld(TestServer::Frame(
            WorldScene::MapDescription(3, at, SceneTypes(), m_player->GetId(), kMonster, true)));
        return PumpUntil(GameConnection::Instance(), [&] { return m_player->GetPosition() == at; });
    };
    const auto playerCentred = [&] {
        const QPointF shown = w->View()->mapToScene(w->View()->viewport()->rect().center());
        const QPointF player = w->PlayerItem()->pos();
        return std::abs(shown.x() - player.x()) <= 2 * 16 && std::abs(shown.y() - player.y()) <= 2 * 16;
    };
    const Position upstairs(uint16_t(kCentre.x + 1), kCentre.y, uint8_t(kCentre.z - 1));
    QVERIFY(arrive(upstairs));
    QTRY_COMPARE(w->GetFloor(), int(upstairs.z));
    QVERIFY(w->PlayerItem() && w->PlayerItem()->scene());
    QVERIFY(playerCentred());
    QCOMPARE(MinimapManager::Instance().GetViewPosition(), upstairs);

    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("pb_floor_down")), Qt::LeftButton);
    QCOMPARE(w->GetFloor(), int(kCentre.z));
    const Position next(uint16_t(upstairs.x + 1), upstairs.y, upstairs.z);
    QVERIFY(arrive(next));
    QTRY_COMPARE(w->GetFloor(), int(next.z));
    QVERIFY(playerCentred());
    QCOMPARE(MinimapManager::Instance().GetViewPosition(), next);
}

// The chat's "goto map" waits for a cell; the press and release on the
// minimap answer it with one say request naming the player and the cell,
// and the next click there walks again.
void TstMapWindowsPlay::gotoMapTypedInTheChatIsAnsweredByTheMinimap()
{
    dlg_minimap *minimap = ShowMinimap();
    QVERIFY(minimap);
    dlg_chat *chat = m_main->windows->chatWindow;
    QVERIFY(chat);
    // The default channel, in which a line is typed.
    ChatModel::Instance().ResetChannels();
    chat->show();
    chat->SetInputEnabled(0);
    QTest::keyClick(m_main->window.get(), Qt::Key_Return);
    m_main->window->PollHeldKeys();
    QCOMPARE(chat->GetInputState(), 2);
    Requests();
    auto *line = chat->findChild<QLineEdit *>(QStringLiteral("le_text"));
    QVERIFY(line);
    QTest::keyClicks(line, QStringLiteral("\\cgoto map"));
    m_clock.AdvanceMs(1000);
    QTest::keyClick(line, Qt::Key_Return);
    m_main->window->PollHeldKeys();
    // Only the typing state goes out: the command is the client's own.
    const QStringList typed = Requests();
    QVERIFY2(typed.filter(QRegularExpression(QStringLiteral("^(?!50)"))).isEmpty(), qPrintable(typed.join(' ')));

    QCOMPARE(m_main->window->pendingUseMode, 3);
    QCOMPARE(m_main->state->GetCursorMode(), 2);
    QWidget *label = minimap->GetMinimapLabel();
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(99, 101));
    const QByteArray text = QStringLiteral("\\cgoto %1,%2,%3,%4")
                                .arg(m_player->GetName())
                                .arg(kCentre.x + 2)
                                .arg(kCentre.y - 1)
                                .arg(kCentre.z)
                                .toLatin1();
    FieldWriter say;
    say.U8(0x51).U8(2).Str(text.constData()).Str("");
    QCOMPARE(Requests(), QStringList{QString::fromLatin1(say.bytes.toHex())});
    QCOMPARE(m_main->state->GetCursorMode(), 1);

    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(97, 104));
    QCOMPARE(Requests(), QStringList{QStringLiteral("20020303")});
}

// Alt with End and Home zooms, with Page Up and Page Down changes floors,
// with C brings the view back to the player: each press acts once.
void TstMapWindowsPlay::minimapKeysZoomChangeFloorsAndCentre()
{
    dlg_minimap *minimap = ShowMinimap();
    QVERIFY(minimap);
    m_main->state->options.SetDefaultShortcuts();
    MinimapManager &manager = MinimapManager::Instance();
    const auto key = [&](Qt::Key k) {
        m_clock.AdvanceMs(1000);
        QTest::keyClick(m_main->window.get(), k, Qt::AltModifier);
        m_main->window->PollHeldKeys();
    };
    key(Qt::Key_End);
    QCOMPARE(manager.GetZoom(), 2.0f);
    key(Qt::Key_End);
    QCOMPARE(manager.GetZoom(), 4.0f);
    key(Qt::Key_Home);
    QCOMPARE(manager.GetZoom(), 2.0f);
    key(Qt::Key_PageUp);
    QCOMPARE(manager.GetViewPosition(), Position(kCentre.x, kCentre.y, uint8_t(kCentre.z - 1)));
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    QCOMPARE(manager.GetViewPosition(), Position(kCentre.x, kCentre.y, uint8_t(kCentre.z + 1)));
    // A drag moves the view off the player; Alt+C brings it back.
    QWidget *label = minimap->GetMinimapLabel();
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 80), QPointF(label->mapToGlobal(QPoint(60, 80))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
    QCOMPARE(manager.GetViewPosition(), Position(kCentre.x + 10, kCentre.y + 5, uint8_t(kCentre.z + 1)));
    key(Qt::Key_C);
    QCOMPARE(manager.GetViewPosition(), kCentre);
    QCOMPARE(Requests(), QStringList());
}

// A mark the server placed belongs to the area the player was in: in
// another area the minimap shows none, and back home it is there again.
void TstMapWindowsPlay::anotherAreaShowsItsOwnMarks()
{
    dlg_minimap *minimap = ShowMinimap();
    QVERIFY(minimap);
    m_main->state->settings.showMinimapMarks = true;
    MinimapLabel *label = minimap->GetMinimapLabel();
    const Position cell(uint16_t(kCentre.x + 4), uint16_t(kCentre.y - 2), kCentre.z);
    FieldWriter mark;
    mark.U8(0x34).U16(0x0b37).Pos(cell).U8(5).Str("Gate");
    m_scene.server.SendToWorld(TestServer::Frame(mark.bytes));
    const std::shared_ptr<Minimap> home = MinimapManager::Instance().GetMinimap(-1);
    MinimapMarkEntry stored;
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return home->GetMark(cell, stored); }));
    label->repaint();
    QTRY_COMPARE(label->GetMarkHits().size(), size_t(1));

    const auto arrive = [&](std::uint32_t area, const Position &at) {
        m_scene.server.SendToWorld(TestServer::Frame(
            WorldScene::MapDescription(area, at, SceneTypes(), m_player->GetId(), kMonster, true)));
        return PumpUntil(GameConnection::Instance(),
                         [&] { return m_player->GetPosition() == at && GameMap::Instance().GetAreaId() == int(area); });
    };
    const Position away(uint16_t(kCentre.x + 1), kCentre.y, kCentre.z);
    QVERIFY(arrive(4, away));
    QCOMPARE(MinimapManager::Instance().GetViewPosition(), away);
    label->repaint();
    QTRY_VERIFY(label->GetMarkHits().empty());
    QVERIFY(arrive(3, kCentre));
    label->repaint();
    QTRY_COMPARE(label->GetMarkHits().size(), size_t(1));
    QCOMPARE(label->GetMarkHits().front().description, QStringLiteral("Gate"));
    home->RemoveMarkAt(cell);
}

QTEST_MAIN(TstMapWindowsPlay)
#include "tst_mapwindowsplay.moc"
