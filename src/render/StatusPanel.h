#pragma once
// The input of a status panel (the local player's or a party member's) and
// what the game view keeps per creature to draw it: the composed background
// with its labels and the text images, each made again only when what it
// shows changes.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>

struct StatusRecord
{
    uint32_t id = 0;
    QString name;
    uint32_t level = 0;
    uint32_t healthNow = 0;
    uint32_t healthMax = 0;
    uint8_t healthPercent = 0;
    uint32_t manaNow = 0;
    uint32_t manaMax = 0;
    uint8_t manaPercent = 0;
    uint8_t levelPercent = 0;
    uint8_t experienceShown = 0;
    uint8_t valuesKnown = 0;
    const QImage *portraitImage = nullptr;
    const QPixmap *portraitPixmap = nullptr;
    qint64 portraitKey = 0;
};

struct StatusPanelCache
{
    bool made = false;
    qint64 backgroundKey = 0, barKey = 0, experienceKey = 0, portraitKey = 0;
    bool portraitPixmap = false;
    bool experienceShown = false;
    QImage panel;
    QImage barFrame;
    QImage experienceFrame;
    QString name;
    QImage nameImage;
    int64_t level = -1;
    QImage levelImage;
    int64_t healthNow = -1, healthMax = -1;
    QImage healthText;
    int64_t manaNow = -1, manaMax = -1;
    QImage manaText;
    bool valuesKnown = false;
};
