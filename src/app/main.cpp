// The program only runs the client's start-up sequence; everything else
// lives in the libraries so that tests can reach it.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "korvalithe: the client's start-up is not built yet\n");
    return 0;
}
