#pragma once
// The monsters of korvalithe.mob. For now it only checks that the file is
// there and new enough; the monster records come with the bestiary.

#include <QString>

class BestiaryDatabase
{
public:
    static BestiaryDatabase &Instance();

    explicit BestiaryDatabase(const QString &folder = QString());

    void SetFolder(const QString &folder) { m_folder = folder; }

    // False when the file is missing, shorter than 9 bytes or older than
    // version 149. Runs once; a later call returns the first result.
    bool Load();

private:
    bool ReadFile();

    QString m_folder;
    bool m_loaded = false;
    bool m_loadResult = false;
};
