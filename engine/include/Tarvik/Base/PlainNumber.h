#pragma once

#include <cstdint>
#include <string_view>

namespace Tarvik {

// Numbers as a person writes them in a word of their own (a tool's command
// line or source, an environment switch), each read against the range of
// what it stands for. A word is the number whole or nothing: no blank, no
// '+', no exponent, no "0x", no digit beyond the range, so that no spelling
// reads as another value. The game's documents have a reader of their own.

// Decimal digits with an optional '-' before them; for base 16, the digits
// 0-9, a-f and A-F and no sign. False, out untouched, for any other text and
// for a value outside low..high.
bool readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* out, int base = 10);

// A whole number as above (of at most 2^63), or one with a fraction after a
// '.' ("1.25"; a digit on each side of it). Fraction digits past the
// fifteenth are read as digits and dropped.
bool readDecimal(std::string_view text, double low, double high, double* out);

} // namespace Tarvik
