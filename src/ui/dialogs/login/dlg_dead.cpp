#include "ui/dialogs/login/dlg_dead.h"

#include "ui/widgets/PlainWindowLook.h"

#include "core/Clock.h"

dlg_dead::dlg_dead(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_dead"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_dead::~dlg_dead() = default;

void dlg_dead::Show(uint32_t countdownMs, const QString &text)
{
    m_deadlineMs = Clock::NowMs() + countdownMs;
    m_text = text;
    show();
}
