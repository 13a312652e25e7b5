// Ends by exit() while its network thread waits on the connection, as the
// client does when the X server goes (run by tst_tcpclient). The argument
// is how long the thread runs first, in microseconds.
#include "net/GameMainLoop.h"

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv)
{
    // As the client's: not destroyed on this path.
    static GameMainLoop *loop = new GameMainLoop;
    loop->Start();
    std::this_thread::sleep_for(std::chrono::microseconds(argc > 1 ? std::atoi(argv[1]) : 1000));
    std::exit(0);
}
