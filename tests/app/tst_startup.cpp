#include "ClientScene.h"
#include "ShownWindows.h"
#include "app/ClientStartup.h"
#include "fixtures/SampleDataSet.h"
#include "render/GLGameWidget.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <signal.h>

namespace {

const char *const kRequired[] = {"korvalithe.dat", "korvalithe.cod", "korvalithe.spr", "korvalithe.spe",
                                 "korvalithe.mob"};

bool SetVersion(const QString &path, quint32 version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const char bytes[4] = {char(version >> 24), char(version >> 16), char(version >> 8), char(version)};
    return file.write(bytes, 4) == 4;
}

// What a file of the data folder may have met.
enum Damage { Version148, Missing, Emptied, CutShort, BlockDamaged };

// Leaves the file at path damaged as told: BlockDamaged overwrites eight
// bytes in the middle of the compressed block behind the version, count
// and length fields (texts and monsters).
bool DamageFile(const QString &path, Damage how)
{
    if (how == Version148)
        return SetVersion(path, 148);
    if (how == Missing)
        return QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    if (how == Emptied)
        return file.resize(0);
    if (how == CutShort)
        return file.resize(size / 2);
    constexpr qint64 kHeader = 12;
    if (size < kHeader + 16 || !file.seek(kHeader + (size - kHeader) / 2))
        return false;
    QByteArray bytes = file.peek(8);
    for (char &b : bytes)
        b = char(~b);
    return file.write(bytes) == 8;
}

// A file the client must never open: opening a named pipe for reading
// blocks until someone writes, so the client would not end.
bool MakeTrap(const QString &path)
{
    QFile::remove(path);
    return QProcess::execute(QStringLiteral("mkfifo"), {path}) == 0;
}

// Starts the client program in folder, on the offscreen platform.
void StartClient(QProcess &client, const QString &folder)
{
    client.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With a display the offscreen platform loads the X server's OpenGL
    // driver, which the leak check blames for what it keeps at exit.
    env.remove(QStringLiteral("DISPLAY"));
    client.setProcessEnvironment(env);
    client.start(QStringLiteral(KV_CLIENT_BINARY), QStringList());
}

// Starts the client in folder and asks it to end by signal once it listens
// for the request (it has made its data folder then); it must end normally
// with status 0. What it wrote to standard error goes to log.
void EndBySignal(const QString &folder, int signal, QByteArray &log)
{
    QProcess client;
    StartClient(client, folder);
    QVERIFY(client.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(folder).filePath(QStringLiteral("data"))).isDir(), 20000);
    QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
    if (!client.waitForFinished(20000)) {
        client.kill();
        client.waitForFinished();
        QFAIL("the client did not end");
    }
    log = client.readAllStandardError();
    QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0, log.constData());
}

// An X server of the test's own, as large as a common desktop (a game view
// drawn on a smaller one left the framework's OpenGL clean-up at exit
// nothing to trip over): the display number it names once it takes
// clients, or -1 when none could be started. It never resets: the test's
// own look at its windows is at times its only client, and the reset when
// that one leaves turned the client away while it connected.
int StartXServer(QProcess &server)
{
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1600x900x24")});
    if (!server.waitForStarted(10000))
        return -1;
    QByteArray number;
    while (!number.endsWith('\n') && server.waitForReadyRead(20000))
        number += server.readAllStandardOutput();
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    return ok ? display : -1;
}

const char kInWorldChild[] = "--in-world";

