/*
 * Sleeps through the platform call; negative times become 0, since -1 cast to unsigned would be
 * 4294967295.
 */
#include "Tarvik/Threading/Sleep.h"

#include "platform/system/Sleep.h"

namespace Tarvik {
namespace Threading {

void sleep(int milliseconds)
{
    platform::sleepMilliseconds(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0u);
}

} // namespace Threading
} // namespace Tarvik
