#pragma once

#include <cstdint>
#include <string>

// The one reader of numbers in documents. Terms are decimal, or continue in
// base 16 after an 'x' and in base 2 after a 'b' (lower-case digits only);
// '+', '-', '*', '/', '%', '>', '<', '=' and '!' apply left to right without
// precedence; every other byte, the decimal point included, is skipped, so
// documents write fractions as percentages. There is no reader that takes
// any text as some number: each reads against a range, and says what keeps
// a text from being a number in it.

// What keeps a text from being a number the reader holds as written: a byte
// that is neither a digit, an operator, a base switch nor a blank (so "1e999"
// and "1.5" are no numbers), a division by zero, or a term or step outside
// the int range ("99999999999999999999", "2147483647+1"); for
// readNumberWithin, a value outside the range asked for. Each result is
// stored only when its pointer is non-null, and is a number to keep only
// without a problem (the float takes each term as written, held at one past
// the int range, never a wrapped one).
enum class NumberProblem { None, NotANumber, OutOfRange, OutsideRange };
NumberProblem readNumber(int32_t* intOut, float* floatOut, const char* text);
// readNumber, and the value within low..high: the int result, or for a
// float reader (intOut null) the float one, which keeps fractions ("10/4"
// is 2.5).
NumberProblem readNumberWithin(int32_t low, int32_t high, int32_t* intOut, float* floatOut, const char* text);
// The same for a reader of an int or of a float; out is set only without a
// problem.
inline NumberProblem readWithin(int32_t low, int32_t high, int32_t& out, const char* text)
{
    return readNumberWithin(low, high, &out, nullptr, text);
}
inline NumberProblem readWithin(int32_t low, int32_t high, float& out, const char* text)
{
    return readNumberWithin(low, high, nullptr, &out, text);
}
// A colour's 32 bits, or another number that stands for its bits: one term
// of up to 32 bits ("xc0ffe080"), or a number of the int range, taken as its
// two's complement; null reads as no number.
NumberProblem readBits(uint32_t* out, const char* text);
// How a loader reports the problem of the attribute's text: the words that
// stand before the text, "not a number in "<attribute>":", "a number out
// of range in "<attribute>":" or ""<attribute>" outside <low> to <high>:".
std::string describeNumberProblem(NumberProblem problem, const char* attribute, int32_t low = INT32_MIN,
                                  int32_t high = INT32_MAX);
