#pragma once
// The NPC conversation window (window 36). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class dlg_npc_talk : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_npc_talk(QWidget *parent = nullptr);
    ~dlg_npc_talk() override;

    void SetConversation(uint32_t creatureId, const QString &question, const QStringList &answers);
    uint32_t GetCreatureId() const { return m_creatureId; }
    QString GetQuestion() const { return m_question; }
    QStringList GetAnswers() const { return m_answers; }

private:
    uint32_t m_creatureId = 0;
    QString m_question;
    QStringList m_answers;
};
