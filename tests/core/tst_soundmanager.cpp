/*
 * Checks when SoundManager creates, starts, stops and sets the volume of its players. Most
 * switching rules run against a recording output: Recorder hands the manager a factory, the
 * factory's outputs write each call into one log, and the log is compared word for word with the
 * expected sequence. The last two tests leave the factory out and use the framework's own player,
 * on a missing file and on a damaged one. These two change the current folder, because tracks are
 * looked up in its sounds folder, and set it back at the end.
 */
#include "core/SoundManager.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes what the manager asks of its players into one shared log.
class RecordingOutput : public SoundOutput
{
public:
    RecordingOutput(QStringList *log, QString name) : m_log(log), m_name(std::move(name)) {}
    void Start() override { *m_log << QStringLiteral("start:") + m_name; }
    void Stop() override { *m_log << QStringLiteral("stop:") + m_name; }
    void SetVolume(int percent) override { *m_log << QStringLiteral("volume:%1=%2").arg(m_name).arg(percent); }

private:
    QStringList *m_log;
    QString m_name;
};

struct Recorder
{
    QStringList log;
    QStringList paths;
    QList<bool> loops;

    void Attach(SoundManager &sound)
    {
        sound.SetOutputFactory([this](const QString &path, bool loop) -> std::unique_ptr<SoundOutput> {
            paths << path;
            loops << loop;
            // The log uses the bare name, so sounds/music_001.mp3 appears as music_001; the full
            // path is kept in paths for the test that checks it.
            const QString name = QFileInfo(path).completeBaseName();
            log << QStringLiteral("new:") + name;
            return std::make_unique<RecordingOutput>(&log, name);
        });
    }
};

// Steps such as "play:1", "stop:2", "master:0", "music:1", "effects:0",
// "ambient:0", "volume:55" (music volume) and "apply".
void Run(SoundManager &sound, const QStringList &steps)
{
    for (const QString &step : steps) {
        // A step without a colon, such as "apply", has an empty second part, which toInt turns
        // into 0.
        const QString op = step.section(QLatin1Char(':'), 0, 0);
        const int value = step.section(QLatin1Char(':'), 1, 1).toInt();
        if (op == QLatin1String("play"))
            sound.Play(value);
        else if (op == QLatin1String("stop"))
            sound.Stop(value);
        else if (op == QLatin1String("master"))
            sound.SetEnabled(value != 0);
        else if (op == QLatin1String("music"))
            sound.SetMusicEnabled(value != 0);
        else if (op == QLatin1String("effects"))
            sound.SetCategory1Enabled(value != 0);
        else if (op == QLatin1String("ambient"))
            sound.SetCategory2Enabled(value != 0);
        else if (op == QLatin1String("volume"))
            sound.musicVolume = value;
        else if (op == QLatin1String("apply"))
            sound.ApplyVolumes();
        else
            QFAIL(qPrintable(step));
    }
}

// Skipping empty parts matters for the row that expects no calls: an empty text gives an empty
// list here, where a plain split would give a list with one empty string.
QStringList Words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestSoundManager : public QObject
{
    Q_OBJECT

private slots:
    void followsSwitchingRules_data();
    void followsSwitchingRules();
    void playsLoopingTrackFromSoundsFolder();
    void staysSilentWithoutFileOrDevice();
    void triesADamagedFileOnlyOnce();
};

void TestSoundManager::followsSwitchingRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    // Creation comes first, then a stop, the volume and the start. The stop is sent even to a new
    // player, because the same sequence also restarts one that is already running.
    QTest::newRow("audible track starts at its category volume")
        << "play:1" << "new:music_001 stop:music_001 volume:music_001=10 start:music_001";
    // While the master switch is off, play:1 logs nothing at all; even the player is not created
    // until the track becomes audible.
    QTest::newRow("master off marks playing silently, master on starts it")
        << "master:0 play:1 master:1" << "new:music_001 stop:music_001 volume:music_001=10 start:music_001";
    // Switching music off adds one stop and switching it on adds one start, with no new player and
    // no volume call. Track 1 was stopped before, so it stays silent.
    QTest::newRow("music off and on in the world resumes track 2, not track 1")
        << "play:1 stop:1 play:2 music:0 music:1"
        << "new:music_001 stop:music_001 volume:music_001=10 start:music_001 stop:music_001 "
           "new:music_002 stop:music_002 volume:music_002=10 start:music_002 stop:music_002 start:music_002";
    // Setting musicVolume has no effect on a running player by itself; the call to ApplyVolumes
    // passes 55 on, without a restart.
    QTest::newRow("new music volume reaches the running track at once")
        << "play:2 volume:55 apply"
        << "new:music_002 stop:music_002 volume:music_002=10 start:music_002 volume:music_002=55";
    // The second play logs no "new" but stops, sets the volume and starts again.
    QTest::newRow("second play reuses the player from the beginning")
        << "play:1 play:1"
        << "new:music_001 stop:music_001 volume:music_001=10 start:music_001 stop:music_001 "
           "volume:music_001=10 start:music_001";
    QTest::newRow("effects and ambient switches leave music alone")
        << "play:1 effects:0 ambient:0" << "new:music_001 stop:music_001 volume:music_001=10 start:music_001";
    QTest::newRow("master switch leaves a stopped track stopped")
        << "play:1 stop:1 master:0 master:1"
        << "new:music_001 stop:music_001 volume:music_001=10 start:music_001 stop:music_001";
    QTest::newRow("unknown sound ids are ignored") << "play:7 stop:7 play:0" << "";
}

