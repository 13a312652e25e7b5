#pragma once
// The item windows on the sample data: a main window around a game state
// with the sample texts in English, filtering the whole application as the client's
// does, with game input on; and the requests that actions send, read back
// from a loopback server.

#include "MainWindowFixture.h"
#include "SampleStores.h"
#include "SystemDrag.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "ui/dialogs/items/dlg_container.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

struct ItemWindowFixture : MainWindowFixture
{
    ItemWindowFixture()
    {
        loaded = !SampleFolder().isEmpty() && SampleStores::LoadTexts(*state, SampleFolder());
        qApp->installEventFilter(window.get());
        window->EnableGameInput();
        HeldKeys::Instance().Clear();
    }
    ~ItemWindowFixture() { qApp->removeEventFilter(window.get()); }

    // The sample data set, written and opened once per test program; empty
    // when that failed.
    static QString SampleFolder()
    {
        static QTemporaryDir dir;
        static const QString folder = dir.filePath(QStringLiteral("gamedata"));
        static const bool opened = dir.isValid() && SampleStores::WriteAndOpen(folder);
        return opened ? folder : QString();
    }
    // The bytes of every request act sends, each without its frame header.
    static QList<QByteArray> Sent(const std::function<void()> &act)
    {
        return WorldWire::CaptureAll([&](GameConnection &) { act(); }, &GameConnection::Instance());
    }
    static QStringList Hex(const QList<QByteArray> &frames)
    {
        QStringList hex;
        for (const QByteArray &frame : frames)
            hex << QString::fromLatin1(frame.toHex(' '));
        return hex;
    }
    // Wears the bag and shows its window at a place of the screen; null when
    // the window was not exposed.
    dlg_container *ShowBag(const std::shared_ptr<Container> &bag, const QPoint &at)
    {
        state->equipment[12] = bag;
        windows->ShowContainer(1, true);
        dlg_container *bagWindow = windows->containerWindows[1];
        bagWindow->move(at);
        return QTest::qWaitForWindowExposed(bagWindow) ? bagWindow : nullptr;
    }
    static std::shared_ptr<Container> NewContainer(quint32 type, quint8 capacity)
    {
        auto container = std::dynamic_pointer_cast<Container>(CreateItem(type, 1));
        container->SetCapacity(capacity);
        return container;
    }
    // Lets the windows paint what they were asked to.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    bool loaded = false;
};
