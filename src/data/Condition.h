#pragma once
// An active condition of the local player (a poison, a haste, a potion
// exhaustion): its id, how long it lasts from when it was made, and the
// texts and image that override those of its type. Main thread only.

#include <QtGlobal>

class Condition
{
public:
    // Starts the condition now (steady clock).
    Condition(quint8 id, quint32 durationMs);

    // Duration minus the time since the condition was made; 0 once that is not above 0.
    quint32 GetRemainingMs() const;

    // Own values where non-zero, else those of the condition's type; the
    // image is 0 (none) for id 179 and when neither has one.
    quint32 GetImageId() const;
    quint32 GetNameTextId() const;
    quint32 GetDescriptionTextId() const;

    quint8 id = 0;
    quint32 duration = 0;
    quint32 nameTextId = 0;
    quint32 descriptionTextId = 0;
    quint32 imageId = 0;
    quint8 showsCountdown = 1;
    qint64 startedUs = 0;
};
