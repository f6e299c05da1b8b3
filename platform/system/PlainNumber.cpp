/*
 * Reads whole and decimal numbers strictly: the entire text must fit the form, with no spaces,
 * plus sign or exponent. Both readers set a leading minus aside, pass the digits through one
 * magnitude reader that cannot overflow, then apply the sign and the caller's inclusive range. The
 * output is written only on success.
 */
#include "platform/system/PlainNumber.h"

namespace platform {
namespace {

int digitOf(char c, int base)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return 10 + (c - 'a');
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return 10 + (c - 'A');
    }
    return -1;
}

// The magnitude of a run of digits, held at one past 2^63 once it passes
// what any 64-bit value can be; false when the run is empty or holds
// another byte.
constexpr std::uint64_t kBeyond = (std::uint64_t(1) << 63) + 1;

bool readMagnitude(std::string_view digits, int base, std::uint64_t* magnitude)
{
    if (digits.empty()) {
        return false;
    }
    const auto wide = static_cast<std::uint64_t>(base);
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = digitOf(c, base);
        if (digit < 0) {
            return false;
        }
        // Tests before multiplying, so the arithmetic cannot wrap: in base 10, 922337203685477580
        // still takes an 8, giving 2^63 exactly. Once held at kBeyond the value stays there, while
        // later bytes are still checked.
        value = value > (kBeyond - static_cast<std::uint64_t>(digit)) / wide
                    ? kBeyond
                    : value * wide + static_cast<std::uint64_t>(digit);
    }
    *magnitude = value;
    return true;
}

} // namespace

bool readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* out, int base)
{
    if (base != 10 && base != 16) {
        return false;
    }
    const bool negative = base == 10 && !text.empty() && text[0] == '-';
    std::uint64_t magnitude = 0;
    if (!readMagnitude(text.substr(negative ? 1 : 0), base, &magnitude)) {
        return false;
    }
    const std::uint64_t largest = negative ? std::uint64_t(1) << 63 : std::uint64_t(INT64_MAX);
    if (magnitude > largest) {
        return false;
    }
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become INT64_MIN, which has no
    // positive counterpart in 64 bits.
    const std::int64_t value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

bool readDecimal(std::string_view text, double low, double high, double* out)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    std::uint64_t whole = 0;
    // A whole part past 2^63 is held, not read: it is refused.
    if (!readMagnitude(digits.substr(0, point), 10, &whole) || whole == kBeyond) {
        return false;
    }
    double value = static_cast<double>(whole);
    if (point != std::string_view::npos) {
        const std::string_view fraction = digits.substr(point + 1);
        std::uint64_t ignored = 0;
        // Checks the whole fraction for stray bytes and refuses an empty one, as in "5."; this
        // magnitude may be held, so the digits are gathered again below.
        if (!readMagnitude(fraction, 10, &ignored)) {
            return false;
        }
        std::uint64_t kept = 0;
        double scale = 1.0;
        // Fifteen digits stay below 2^53, so kept converts to double exactly; later digits are
        // dropped. For 2.75, kept is 75 and scale 100.
        for (std::size_t i = 0; i < fraction.size() && i < 15; ++i) {
            kept = kept * 10 + static_cast<std::uint64_t>(fraction[i] - '0');
            scale *= 10.0;
        }
        value += static_cast<double>(kept) / scale;
    }
    if (negative) {
        value = -value;
    }
    if (!(value >= low && value <= high)) {
        return false;
    }
    *out = value;
    return true;
}

} // namespace platform
