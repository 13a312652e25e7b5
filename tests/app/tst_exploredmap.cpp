// The explored map a player takes from one stay in the world to the next,
// through the real client and its own main loop against the local test
// server. The working folder holds files written here by hand, as an older
// client and an earlier stay would have left them: a block in the two older
// formats, a block file cut short, a block of each of two areas at the same
// place and the other area's marks. The player enters, walks through the
// door cell into the other area and back, logs out and enters again. The
// minimap window shows each area's own blocks (its pictures are saved
// beside the test program), the older block comes back in the current
// format, after leaving the world the block files and marks files on disk
// hold each area's own cells and marks, byte by byte, and the next stay's
// minimap shows what the first one explored; what it explores last reaches
// the disk when the player quits.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "data/ColorPalette.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapBlockFile.h"
#include "minimap/MinimapManager.h"
#include "minimap/MinimapMarksFile.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/GameMap.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

const Position kArrival(100, 100, 7);
const Position kDoor(103, 100, 7);
constexpr int kOtherArea = 3;

// Little-endian bytes, field by field.
class Bytes
{
public:
    Bytes &U8(int v) { m_b.append(char(v)); return *this; }
    Bytes &U16(int v) { return U8(v & 0xff).U8((v >> 8) & 0xff); }
    Bytes &U32(quint32 v) { return U16(int(v & 0xffff)).U16(int(v >> 16)); }
    Bytes &Fill(int n, int v) { m_b.append(QByteArray(n, char(v))); return *this; }
    QByteArray Get() const { return m_b; }

private:
    QByteArray m_b;
};

// West of the arrival, inside the minimap's disc, off the screen: the block
// at (48, 96) in the older formats (colour 180, two items on its first
// cell), the one at (48, 80) cut short in its speeds, and the one at
// (48, 112) once in each area.
const Position kOlder(48, 96, 7);
const Position kCutShort(48, 80, 7);
const Position kBoth(48, 112, 7);
constexpr int kOlderColour = 180, kFirstAreaColour = 30, kOtherAreaColour = 200;

QByteArray OlderCells()
{
    Bytes b;
    b.U16(48).U16(96).U8(7);
    for (int i = 0; i < 256; ++i)
        b.U8(5).U8(kOlderColour).U8(110);  // flags, colour, speed
    return b.Get();
}

QByteArray OlderItems()
{
    Bytes b;
    b.U16(48).U16(96).U8(7);
    b.U8(2).U32(701).U32(702);
    for (int i = 1; i < 256; ++i)
        b.U8(0);
    return b.Get();
}

// The same block in the current format, as the client is to write it.
QByteArray OlderAsBlockFile()
{
    return Bytes()
        .U8('M').U8('M').U8('B').U8('2').U8(2).U16(48).U16(96).U8(7)
        .Fill(256, kOlderColour).Fill(256, 5).Fill(256, 110)
        .U16(1).U16(0).U16(2).U32(701).U32(702)
        .Get();
}

QByteArray BlockFile(const Position &origin, int colour)
{
    return Bytes()
        .U8('M').U8('M').U8('B').U8('2').U8(2).U16(origin.x).U16(origin.y).U8(origin.z)
        .Fill(256, colour).Fill(256, 5).Fill(256, 100)
        .U16(1).U16(5).U16(1).U32(900)
        .Get();
}

const QByteArray kOtherAreaMarks =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Marks>\n"
    "  <Mark Id=\"0\" Type=\"3\" X=\"56\" Y=\"116\" Z=\"7\" Description=\"Hidden cave\"/>\n</Marks>\n";

