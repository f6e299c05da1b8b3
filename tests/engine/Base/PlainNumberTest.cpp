/*
 * Checks the two strict readers of numbers, readWholeNumber() and readDecimal(), against tables of
 * words. Each row gives a word, its allowed range, whether it should be read and the value
 * expected. The output is preset before each call, so a refused word must both return false and
 * leave that preset in place.
 */
#include "Tarvik/Base/PlainNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// No row of the table expects 77, so finding it afterwards means that nothing was written.
constexpr std::int64_t kUntouched = 77;

// A word is its number whole, within the range, or no number at all; and a
// word that is none leaves what it was to fill as it was.
TEST(PlainNumber, AWordIsItsWholeNumberWithinTheRangeOrNone)
{
    // Both ends of the range are allowed: 10 passes in 0 to 10 and 11 does not. The lowest 64-bit
    // number has no positive counterpart, so a reader that builds the digits first and negates
    // last would overflow on it. The row in base 8 is refused although its digits would suit that
    // base.
    const struct {
        const char* text;
        std::int64_t low;
        std::int64_t high;
        int base;
        bool read;
        std::int64_t value;
    } table[] = {
        {"0", 0, 10, 10, true, 0},
        {"007", 0, 10, 10, true, 7},
        {"-3", -5, 5, 10, true, -3},
        {"-0", 0, 0, 10, true, 0},
        {"10", 0, 10, 10, true, 10},
        {"11", 0, 10, 10, false, 0},
        {"-1", 0, 10, 10, false, 0},
        {"2147483647", 0, INT32_MAX, 10, true, INT32_MAX},
        {"2147483648", 0, INT32_MAX, 10, false, 0},
        // Wrapped through 32 or 64 bits, these would read as 6 and 1.
        {"4294967302", 0, 100, 10, false, 0},
        {"18446744073709551617", 0, 100, 10, false, 0},
        {"99999999999999999999999999999", INT64_MIN, INT64_MAX, 10, false, 0},
        {"9223372036854775807", INT64_MIN, INT64_MAX, 10, true, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, 10, true, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, 10, false, 0},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, 10, false, 0},
        // Only digits: no sign but a leading minus, no blank, no prefix, no fraction.
        {"", 0, 10, 10, false, 0},
        {"-", 0, 10, 10, false, 0},
        {"+3", 0, 10, 10, false, 0},
        {" 3", 0, 10, 10, false, 0},
        {"3 ", 0, 10, 10, false, 0},
        {"3x", 0, 10, 10, false, 0},
        {"0x3", 0, 10, 10, false, 0},
        {"1e3", 0, 5000, 10, false, 0},
        {"1.5", 0, 10, 10, false, 0},
        {"--3", -5, 5, 10, false, 0},
        {"３", 0, 10, 10, false, 0},
        // Base 16: digits of either case, no sign, no prefix.
        {"ff336699", 0, UINT32_MAX, 16, true, 0xff336699},
        {"FF336699", 0, UINT32_MAX, 16, true, 0xff336699},
        {"1ff336699", 0, UINT32_MAX, 16, false, 0},
        {"-1", -5, 5, 16, false, 0},
        {"0x10", 0, 100, 16, false, 0},
        {"fg", 0, 1000, 16, false, 0},
        {"10", 0, 100, 8, false, 0},
    };
    for (const auto& row : table) {
        std::int64_t value = kUntouched;
        // The stream prints the word, range and base, since the line number is the same for each
        // row.
        EXPECT_EQ(Tarvik::readWholeNumber(row.text, row.low, row.high, &value, row.base), row.read)
            << "\"" << row.text << "\" in " << row.low << " to " << row.high << ", base " << row.base;
        EXPECT_EQ(value, row.read ? row.value : kUntouched) << row.text;
    }
}

TEST(PlainNumber, ADecimalMayHoldAFractionAfterItsPoint)
{
    // At most fifteen digits of the long row of threes may count: the expected value is about six
    // double steps below one third, and EXPECT_DOUBLE_EQ forgives four. 100.5 shows that the
    // fraction takes part in the range check, and the 23-digit word is refused although 1e30 would
    // allow it.
    const struct {
        const char* text;
        double low;
        double high;
        bool read;
        double value;
    } table[] = {
        {"8", 0, 100, true, 8.0},
        {"1.25", 0, 100, true, 1.25},
        {"-0.5", -1, 1, true, -0.5},
        {"0.333333333333333333333", 0, 1, true, 0.333333333333333},
        {"100.5", 0, 100, false, 0},
        {"1.", 0, 100, false, 0},
        {".5", 0, 100, false, 0},
        {"1.2.3", 0, 100, false, 0},
        {"1e2", 0, 1000, false, 0},
        {"inf", 0, 1e300, false, 0},
        {"nan", 0, 100, false, 0},
        {"0x10", 0, 100, false, 0},
        {" 1", 0, 100, false, 0},
        {"+1", 0, 100, false, 0},
        {"99999999999999999999999", 0, 1e30, false, 0},
    };
    for (const auto& row : table) {
        // A preset that no row expects, so a refused word that still wrote something is noticed.
        double value = -7.0;
        EXPECT_EQ(Tarvik::readDecimal(row.text, row.low, row.high, &value), row.read) << row.text;
        EXPECT_DOUBLE_EQ(value, row.read ? row.value : -7.0) << row.text;
    }
}

} // namespace
