#pragma once
// The server transfer window (window 53). Made on first show and deleted when
// hidden by the main window's window manager. What the rest of the client asks
// of it so far stands below; its form grows here.

#include "net/AccountWindows.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <cstdint>

class dlg_transfer_server : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_transfer_server(QWidget *parent = nullptr);
    ~dlg_transfer_server() override;

    // Fills the list, keyed by world id.
    void SetServers(const QMap<uint16_t, TransferServerEntry> &servers) { m_servers = servers; }
    const QMap<uint16_t, TransferServerEntry> &GetServers() const { return m_servers; }
    // The error line, cleared after 5000 ms.
    void ShowError(const QString &text);
    QString GetError() const { return m_error; }

private:
    QMap<uint16_t, TransferServerEntry> m_servers;
    QString m_error;
};
