#include "net/WebNetWork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

WebNetWork::WebNetWork(QObject *parent) : QObject(parent) {}

QByteArray WebNetWork::EncodeForm(const WebForm &form)
{
    // Every reserved byte percent-encoded, '+' and '%' included: a password
    // may hold any character and must reach the site as typed.
    QByteArray text;
    for (const auto &item : form) {
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return text;
}

bool WebNetWork::PostForm(const QString &url, const WebForm &form)
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid() || target.scheme() != QLatin1String("https") || target.host().isEmpty()) {
        qDebug("The device form is not sent: its address must be an https address (DeviceFormUrl).");
        return false;
    }
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &WebNetWork::onFinished);
    }
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    m_manager->post(request, EncodeForm(form));
    return true;
}

void WebNetWork::onFinished(QNetworkReply *reply)
{
    // Read to the end so the connection can be reused; the site's answer is
    // not shown anywhere.
    reply->readAll();
    reply->deleteLater();
}
