// kv-test-server: the local login and world servers for trying the client
// by hand. Listens on 127.0.0.1 until interrupted.
#include "SampleWorld.h"
#include "TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

// Turns the options into a list of worlds and a script, starts the server, prints its ports and
// then runs the event loop until the process ends. Returns 1 when the server cannot listen.
int main(int argc, char **argv)
{
    // Must exist before the parser reads the arguments from it and before the timer and the event
    // loop are used.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local login and world servers for the client."));
    parser.addHelpOption();
    // Defaults are text, like typed values; the numbers are converted where the options are read
    // further down.
    const QCommandLineOption port(QStringLiteral("login-port"), QStringLiteral("Login server port."),
                                  QStringLiteral("port"), QStringLiteral("6385"));
    const QCommandLineOption worlds(QStringLiteral("worlds"), QStringLiteral("Number of worlds (1-20)."),
                                    QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption account(QStringLiteral("account"), QStringLiteral("Accepted account."),
                                     QStringLiteral("name"), QStringLiteral("account"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Accepted password."),
                                      QStringLiteral("text"), QStringLiteral("secret"));
    const QCommandLineOption queue(QStringLiteral("queue"),
                                   QStringLiteral("Queue entering at this position; the queue moves on within 5 seconds, "
                                                  "and the client's next try a minute later gets in."),
                                   QStringLiteral("position"), QStringLiteral("0"));
    const QCommandLineOption refuseLogin(QStringLiteral("refuse-login"),
                                         QStringLiteral("Refuse every login with this code."), QStringLiteral("code"),
                                         QStringLiteral("0"));
    const QCommandLineOption refuseWorld(QStringLiteral("refuse-world"),
                                         QStringLiteral("Refuse the world login of the play step; the one that "
                                                        "fetches the characters after a login goes through."));
    const QCommandLineOption refuseLogout(QStringLiteral("refuse-logout"), QStringLiteral("Refuse logging out."));
    // The default is -1 because 0 is itself a sub-code, so 0 could not mean that no check was
    // asked for. For the same reason the value is read below with toInt, which keeps the sign.
    const QCommandLineOption deviceCheck(QStringLiteral("device-check"),
                                         QStringLiteral("Ask a login from a new device for its code; a wrong "
                                                        "code is answered by sub-code 0 with 0, else by 2 (0-2)."),
                                         QStringLiteral("sub-code"), QStringLiteral("-1"));
    const QCommandLineOption singleFrames(QStringLiteral("single-frames"),
                                          QStringLiteral("Keep one message per frame after the session start."));
    // The help text takes its scene names from AccountScene::Names(), so the list is not repeated
    // here. Without the option, FromName below gets an empty text.
    const QCommandLineOption accountScene(
        QStringLiteral("account-scene"),
        QStringLiteral("After entering, show an account window: %1.").arg(AccountScene::Names().join(QStringLiteral(", "))),
        QStringLiteral("scene"));
    const QCommandLineOption noHud(QStringLiteral("no-hud-scene"),
                                   QStringLiteral("Show the world without the head-up scene and its loot notices."));
    const QCommandLineOption malformedOffers(QStringLiteral("malformed-offers"),
                                             QStringLiteral("Answer the merchant's trade with an offer to refuse."));
    const QCommandLineOption outfits(QStringLiteral("outfits"),
                                     QStringLiteral("Answer the store request with the outfit list."));
    // An option has to be in this list to be accepted: the parser treats one it does not know as
    // an error.
    parser.addOptions({port, worlds, account, password, queue, refuseLogin, refuseWorld, refuseLogout, deviceCheck,
                       singleFrames, accountScene, noHud, malformedOffers, outfits});
    // Ends the program itself after printing the help or an error about the options, so the code
    // below runs only with options that parsed.
    parser.process(app);

    QVector<TestServer::World> list;
    // Text that is no number converts to 0 and so gives one world; 50 gives 20. The loops below,
    // and the ports printed at the end, rely on n being the length of the list.
    const int n = qBound(1, parser.value(worlds).toInt(), 20);
    for (int i = 0; i < n; ++i) {
        TestServer::World w;
        // Ids and names count from 1, while WorldPort below takes the index from 0: world 1 has
        // its port at index 0.
        w.id = std::uint32_t(i + 1);
        w.name = QStringLiteral("World %1").arg(i + 1);
        list.push_back(w);
    }
    TestServer server;
    if (!server.Start(std::uint16_t(parser.value(port).toUInt()), list)) {
        QTextStream(stderr) << "Cannot listen on 127.0.0.1 port " << parser.value(port) << ".\n";
        return 1;
    }
    // The sample script is the base, and the options replace just the fields set below; the others
    // keep the sample's values.
    TestServer::Script script = SampleWorld::Script();
    script.account = parser.value(account).toUtf8();
    script.password = parser.value(password).toUtf8();
    script.queuePosition = std::uint16_t(parser.value(queue).toUInt());
    script.loginRefusal = std::uint16_t(parser.value(refuseLogin).toUInt());
    // The switch is turned round: 1 lets the login through and 0 refuses it, so giving the option
    // yields 0. The logout result works the same way.
    script.worldLoginResult = parser.isSet(refuseWorld) ? 0 : 1;
    // Set whether or not a refusal was asked for; it belongs to the promise in the help of
    // refuse-world that the login fetching the characters goes through.
    script.refusalSparesList = true;
    script.logoutResult = parser.isSet(refuseLogout) ? 0 : 1;
    script.deviceCheck = parser.value(deviceCheck).toInt();
    // Also turned round: the option asks for single messages, the field for several in a frame.
    script.multiMessage = !parser.isSet(singleFrames);
    script.accountScene = AccountScene::FromName(parser.value(accountScene));
    script.hudScene = !parser.isSet(noHud);
    script.npcScene.malformedOffers = parser.isSet(malformedOffers);
    script.characterScene.outfitsForStoreRequest = parser.isSet(outfits);
    script.printRequests = true;
    server.SetScript(script);
    server.SetCharacters(SampleWorld::Characters());

    // Whoever waits in the queue gets in at the next tick.
    QTimer queueTick;
    // The lambda holds a reference to server, which is declared before the timer and so outlives
    // it. The timer repeats, so the queue is released every 5 seconds for as long as the program
    // runs, and not at all when the queue position is 0.
    QObject::connect(&queueTick, &QTimer::timeout, [&server] { server.ReleaseQueue(); });
    if (script.queuePosition)
        queueTick.start(5000);

    // The ports are asked from the server after Start, not copied from the options, which name no
    // port for the worlds.
    QTextStream out(stdout);
    out << "login server 127.0.0.1:" << server.LoginPort() << "\n";
    for (int i = 0; i < n; ++i)
        out << list[i].name << " 127.0.0.1:" << server.WorldPort(i) << "\n";
    // The stream buffers its text and exec() does not return while the servers run, so without the
    // flush the addresses could stay unseen until the end.
    out.flush();
    return app.exec();
}
