/*
 * Wraps the engine's number readers so that a failure comes back as a sentence and success as an
 * empty string. Both readers build that sentence through refusal, which callers can also use
 * directly for rules of their own.
 */
#include "ToolNumbers.h"

#include "Tarvik/Base/PlainNumber.h"

#include <sstream>

namespace ToolNumbers {

std::string refusal(const std::string& name, const std::string& rule, const std::string& word)
{
    return name + " is " + rule + ", not " + word;
}

std::string readWhole(const std::string& word, const std::string& name, std::int64_t low, std::int64_t high,
                      std::int64_t* out)
{
    if (Tarvik::readWholeNumber(word, low, high, out)) {
        return std::string();
    }
    return refusal(name, "a whole number " + std::to_string(low) + " to " + std::to_string(high), word);
}

std::string readDecimal(const std::string& word, const std::string& name, double low, double high, double* out)
{
    if (Tarvik::readDecimal(word, low, high, out)) {
        return std::string();
    }
    // The bounds as a person writes them: 8000, not 8000.000000.
    std::ostringstream range;
    // The stream's default format drops trailing zeros and keeps six significant digits, so 0.5
    // stays "0.5" where std::to_string would give "0.500000".
    range << "a number " << low << " to " << high;
    return refusal(name, range.str(), word);
}

} // namespace ToolNumbers
