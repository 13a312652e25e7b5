// The program only runs the client's start-up sequence; everything else
// lives in the libraries so that tests can reach it.
#include "app/ClientStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ClientStartup::PrepareApplication();
    QApplication app(argc, argv);
    ClientStartup client;
    if (client.Start())
        client.Run();
    client.Shutdown();
    return 0;
}
