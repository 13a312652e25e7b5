#pragma once
// The quest log (window 43). Made on first show and deleted when hidden by the
// main window's window manager. What the rest of the client asks of it so far
// stands below; its form grows here.

#include "net/QuestRecords.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class dlg_quest_log : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_quest_log(QWidget *parent = nullptr);
    ~dlg_quest_log() override;

    // The quests as the server last listed them, with the steps received.
    QList<QuestEntry> quests;
    // Rebuilds the table from the quests.
    void RebuildTable() { ++rebuilds; }
    int RebuildCount() const { return rebuilds; }

private:
    int rebuilds = 0;
};
