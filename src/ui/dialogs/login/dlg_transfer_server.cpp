#include "ui/dialogs/login/dlg_transfer_server.h"

#include "ui/widgets/PlainWindowLook.h"

#include <QTimer>

dlg_transfer_server::dlg_transfer_server(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_transfer_server"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_transfer_server::~dlg_transfer_server() = default;

void dlg_transfer_server::ShowError(const QString &text)
{
    m_error = text;
    QTimer::singleShot(5000, this, [this, text] {
        if (m_error == text)
            m_error.clear();
    });
}