QString BlockPath(const Position &origin, int area)
{
    return MinimapBlockFile(area).BlockPath(MinimapBlock::IndexOf(origin), origin.z);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A cell of a block file: flags, colour, speed.
MinimapCell CellIn(const QByteArray &file, const Position &p)
{
    const int i = MinimapBlock::CellOf(p);
    if (file.size() < 780)
        return MinimapCell{0xee, 0xee, 0xee};
    return MinimapCell{quint8(file[266 + i]), quint8(file[10 + i]), quint8(file[522 + i])};
}

QRgb Palette(int i) { return ColorPalette::Instance().GetColor(i).rgb() | 0xff000000u; }

// The pixel of a map cell in a picture of the minimap at zoom 1.
QRgb PixelOf(const QImage &shot, const Position &view, int x, int y)
{
    return shot.pixel(97 + x - int(view.x), 102 + y - int(view.y)) | 0xff000000u;
}

QPushButton *Button(const QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class tst_ExploredMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachAreaKeepsItsOwnExploredMapAcrossAStay();

private:
    MainWindow *Window() const { return m_scene.client.GetMainWindow(); }
    dlg_minimap *MinimapWindow() const { return Window()->Windows().minimapWindow; }
    QImage Shot(const char *name) const
    {
        const QImage shot = MinimapWindow()->GetMinimapLabel()->grabFramebuffer();
        shot.save(ClientScript::OutputPath(QLatin1String(name)));
        return shot;
    }

    ClientScene m_scene{QStringLiteral("exploredmap_failed")};
    ClientScript &m_script = m_scene.script;
};

void tst_ExploredMap::initTestCase()
{
    TestServer::Script script = SampleWorld::Script();
    script.sceneCentre = kArrival;
    QVERIFY(m_scene.Start(script));
    const MinimapBlockFile first(1);
    const uint32_t older = MinimapBlock::IndexOf(kOlder);
    QVERIFY(WriteFile(first.LegacyCellsPath(older, 7), OlderCells()));
    QVERIFY(WriteFile(first.LegacyItemsPath(older, 7), OlderItems()));
    QVERIFY(WriteFile(BlockPath(kCutShort, 1), BlockFile(kCutShort, 60).left(600)));
    QVERIFY(WriteFile(BlockPath(kBoth, 1), BlockFile(kBoth, kFirstAreaColour)));
    QVERIFY(WriteFile(BlockPath(kBoth, kOtherArea), BlockFile(kBoth, kOtherAreaColour)));
    QVERIFY(WriteFile(MinimapMarksFile::PathFor(kOtherArea), kOtherAreaMarks));
}

void tst_ExploredMap::cleanupTestCase() { m_scene.Stop(); }

void tst_ExploredMap::eachAreaKeepsItsOwnExploredMapAcrossAStay()
{
    QImage entered, inOther, again;
    Position enteredView, otherView;
    QStringList otherMarks;
    QByteArray olderWritten, otherWest;
    unsigned roundsAtLogout = 0;

    m_script.AddLogin();
    // In the world, with the server's mark beside the arrival and the
    // minimap drawn around the player.
    m_script.Add({"entered",
                  [this] {
                      MinimapMarkEntry mark;
                      return g_inGame && SceneActions::ArrivedAt(kArrival) && SceneActions::ViewAtRest(Window()) &&
                             SceneActions::Shown(MinimapWindow()) &&
                             MinimapManager::Instance().GetMinimap(1)->GetMark(Position(101, 100, 7), mark) &&
                             m_script.StepElapsedMs() > 500;
                  },
                  [&] {
                      enteredView = MinimapManager::Instance().GetViewPosition();
                      entered = Shot("exploredmap_entered");
                  }});
    // The block read from the older files is written in the current format
    // by the save thread.
    m_script.Add({"older block written anew", [] { return QFile::exists(BlockPath(kOlder, 1)); },
                  [&] { olderWritten = ReadFile(BlockPath(kOlder, 1)); }});
    m_scene.AddStep("walked east", Qt::Key_Right, Position(101, 100, 7));
    m_scene.AddStep("walked east again", Qt::Key_Right, Position(102, 100, 7));
    m_scene.AddStep("walked onto the door", Qt::Key_Right, kDoor);
    m_script.Add({"in the other area",
                  [this] {
                      return GameMap::Instance().GetAreaId() == kOtherArea && SceneActions::ViewAtRest(Window()) &&
                             m_script.StepElapsedMs() > 500;
                  },
                  [&] {
                      otherView = MinimapManager::Instance().GetViewPosition();
                      inOther = Shot("exploredmap_other_area");
                      for (const MinimapMarkHit &hit : MinimapWindow()->GetMinimapLabel()->GetMarkHits())
                          otherMarks << hit.description;
                  }});
    m_scene.AddStep("walked off the door", Qt::Key_Left, Position(102, 100, 7));
    m_scene.AddStep("walked onto the door again", Qt::Key_Right, kDoor);
    m_script.Add({"back in the first area",
                  [this] { return GameMap::Instance().GetAreaId() == 1 && SceneActions::ViewAtRest(Window()); },
                  [this] { QTest::mouseClick(Button(Window(), "pb_logout"), Qt::LeftButton); }});
    m_script.Add({"asked to log out", [] { return g_messageBox && g_messageBox->isVisible(); },
                  [&] {
                      roundsAtLogout = MinimapManager::Instance().GetSaveRounds();
                      QTest::mouseClick(Button(g_messageBox, "pb_yes"), Qt::LeftButton);
                  }});
    // Leaving the world has the save thread write what was explored.
    m_script.Add({"saved on leaving",
                  [&] {
                      return !g_inGame && g_loginWindow->isVisible() &&
                             MinimapManager::Instance().GetSaveRounds() > roundsAtLogout &&
                             !MinimapManager::Instance().IsSavePending() && g_loginWindow->CurrentPage() == 1;
                  },
                  [&] {
                      // Read before the client ends: the save on leaving wrote it.
                      otherWest = ReadFile(BlockPath(Position(80, 96, 7), kOtherArea));
                      QTest::mouseClick(Button(g_loginWindow, "pb_play_game"), Qt::LeftButton);
                  }});
    // Entering again, the minimap shows what the first stay explored.
    m_script.Add({"entered again",
                  [this] {
                      return g_inGame && SceneActions::ArrivedAt(kArrival) && SceneActions::ViewAtRest(Window()) &&
                             SceneActions::Shown(MinimapWindow()) && m_script.StepElapsedMs() > 500;
                  },
                  [&] { again = Shot("exploredmap_entered_again"); }});
    // A step north shows the row y 92 for the first time; then the player
    // quits by closing the main window, and the client ends.
    m_scene.AddStep("walked north", Qt::Key_Up, Position(100, 99, 7));
    m_script.Add({"quit", [this] { return SceneActions::ViewAtRest(Window()); }, [this] { Window()->close(); }});
    const QString failure = m_script.Run(120000);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_scene.client.Shutdown();

    // The first area: the older block in its colour, the first area's own
    // block, and black where the cut-short file lies.
    QCOMPARE(enteredView, kArrival);
    QCOMPARE(PixelOf(entered, enteredView, 52, 104), Palette(kOlderColour));
    QCOMPARE(PixelOf(entered, enteredView, 52, 120), Palette(kFirstAreaColour));
    QCOMPARE(PixelOf(entered, enteredView, 52, 88), qRgb(0, 0, 0));
    QCOMPARE(olderWritten, OlderAsBlockFile());
    // The other area: its own block and mark, nothing of the first area's.
    QCOMPARE(otherView, kDoor);
    QCOMPARE(PixelOf(inOther, otherView, 52, 120), Palette(kOtherAreaColour));
    QCOMPARE(PixelOf(inOther, otherView, 52, 104), qRgb(0, 0, 0));
    QCOMPARE(otherMarks, QStringList{QStringLiteral("Hidden cave")});

    // On disk, the block west of the arrival: the first area saw its
    // columns from x 89 on (the screen around the arrival), the other
    // area from x 91 (around the cell west of the door).
    const Position west(80, 96, 7);
    const QByteArray firstWest = ReadFile(BlockPath(west, 1));
    const MinimapCell ground = CellIn(firstWest, Position(92, 100, 7));
    QVERIFY(ground.colour != 0 && ground.speed != 255);
    QCOMPARE(CellIn(firstWest, Position(90, 100, 7)), ground);
    QCOMPARE(CellIn(otherWest, Position(91, 100, 7)), ground);
    QCOMPARE(CellIn(otherWest, Position(90, 100, 7)), MinimapCell());
    // The screen around the door, east of what entering showed, is on the
    // minimap of the next stay, and so is the older block.
    QCOMPARE(PixelOf(again, kArrival, 115, 100), Palette(ground.colour));
    QCOMPARE(PixelOf(entered, kArrival, 115, 100), qRgb(0, 0, 0));
    QCOMPARE(PixelOf(again, kArrival, 52, 104), Palette(kOlderColour));
    // What the last step showed reached the disk as the client ended.
    QCOMPARE(CellIn(ReadFile(BlockPath(Position(96, 80, 7), 1)), Position(100, 92, 7)), ground);
    // The preview north of the arrival is the first area's alone.
    const Position preview(96, 64, 7);
    QVERIFY(QFile::exists(BlockPath(preview, 1)));
    QVERIFY(!QFile::exists(BlockPath(preview, kOtherArea)));
    // Files nobody explored over stay as they were.
    QCOMPARE(ReadFile(BlockPath(kCutShort, 1)), BlockFile(kCutShort, 60).left(600));
    QCOMPARE(ReadFile(BlockPath(kBoth, kOtherArea)), BlockFile(kBoth, kOtherAreaColour));
    QCOMPARE(ReadFile(MinimapBlockFile(1).LegacyCellsPath(MinimapBlock::IndexOf(kOlder), 7)), OlderCells());
    QCOMPARE(ReadFile(MinimapMarksFile::PathFor(kOtherArea)), kOtherAreaMarks);
    // The server's mark went to the first area's marks file.
    std::vector<MinimapMarkEntry> marks;
    QVERIFY(MinimapMarksFile::Read(MinimapMarksFile::PathFor(1), marks));
    QCOMPARE(int(marks.size()), 1);
    QCOMPARE(marks[0].position, Position(101, 100, 7));
    QCOMPARE(marks[0].id, uint16_t(1));
    QCOMPARE(marks[0].description, QStringLiteral("Spring <of> the spawn"));
}

QTEST_MAIN(tst_ExploredMap)
#include "tst_exploredmap.moc"
