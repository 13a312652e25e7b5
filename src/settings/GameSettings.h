#pragma once
// Every stored setting that lives in GameState, as plain fields with their
// construction defaults. Whoever changes a value refreshes what shows it;
// OptionsFile reads and writes the whole record.

#include "settings/GameWindowOption.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

struct GameSettings
{
    // General
    bool highlight = false;
    bool showFps = true;
    bool autoOpenPrivate = false;
    bool showPrivateMessage = true;
    bool timestamps = true;
    bool showMessage = true;
    bool ownName = true;
    bool ownHealth = true;
    bool creatureName = true;
    bool creatureHealth = true;
    bool creatureTarget = false;
    bool showSpellArea = true;
    bool showTutorial = true;
    bool showMinimapMarks = true;
    bool showMinimapParty = true;
    bool playerArcs = false;
    bool inviteParty = true;
    bool inviteTrade = true;
    bool smartCast = false;
    bool lootTrackerCounter = true;

    // Display
    uint8_t statusPosition = 0;  // 0 hidden, 1 left, 2 right
    bool statusBackground = false;
    int32_t statusDistance = 70;

    // Graphics
    bool gameScreenCenter = false;
    bool fullScreen = false;
    bool vsync = false;
    bool lighting = false;
    bool onlyOwnFloor = false;
    // Opacity by origin: 0 self, 1 other players, 2 monsters, 3 server.
    int32_t missileOpacity[4] = {100, 100, 100, 100};
    int32_t effectOpacity[4] = {100, 100, 100, 100};
    bool itemTier = true;
    bool itemRarity = true;
    bool itemLevel = true;
    bool fontSize = true;  // false: fonts at a fixed 96 dots per inch
    bool monitorDefault = true;
    bool shaders = true;
    bool corpseOpen = true;
    uint8_t cursorSize = 0;  // 0 the image's own size, 1 48 pixels, 2 64 pixels

    // Colours
    QColor partyColor = QColor(0, 0, 250);
    QColor mouseCursorColor = QColor(170, 170, 170);
    QColor hpArcColor = QColor(0, 240, 0);
    bool hpArcDefault = true;
    QColor mpArcColor = QColor(0, 0, 240);
    int32_t arcOpacity = 65;
    int32_t arcDistance = 15;
    // Window opacity percent, 50..100.
    int32_t opacityInventory = 60;
    int32_t opacityContainer = 60;
    int32_t opacityBestiary = 60;
    int32_t opacityItemLoot = 60;
    int32_t opacityBattle = 60;

    // Client
    uint8_t battleOrder = 1;
    bool battleFollow = false;
    // Battle filters: players, monsters, guild, pvp, party, summons.
    bool battleFilter[6] = {true, true, true, true, true, true};
    QVector<uint8_t> openChannels;
    float minimapZoom = 1.0f;
    int32_t bigmapZoom = 2;
    bool bigmapSurface = false;
    bool bigmapShowMarks = true;
    bool bigmapPartyMembers = true;
    bool bigmapCentred = false;
    std::vector<std::shared_ptr<GameWindowOption>> windows;

    // Ignore list; the switches are off until an options file sets them.
    bool ignoreActive = false;
    bool ignorePrivate = false;
    bool ignoreFriendsExempt = false;
    QStringList ignoreList;

    // Set by the loot tracker window, not stored.
    bool lootTrackerShowZero = true;

    // Connection and presence.
    QString loginServerAddress = QStringLiteral("127.0.0.1");
    QString deviceFormUrl;  // empty: no device form is posted
    QString webSiteUrl;     // empty: the login windows open no web pages
    quint64 presenceAppId = 0;
    QString presenceImageKey;
};
