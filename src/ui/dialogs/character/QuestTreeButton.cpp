/*
 * A small icon button that carries a quest id and turns Qt's plain click signal into
 * signal_clicked with that id.
 */
#include "ui/dialogs/character/QuestTreeButton.h"

QuestTreeButton::QuestTreeButton(uint32_t quest, bool expanded, QWidget *parent) : QPushButton(parent), quest(quest)
{
    setFixedSize(11, 11);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The icon is chosen once, here: showing the other state takes a new button.
    setIcon(QIcon(expanded ? QStringLiteral(":/imagens/minimize_icon.png") : QStringLiteral(":/imagens/maximaze_icon.png")));
    setIconSize(QSize(11, 11));
    connect(this, &QPushButton::clicked, this, &QuestTreeButton::slot_clicked);
}

QuestTreeButton::~QuestTreeButton() = default;

void QuestTreeButton::slot_clicked(bool) { emit signal_clicked(quest); }
