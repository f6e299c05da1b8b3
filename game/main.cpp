/*
 * Starts log keeping, then leaves the run and exit code to WindowCreator.
 */
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/WindowCreator/WindowCreator.h"

int main()
{
    Tarvik::keepLogFile();
    return Tarvik::WindowCreator::run();
}
