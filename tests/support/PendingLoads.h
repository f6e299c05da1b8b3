#pragma once

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Sleep.h"

// Before a picture is drawn to be compared: a file still loading is drawn as
// nothing, and a busy machine's load thread may lag the frames by far.

// Waits of 1 ms: 20 s and more, far beyond what a busy machine takes to load
// the demo's largest file.
constexpr int kLoadWaitSteps = 20000;

// Waits until the file manager (where there is one) has no load pending;
// false when some are still pending after kLoadWaitSteps waits.
inline bool waitForPendingLoads()
{
    for (int step = 0; step < kLoadWaitSteps; ++step) {
        if (Tarvik::FileIO::Manager::pendingLoads() == 0) {
            return true;
        }
        Tarvik::Threading::sleep(1);
    }
    return Tarvik::FileIO::Manager::pendingLoads() == 0;
}
