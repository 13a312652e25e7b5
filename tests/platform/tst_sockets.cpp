/*
 * Drives the socket wrapper over the loopback interface, with both ends of each connection held in
 * one thread and no Qt event loop. The connection tests take their address from the IPv4 parser,
 * which has its own table of cases. They read return value and error code as a pair: -1 comes with
 * a reason, while 0 bytes received means the peer has closed.
 */
#include "platform/Sockets.h"

#include <QtTest>

class tst_Sockets : public QObject
{
    Q_OBJECT
private slots:
    void parsesOnlyDottedIPv4_data();
    void parsesOnlyDottedIPv4();
    void nonBlockingConnectReportsWouldBlockUntilWritable();
    void receiveTimeOutIsReportedAsTimedOut();
};

void tst_Sockets::parsesOnlyDottedIPv4_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("address");
    QTest::newRow("loopback") << QByteArray("127.0.0.1") << true << 0x7f000001u;
    QTest::newRow("highest") << QByteArray("255.255.255.254") << true << 0xfffffffeu;
    QTest::newRow("host name") << QByteArray("localhost") << false << 0u;
    QTest::newRow("part too large") << QByteArray("10.0.0.256") << false << 0u;
    QTest::newRow("three parts") << QByteArray("10.0.1") << false << 0u;
    QTest::newRow("trailing blank") << QByteArray("10.0.0.1 ") << false << 0u;
    QTest::newRow("empty") << QByteArray("") << false << 0u;
}

void tst_Sockets::parsesOnlyDottedIPv4()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(quint32, address);
    std::uint32_t got = 0;
    QCOMPARE(Sockets::ParseIPv4(text.constData(), &got), ok);
    if (ok)
        QCOMPARE(got, address);
}

void tst_Sockets::nonBlockingConnectReportsWouldBlockUntilWritable()
{
    int error = 0;
    std::uint32_t loopback = 0;
    QVERIFY(Sockets::ParseIPv4("127.0.0.1", &loopback));
    // Port 0 lets the system pick a free port, which LocalPort reads back for the connect.
    const Sockets::Handle listener = Sockets::Listen(loopback, 0, 4, &error);
    QVERIFY(listener != Sockets::kInvalidHandle);

    const Sockets::Handle s = Sockets::OpenTcp(&error);
    QVERIFY(Sockets::SetNonBlocking(s, true, &error));
    error = 0;
    QVERIFY(Sockets::StartConnect(s, loopback, Sockets::LocalPort(listener), &error));
    // A loopback connect may finish at once or still be under way, so both results pass.
    QVERIFY(error == 0 || error == Sockets::kWouldBlock);
    QCOMPARE(Sockets::WaitWritable(s, 5000, &error), 1);
    // A failed connect also makes a socket writable, so its outcome is read separately. Starting
    // at -1 keeps an unset outcome from passing as success.
    int outcome = -1;
    QVERIFY(Sockets::PendingError(s, &outcome, &error));
    QCOMPARE(outcome, 0);

    const Sockets::Handle accepted = Sockets::Accept(listener, &error);
    QVERIFY(accepted != Sockets::kInvalidHandle);
    char byte = 0;
    // SetNonBlocking was called on s alone, so this relies on Accept returning a handle that does
    // not wait for data.
    QCOMPARE(Sockets::Receive(s, &byte, 1, &error), std::int64_t(-1));
    QCOMPARE(error, int(Sockets::kWouldBlock));
    Sockets::Close(accepted);
    Sockets::Close(s);
    Sockets::Close(listener);
}

void tst_Sockets::receiveTimeOutIsReportedAsTimedOut()
{
    int error = 0;
    std::uint32_t loopback = 0;
    Sockets::ParseIPv4("127.0.0.1", &loopback);
    const Sockets::Handle listener = Sockets::Listen(loopback, 0, 4, &error);
    const Sockets::Handle s = Sockets::OpenTcp(&error);
    // The system completes the handshake from the listen queue, so this blocking connect can
    // return before Accept runs in the same thread.
    QVERIFY(Sockets::StartConnect(s, loopback, Sockets::LocalPort(listener), &error));
    const Sockets::Handle accepted = Sockets::Accept(listener, &error);
    QVERIFY(Sockets::SetReceiveTimeout(s, 20, &error));
    char byte = 0;
    QCOMPARE(Sockets::Receive(s, &byte, 1, &error), std::int64_t(-1));
    QCOMPARE(error, int(Sockets::kTimedOut));
    // The same blocking socket asked not to wait: nothing there yet.
    QCOMPARE(Sockets::ReceiveNow(s, &byte, 1, &error), std::int64_t(-1));
    QCOMPARE(error, int(Sockets::kWouldBlock));

    Sockets::Close(accepted);
    QCOMPARE(Sockets::Receive(s, &byte, 1, &error), std::int64_t(0));  // the peer closed
    Sockets::Close(s);
    Sockets::Close(listener);
}

QTEST_APPLESS_MAIN(tst_Sockets)
#include "tst_sockets.moc"
