#include "Tarvik/Base/DebugStream.h"

// Until the window creator exists, the program only proves that the engine
// links and logs.
int main()
{
    gDebugStream.create();
    gDebugStream << "Game : engine base ready" << Tarvik::endl;
    gDebugStream.destroy();
    return 0;
}
