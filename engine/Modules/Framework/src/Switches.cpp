/*
 * Reads a whole number from an environment variable and gives the fallback when there is none
 * within the range.
 */
#include "Switches.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/PlainNumber.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace Tarvik {

int switchValue(const char* name, int low, int high, int fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || text[0] == '\0') {
        return fallback;
    }
    std::int64_t value = 0;
    if (!readWholeNumber(text, low, high, &value)) {
        gDebugStream << "Framework : " << name << " is a whole number " << std::to_string(low) << " to "
                     << std::to_string(high) << ", not \"" << text << "\"; it is not taken" << endl;
        return fallback;
    }
    // The value was read against two int bounds, so narrowing it from 64 bits loses nothing.
    return static_cast<int>(value);
}

} // namespace Tarvik
