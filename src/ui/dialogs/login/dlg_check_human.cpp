#include "ui/dialogs/login/dlg_check_human.h"

#include "ui/widgets/PlainWindowLook.h"

#include "core/Clock.h"

dlg_check_human::dlg_check_human(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_check_human"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_check_human::~dlg_check_human() = default;

void dlg_check_human::Start(uint16_t number, uint32_t limitMs)
{
    m_number = number;
    m_deadlineMs = Clock::NowMs() + limitMs;
}

void dlg_check_human::RestartCountdown(uint32_t ms) { m_deadlineMs = Clock::NowMs() + ms; }
