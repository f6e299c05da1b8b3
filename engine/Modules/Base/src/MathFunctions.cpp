/*
 * Supplies primes, integer square roots and hexadecimal digits by integer arithmetic alone.
 * nextPrime() answers from a table built at compile time while it can, then falls back on trial
 * division bounded by ceilSqrt(), which integerSqrt() also uses. The hex writers fill a caller's
 * buffer.
 */
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Math/Functions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace Tarvik {
namespace Math {
namespace {

// The 1229 primes below 10000, ascending.
constexpr int kPrimeCount = 1229;

constexpr std::array<int, kPrimeCount> makePrimeTable()
{
    std::array<bool, 10000> composite{};
    std::array<int, kPrimeCount> primes{};
    int count = 0;
    for (int i = 2; i < 10000; ++i) {
        if (!composite[i]) {
            primes[count++] = i;
            for (int j = i * i; j < 10000; j += i) {
                composite[j] = true;
            }
        }
    }
    return primes;
}

constexpr std::array<int, kPrimeCount> kPrimes = makePrimeTable();
static_assert(kPrimes[kPrimeCount - 1] == 9973);

// Bitwise square root, two bits a step; unsigned so that arguments near 2^31
// (and the candidates of nextPrime just above) never overflow.
std::uint64_t ceilSqrt(std::uint64_t n)
{
    if (n == 0) {
        return 0;
    }
    int shift = 62;
    while (((n >> shift) & 3u) == 0) {
        shift -= 2;
    }
    std::uint64_t remainder = 0;
    std::uint64_t d = 0; // twice the root found so far
    for (; shift >= 0; shift -= 2) {
        remainder = remainder * 4 + ((n >> shift) & 3u);
        d *= 2;
        if (remainder >= d + 1) {
            remainder -= d + 1;
            d += 2;
        }
    }
    // For n = 10 the two pairs of bits are 2 and 2: the remainder ends at 1 and d at 6, so the
    // root 3 is rounded up to 4.
    std::uint64_t root = d / 2;
    return remainder != 0 ? root + 1 : root;
}

} // namespace

// Rounds up, so 9 gives 3 but 10 gives 4; zero and negative numbers give 0.
int integerSqrt(int n)
{
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(ceilSqrt(static_cast<std::uint64_t>(n)));
}

int nextPrime(int n)
{
    if (n <= 9972) {
        return *std::upper_bound(kPrimes.begin(), kPrimes.end(), n);
    }
    std::int64_t i = (n % 2 == 0) ? std::int64_t(n) + 1 : std::int64_t(n) + 2;
    std::int64_t j = static_cast<std::int64_t>(ceilSqrt(static_cast<std::uint64_t>(i)));
    for (;;) {
        bool prime = true;
        for (std::int64_t k = 3; k <= j; k += 2) {
            if (i % k == 0) {
                prime = false;
                break;
            }
        }
        if (prime) {
            break;
        }
        i += 2;
        // Keeps j at or above the square root of i; one step is enough, as the next square is 2j +
        // 1 further on and i grew by 2.
        if (j * j < i) {
            ++j;
        }
    }
    // INT_MAX is itself prime, so only n = INT_MAX arrives here with too large a number.
    ASSERT(i <= INT_MAX && "nextPrime() : no greater prime fits in an int.");
    return static_cast<int>(i);
}

// Writes exactly digitCount digits, with leading zeros and no terminator, and drops higher digits:
// 0x1A3 in two digits is A3.
int writeHex(char* buffer, unsigned value, int digitCount)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = digitCount - 1; i >= 0; --i) {
        buffer[i] = kDigits[value & 15u];
        value >>= 4;
    }
    return digitCount;
}

int writeHexByte(char* buffer, char character)
{
    return writeHex(buffer, static_cast<unsigned char>(character), 2);
}

} // namespace Math
} // namespace Tarvik