void TestSoundManager::followsSwitchingRules()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    SoundManager sound;
    Recorder recorder;
    recorder.Attach(sound);
    Run(sound, steps.split(QLatin1Char(' ')));
    QCOMPARE(recorder.log, Words(expected.toLatin1().constData()));
}

void TestSoundManager::playsLoopingTrackFromSoundsFolder()
{
    SoundManager sound;
    Recorder recorder;
    recorder.Attach(sound);
    sound.Play(SoundManager::kWorldMusic);
    QVERIFY(sound.IsPlaying(SoundManager::kWorldMusic));
    // The path is absolute and built from the current folder. The file need not exist, because the
    // recording factory opens nothing.
    QCOMPARE(recorder.paths, QStringList{QDir::current().absoluteFilePath(QStringLiteral("sounds/music_002.mp3"))});
    QCOMPARE(recorder.loops, QList<bool>{true});
    sound.Stop(SoundManager::kWorldMusic);
    QVERIFY(!sound.IsPlaying(SoundManager::kWorldMusic));
}

void TestSoundManager::staysSilentWithoutFileOrDevice()
{
    // This machine may lack the decoder and the audio device too; the
    // framework's player must take all of it quietly.
    QTemporaryDir folder;
    // Remembered so that the folder can be set back before the temporary one is removed at the end
    // of the function.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    {
        SoundManager sound;
        sound.Play(SoundManager::kLoginMusic);
        // Switching off and on while the track counts as playing sends it through the start path a
        // second time, still without a file.
        sound.SetEnabled(false);
        sound.SetEnabled(true);
        sound.ApplyVolumes();
        // Gives a player that reports its error through the event loop the chance to do so before
        // the checks.
        QCoreApplication::processEvents();
        sound.Stop(SoundManager::kLoginMusic);
        QVERIFY(!sound.IsPlaying(SoundManager::kLoginMusic));
        QVERIFY(QApplication::topLevelWidgets().isEmpty());  // no error box
    }
    QDir::setCurrent(previous);
}

namespace {
// Atomic because a message handler can be called from any thread, and a media player may log from
// its own.
QAtomicInt g_messages;
void CountMessage(QtMsgType, const QMessageLogContext &, const QString &) { g_messages.ref(); }
} // namespace

void TestSoundManager::triesADamagedFileOnlyOnce()
{
    // A track that cannot be decoded says so once; a repeating player that
    // tried it again would fill the log and keep a core busy until exit.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(QDir().mkdir(QStringLiteral("sounds")));
    QFile file(QStringLiteral("sounds/music_001.mp3"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The fixed seed writes the same 64 KiB of noise in every run, so the outcome does not change
    // with the data.
    QRandomGenerator noise(7);
    QByteArray bytes(64 * 1024, '\0');
    for (char &b : bytes)
        b = char(noise.bounded(256));
    file.write(bytes);
    file.close();

    // Reset before the handler goes in, so the count holds just the messages of this test.
    g_messages = 0;
    const QtMessageHandler before = qInstallMessageHandler(&CountMessage);
    int settled = 0;
    int atEnd = 0;
    {
        SoundManager sound;
        sound.Play(SoundManager::kLoginMusic);
        QTRY_VERIFY_WITH_TIMEOUT(g_messages.loadAcquire() > 0, 20000);
        // Only the absence of further tries is left to see: the failure's
        // lines have come once a second passes without one (a player that
        // tries again never gets there), and none follow them.
        for (int seconds = 0; seconds < 20 && settled != g_messages.loadAcquire(); ++seconds) {
            // The loop ends when the count is the same after a second's wait, or after 20 passes.
            // With 3 messages at first and 5 a second later, it needs a further quiet second at 5
            // to stop.
            settled = g_messages.loadAcquire();
            QTest::qWait(1000);
        }
        QTest::qWait(1500);
        atEnd = g_messages.loadAcquire();
        // The track still counts as playing although its file could not be decoded: the flag
        // records what was asked for, not what is heard.
        QVERIFY(sound.IsPlaying(SoundManager::kLoginMusic));
    }
    qInstallMessageHandler(before);
    QDir::setCurrent(previous);
    // Compared only after the handler and the folder are set back, because a failing QCOMPARE
    // returns from the function at once.
    QCOMPARE(atEnd, settled);
}

QTEST_MAIN(TestSoundManager)
#include "tst_soundmanager.moc"