// The client's own start-up and main loop in a working folder of its own,
// in the world of the local test server until the display goes. Says the
// folder, then "drawn" once the game view has drawn the world.
int RunInTheWorld(int argc, char **argv)
{
    ClientStartup::PrepareApplication();
    QApplication app(argc, argv);
    ClientScene scene(QStringLiteral("startup_in_world_failed"));
    if (!scene.Start(SampleWorld::Script()))
        return 2;
    scene.dir.setAutoRemove(false);  // the test looks into it after the end
    std::printf("folder %s\n", qPrintable(scene.dir.path()));
    std::fflush(stdout);
    MainWindow *window = scene.client.GetMainWindow();
    scene.script.AddLogin();
    scene.script.Add({"world drawn",
                      [window] {
                          const GLGameWidget *view = window->GetGameView();
                          return g_inGame && window->isVisible() && view && view->GetCounters().frames >= 30;
                      },
                      [] {}});
    const QString failure = scene.script.Run();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 3;
    }
    std::printf("drawn\n");
    std::fflush(stdout);
    window->SetRunning(true);
    scene.client.Run();
    scene.Stop();
    return 0;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void showsOwnMessageAndOpensNoLaterFile_data();
    void showsOwnMessageAndOpensNoLaterFile();
    void startsWithoutImagesOrTexts_data();
    void startsWithoutImagesOrTexts();
    void saysOnceWhenDataFolderCannotBeMade();
    void namesTheExploredMapWhenItsFolderCannotBeMade();
    void endsAsClosedWhenTheSystemAsks_data();
    void endsAsClosedWhenTheSystemAsks();
    void endsWithoutCrashWhenTheXServerGoes_data();
    void endsWithoutCrashWhenTheXServerGoes();
    void buildsTitleWithTwoDigitMinor_data();
    void buildsTitleWithTwoDigitMinor();
    void fixesFontsAtNinetySixDpiOnlyForFontSizeZero_data();
    void fixesFontsAtNinetySixDpiOnlyForFontSizeZero();
};

void TstStartup::showsOwnMessageAndOpensNoLaterFile_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("damage");
    for (int i = 0; i < 5; ++i) {
        const QString file = QString::fromLatin1(kRequired[i]);
        QTest::addRow("%s missing", kRequired[i]) << i << file << int(Missing);
        QTest::addRow("%s version 148", kRequired[i]) << i << file << int(Version148);
        QTest::addRow("%s empty", kRequired[i]) << i << file << int(Emptied);
    }
    // Cut short where a whole record or the compressed block is missing.
    for (int i : {0, 1, 4})
        QTest::addRow("%s cut short", kRequired[i]) << i << QString::fromLatin1(kRequired[i]) << int(CutShort);
    QTest::newRow("korvalithe.mob damaged inside its block") << 4 << QStringLiteral("korvalithe.mob")
                                                             << int(BlockDamaged);
    // The item types' companion list fails them: the start-up names the item file.
    QTest::newRow("korvalithe.ioi missing") << 0 << QStringLiteral("korvalithe.ioi") << int(Missing);
    QTest::newRow("korvalithe.ioi cut short") << 0 << QStringLiteral("korvalithe.ioi") << int(CutShort);
}

void TstStartup::showsOwnMessageAndOpensNoLaterFile()
{
    QFETCH(int, failing);
    QFETCH(QString, file);
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleData::Write(data));
    QVERIFY(DamageFile(data + QLatin1Char('/') + file, Damage(damage)));
    for (int later = failing + 1; later < 5; ++later)
        QVERIFY(MakeTrap(data + QLatin1Char('/') + QLatin1String(kRequired[later])));

    QProcess client;
    StartClient(client, dir.path());
    QVERIFY(client.waitForStarted());
    if (!client.waitForFinished(20000)) {
        client.kill();
        client.waitForFinished();
        QFAIL("the client did not end: it opened a later file or went on starting");
    }
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    const QString log = QString::fromUtf8(client.readAllStandardError());
    const QString message = QStringLiteral("Error: Nao foi possivel carregar o arquivo %1").arg(QLatin1String(kRequired[failing]));
    QVERIFY2(log.contains(message), qPrintable(log));
    for (int other = 0; other < 5; ++other) {
        if (other != failing)
            QVERIFY(!log.contains(QLatin1String(kRequired[other])));
    }
}

void TstStartup::startsWithoutImagesOrTexts_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("old");
    QTest::addColumn<int>("damage");  // of the files in "old"
    const QString images = QStringLiteral("korvalithe.oi"), texts = QStringLiteral("korvalithe.msg");
    QTest::newRow("image archive missing") << QStringList{images} << QStringList() << int(Version148);
    QTest::newRow("text table missing") << QStringList{texts} << QStringList() << int(Version148);
    QTest::newRow("both missing") << QStringList{images, texts} << QStringList() << int(Version148);
    QTest::newRow("both version 148") << QStringList() << QStringList{images, texts} << int(Version148);
    QTest::newRow("both empty") << QStringList() << QStringList{images, texts} << int(Emptied);
    QTest::newRow("both cut short") << QStringList() << QStringList{images, texts} << int(CutShort);
    QTest::newRow("text table damaged inside its block") << QStringList() << QStringList{texts} << int(BlockDamaged);
}

