/*
 * Forwards both number readers to the platform layer unchanged, so the range limits, the base and
 * the result are handled there.
 */
#include "Tarvik/Base/PlainNumber.h"

#include "platform/system/PlainNumber.h"

namespace Tarvik {

bool readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* out, int base)
{
    return platform::readWholeNumber(text, low, high, out, base);
}

bool readDecimal(std::string_view text, double low, double high, double* out)
{
    return platform::readDecimal(text, low, high, out);
}

} // namespace Tarvik
