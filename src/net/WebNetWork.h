#pragma once
// Posts the one web form the client sends (the device-change form) and
// releases the reply when it is finished; the reply's content is not used.
// The form carries the account password, so it only ever goes to an https
// address. The access manager is made on first use. User-interface thread.

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class QNetworkAccessManager;
class QNetworkReply;

// A form's fields in their order, names and values as they stand.
using WebForm = QVector<QPair<QString, QString>>;

class WebNetWork : public QObject
{
    Q_OBJECT
public:
    explicit WebNetWork(QObject *parent = nullptr);

    // False, with the reason in the debug log, when url is not an https
    // address; nothing is sent then.
    bool PostForm(const QString &url, const WebForm &form);

    // The fully encoded form text as it is posted.
    static QByteArray EncodeForm(const WebForm &form);

private slots:
    void onFinished(QNetworkReply *reply);

private:
    QNetworkAccessManager *m_manager = nullptr;
};