// Pictures blank and texts empty, the client starts all the same, takes the
// system's request to end as ever and saves.
void TstStartup::startsWithoutImagesOrTexts()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, old);
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleData::Write(data));
    for (const QString &file : missing)
        QVERIFY(QFile::remove(data + QLatin1Char('/') + file));
    for (const QString &file : old)
        QVERIFY(DamageFile(data + QLatin1Char('/') + file, Damage(damage)));
    QByteArray log;
    EndBySignal(dir.path(), SIGTERM, log);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!log.contains("Nao foi possivel"), log.constData());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvalithe.xml"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvaoption.xml"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvalithe.hot"))));
}

void TstStartup::saysOnceWhenDataFolderCannotBeMade()
{
    QTemporaryDir dir;
    // A plain file where the folder should be: it can be neither made nor written.
    QFile blocker(dir.filePath(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess client;
    StartClient(client, dir.path());
    QVERIFY(client.waitForFinished(20000));
    const QString log = QString::fromUtf8(client.readAllStandardError());
    QCOMPARE(log.count(QStringLiteral("cannot be created or written")), 1);
}

// A plain file where the explored map's folder should be: the blocks
// cannot be saved, the settings can, and the client says so.
void TstStartup::namesTheExploredMapWhenItsFolderCannotBeMade()
{
    QTemporaryDir dir;
    QVERIFY(SampleData::Write(dir.filePath(QStringLiteral("gamedata"))));
    QFile blocker(dir.filePath(QStringLiteral("minimap")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QByteArray bytes;
    EndBySignal(dir.path(), SIGTERM, bytes);
    if (QTest::currentTestFailed())
        return;
    const QString log = QString::fromUtf8(bytes);
    const QString said = QStringLiteral("The folder %1 cannot be created or written; the explored map will not be saved.")
                             .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("minimap")));
    QCOMPARE(log.count(said), 1);
    QVERIFY2(!log.contains(QStringLiteral("settings, hotkeys and marks will not be saved")), qPrintable(log));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvalithe.xml"))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvalithe.hot"))));
}

void TstStartup::endsAsClosedWhenTheSystemAsks_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("session ends (TERM)") << int(SIGTERM);
    QTest::newRow("Control+C (INT)") << int(SIGINT);
    QTest::newRow("terminal closed (HUP)") << int(SIGHUP);
}

void TstStartup::endsAsClosedWhenTheSystemAsks()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QVERIFY(SampleData::Write(dir.filePath(QStringLiteral("gamedata"))));
    QByteArray log;
    EndBySignal(dir.path(), signal, log);
    if (QTest::currentTestFailed())
        return;
    // Written at shutdown only.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("data/korvalithe.xml"))));
}

// The X server going away ends the client from inside its event loop, its
// application object still there (the platform calls exit). The login music
// has its player by then; in the world the game view has drawn with OpenGL,
// whose own clean-up at exit fails then. The client saves its settings as a
// crash would, and ends without one.
void TstStartup::endsWithoutCrashWhenTheXServerGoes_data()
{
    QTest::addColumn<bool>("inWorld");
    QTest::newRow("login window") << false;
    QTest::newRow("in the world") << true;
}

