#pragma once
// The expand button of a quest row in the quest log: tells which quest was
// clicked. Its icon shows whether the quest is expanded.

#include <QPushButton>
#include <cstdint>

class QuestTreeButton : public QPushButton
{
    Q_OBJECT

public:
    QuestTreeButton(uint32_t quest, bool expanded, QWidget *parent = nullptr);
    ~QuestTreeButton() override;

    uint32_t Quest() const { return quest; }

signals:
    void signal_clicked(uint32_t quest);

private slots:
    void slot_clicked(bool checked);

private:
    uint32_t quest;
};
