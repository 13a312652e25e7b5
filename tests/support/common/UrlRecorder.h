#pragma once
// The web pages a test's windows open, recorded instead of opened: a test
// makes it the handler of a scheme (QDesktopServices::setUrlHandler with
// "Open") and unsets it when done.

#include <QList>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl &url) { opened.append(url); }
};
