#pragma once
// The login windows as objects: a working folder of their own with the
// sample data set and the test's skin pictures, the messages in English, a
// main window around a fresh game state, and the web pages they open on
// https recorded. One per test program, started in initTestCase and stopped
// in cleanupTestCase.

#include "SkinArchive.h"
#include "UrlRecorder.h"

#include "core/GameState.h"
#include "fixtures/SampleDataSet.h"
#include "ui/main/MainWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>

struct LoginWindowFixture
{
    // False when the folder, the data set, the skin or the messages could
    // not be made.
    bool Start(SkinArchive::Builder skin)
    {
        if (!dir.isValid())
            return false;
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        if (!SampleData::Write(dir.filePath(QStringLiteral("gamedata"))) || !skin.InstallInto(dir.path()))
            return false;
        state = new GameState;
        const bool messages = state->LoadMessages(1, true);
        window = new MainWindow(nullptr, state);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "Open");
        return messages;
    }

    void Stop()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        delete window;
        window = nullptr;
        QDir::setCurrent(m_previousDir);
    }

    QTemporaryDir dir;
    GameState *state = nullptr;  // owned by the window
    MainWindow *window = nullptr;
    UrlRecorder urls;

private:
    QString m_previousDir;
};
