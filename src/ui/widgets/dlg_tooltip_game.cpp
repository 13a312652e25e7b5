#include "ui/widgets/dlg_tooltip_game.h"

#include <QLabel>
#include <QVBoxLayout>

dlg_tooltip_game::dlg_tooltip_game(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dlg_tooltip_game"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(150, 256);
    setMinimumSize(150, 0);
    setMaximumSize(550, QWIDGETSIZE_MAX);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(5, 5, 5, 5);
    lbl_name = new QLabel(this);
    lbl_name->setObjectName(QStringLiteral("lbl_name"));
    lbl_name->setStyleSheet(QStringLiteral("color: rgb(206, 159, 64);"));
    lbl_text = new QLabel(this);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    lbl_text->setWordWrap(true);
    // Texts come from the server and the player (map marks): never markup.
    lbl_text->setTextFormat(Qt::PlainText);
    layout->addWidget(lbl_name);
    layout->addWidget(lbl_text);
}

void dlg_tooltip_game::SetText(const QString &text)
{
    m_text = text;
    m_kind = TextKind;
}

void dlg_tooltip_game::SetTitle(const QString &title)
{
    m_title = title;
    m_kind = CaptionKind;
}

void dlg_tooltip_game::SetItem(const std::shared_ptr<Item> &item)
{
    m_item = item;
    m_kind = ItemKind;
}

void dlg_tooltip_game::SetCondition(const std::shared_ptr<Condition> &condition)
{
    m_condition = condition;
    m_kind = ConditionKind;
}

void dlg_tooltip_game::SetSpell(int32_t spellId, uint8_t level)
{
    m_spellId = spellId;
    m_spellLevel = level;
    m_kind = SpellKind;
}

void dlg_tooltip_game::FillItem()
{
    lbl_name->setText(m_kind == CaptionKind ? m_title : QString());
    lbl_name->setVisible(m_kind == CaptionKind);
    lbl_text->setText(m_kind == TextKind || m_kind == CaptionKind ? m_text : QString());
    adjustSize();
}