void TstStartup::endsWithoutCrashWhenTheXServerGoes()
{
    QFETCH(bool, inWorld);
    QProcess server;
    const int display = StartXServer(server);
    if (display < 0)
        QSKIP("no X server (Xvfb) to start");
    QTemporaryDir dir;
    QVERIFY(SampleData::Write(dir.filePath(QStringLiteral("gamedata"))));
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess client;
    client.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), name);
    client.setProcessEnvironment(env);
    if (inWorld)
        client.start(QCoreApplication::applicationFilePath(), {QLatin1String(kInWorldChild)});
    else
        client.start(QStringLiteral(KV_CLIENT_BINARY), QStringList());
    QVERIFY(client.waitForStarted());
    // The login window is up once the client has made its windows (the X
    // server going while one is being made fails inside the platform); in
    // the world the client says when its view has drawn.
    QByteArray said;
    const bool up = QTest::qWaitFor([&] {
        if (!inWorld)
            return ShownWindows::Count(name) > 0;
        said += client.readAllStandardOutput();
        return said.contains("drawn\n") || client.state() != QProcess::Running;
    }, 60000);
    // The child's own working folder, made by its scene.
    QString folder = dir.path();
    if (inWorld) {
        const int at = said.indexOf("folder ");
        folder = at < 0 ? QString() : QString::fromLocal8Bit(said.mid(at + 7, said.indexOf('\n', at) - at - 7));
    }
    if (!up || folder.isEmpty() || (inWorld && !said.contains("drawn\n")))
        QFAIL(qPrintable(QStringLiteral("windows shown: %1; the client %2, exit code %3, said: %4")
                             .arg(ShownWindows::Count(name))  // -1: the display did not open
                             .arg(client.state() == QProcess::Running ? QStringLiteral("runs") : QStringLiteral("ended"))
                             .arg(client.exitCode())
                             .arg(QString::fromLocal8Bit(client.readAllStandardError()))));
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    if (!client.waitForFinished(20000)) {
        client.kill();
        client.waitForFinished();
        QFAIL("the client did not end");
    }
    const QByteArray log = client.readAllStandardError();
    const QDir kept(folder);
    const QStringList crashes = kept.entryList({QStringLiteral("crash_*.log")});
    const bool settings = kept.exists(QStringLiteral("data/korvalithe.xml")) && kept.exists(QStringLiteral("data/korvalithe.hot"));
    const bool explored = !QDir(folder + QStringLiteral("/minimap")).entryList(QDir::Files).isEmpty()
                          && kept.exists(QStringLiteral("data/korvalithe.mrk"));
    if (inWorld && folder != dir.path())
        QDir(folder).removeRecursively();
    QVERIFY2(log.contains("X11 connection broke"), log.constData());
    QVERIFY2(client.exitStatus() == QProcess::NormalExit, log.constData());
    QVERIFY2(crashes.isEmpty(), log.constData());
    // Saved as a crash would save them: no window can be closed any more.
    QVERIFY2(settings, log.constData());
    // The world seen is kept as at any end.
    if (inWorld)
        QVERIFY2(explored, log.constData());
}

void TstStartup::buildsTitleWithTwoDigitMinor_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("title");
    QTest::newRow("1.49") << 49 << QStringLiteral("Korvalithe - Umbrathorn [v1.49]");
    QTest::newRow("1.05") << 5 << QStringLiteral("Korvalithe - Umbrathorn [v1.05]");
}

void TstStartup::buildsTitleWithTwoDigitMinor()
{
    QFETCH(int, minor);
    QFETCH(QString, title);
    QCOMPARE(ClientStartup::WindowTitle(1, minor), title);
    QCOMPARE(ClientStartup::WindowTitle(), QStringLiteral("Korvalithe - Umbrathorn [v1.49]"));
}

void TstStartup::fixesFontsAtNinetySixDpiOnlyForFontSizeZero_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("no options file") << QByteArray() << false;
    QTest::newRow("font size 0")
        << QByteArray("<Options><Graphics><Font Size=\"0\"/></Graphics></Options>") << true;
    QTest::newRow("font size 1")
        << QByteArray("<Options><Graphics><Font Size=\"1\"/></Graphics></Options>") << false;
}

void TstStartup::fixesFontsAtNinetySixDpiOnlyForFontSizeZero()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, fixed);
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    if (!options.isEmpty()) {
        QDir().mkpath(QStringLiteral("data"));
        QFile file(QStringLiteral("data/korvalithe.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(options);
    }
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
    ClientStartup::PrepareApplication();
    const bool got = QCoreApplication::testAttribute(Qt::AA_Use96Dpi);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
    QDir::setCurrent(old);
    QCOMPARE(got, fixed);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kInWorldChild) == 0)
        return RunInTheWorld(argc, argv);
    QCoreApplication app(argc, argv);
    TstStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
