#pragma once
// The bestiary windows as the player meets them: the sample data set's
// texts (in English), images, item types and monsters, a main window around
// a fresh game state, and every request the client sends recorded by a
// loopback server. The user's data folder is the fixture's own. One per test
// program; each test starts from the monsters as the file made them.

#include "RequestRecorder.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <map>
#include <memory>

struct BestiaryFixture
{
    BestiaryFixture()
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toUtf8());
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QDir().mkpath(QStringLiteral("data"));
        const QString gamedata = m_dir.filePath(QStringLiteral("gamedata"));
        SampleData::Write(gamedata);
        ImageArchive::Instance().SetFolder(gamedata);
        ImageArchive::Instance().Open();
        ItemTypeDatabase::Instance().SetFolder(gamedata);
        SpriteStore::Instance().SetFolder(gamedata);
        BestiaryDatabase::Instance().SetFolder(gamedata);
        loaded = ItemTypeDatabase::Instance().Load() && SpriteStore::Instance().Open() &&
                 BestiaryDatabase::Instance().Load();
        for (const auto &[id, mob] : BestiaryDatabase::Instance().Monsters())
            fresh[id] = *mob;
        state = new GameState();
        state->Texts().Load(gamedata + QStringLiteral("/korvalithe.msg"), 1);
        OptionsFile::BuildDefaultWindows(state->settings, QSize(1920, 1080));
        window = std::make_unique<MainWindow>(nullptr, state);
        windows = &window->Windows();
        windows->CreateGameWindows();
        requests = std::make_unique<RequestRecorder>(GameConnection::Instance());
    }
    ~BestiaryFixture()
    {
        requests.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(m_old);
    }

    // The monsters as the file made them, the seals and totals empty.
    void Reset()
    {
        BestiaryDatabase &b = BestiaryDatabase::Instance();
        for (const auto &[id, mob] : b.Monsters())
            *mob = fresh[id];
        b.pointsCurrent = b.pointsMax = b.sealSlots = b.sealsAssigned = 0;
    }

    static std::shared_ptr<MobInfo> Mob(std::uint32_t id) { return BestiaryDatabase::Instance().GetMob(id); }
    static QImage Grab(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    QTemporaryDir m_dir;
    QString m_old;
    bool loaded = false;
    std::map<std::uint32_t, MobInfo> fresh;
    GameState *state = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;
    WindowManager *windows = nullptr;
    std::unique_ptr<RequestRecorder> requests;
};
