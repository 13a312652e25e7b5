#pragma once
// The house windows as the server opens them: the NPC windows' fixture (the
// sample data set, a main window around a fresh game state, the local
// player, every request recorded by a loopback server), the shared message
// box, and a second connection that delivers server messages to the
// windows through the real parsers. One per test program.

#include "HouseScene.h"
#include "NpcFixture.h"
#include "WorldWire.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QPushButton>
#include <QtEndian>

struct HouseFixture : NpcFixture
{
    explicit HouseFixture(bool recordRequests = true) : NpcFixture(recordRequests)
    {
        box = std::make_unique<dlg_messagebox>();
        g_messageBox = box.get();
    }
    ~HouseFixture()
    {
        g_messageBox = nullptr;
        box.reset();
    }

    // Every message in one frame, read by the parsers.
    bool Deliver(const QList<QByteArray> &messages) { return WorldWire::Deliver(feed, messages); }
    void AnswerBox(const char *button)
    {
        box->findChild<QPushButton *>(QLatin1String(button))->click();
    }
    static std::shared_ptr<Minimap> HouseArea() { return MinimapManager::Instance().GetMinimap(1); }

    // Request fields in hex, as the recorder shows them.
    static QString U32(quint32 v)
    {
        QByteArray raw(4, 0);
        qToLittleEndian(v, raw.data());
        return QString::fromLatin1(raw.toHex());
    }
    static QString Str(const QByteArray &s)
    {
        QByteArray raw(2, 0);
        qToLittleEndian(quint16(s.size()), raw.data());
        return QString::fromLatin1((raw + s).toHex());
    }

    GameConnection feed;
    std::unique_ptr<dlg_messagebox> box;
};
