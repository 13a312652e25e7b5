#include "platform/EndRequests.h"

#include <QtTest>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

class tst_EndRequests : public QObject
{
    Q_OBJECT
private slots:
    void aWriteToAClosedConnectionFailsInsteadOfEnding();
};

// The X server going away closes the client's connection under it; the
// client's next write must fail, so that the windowing system ends it the
// way the client watches for.
void tst_EndRequests::aWriteToAClosedConnectionFailsInsteadOfEnding()
{
    QVERIFY(EndRequests::Install([] {}));
    int pair[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[1]);
    const char byte = 7;
    errno = 0;
    const ssize_t n = ::write(pair[0], &byte, 1);
    const int error = errno;
    ::close(pair[0]);
    EndRequests::Uninstall();
    QCOMPARE(n, ssize_t(-1));
    QCOMPARE(error, EPIPE);
}

QTEST_GUILESS_MAIN(tst_EndRequests)
#include "tst_endrequests.moc"
