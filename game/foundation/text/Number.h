#pragma once

#include <cstdint>
#include <string>

// The one reader of numbers in documents. Terms are decimal, or continue in
// base 16 after an 'x' and in base 2 after a 'b' (lower-case digits only);
// '+', '-', '*', '/', '%', '>', '<', '=' and '!' apply left to right without
// precedence; every other byte, the decimal point included, is skipped, so
// documents write fractions as percentages. Each result is stored only when
// its pointer is non-null.
void parseNumber(int32_t* intOut, float* floatOut, const char* text);

// What keeps a text from being a number the reader holds as written: a byte
// that is neither a digit, an operator, a base switch nor a blank (so "1e999"
// and "1.5" are no numbers), a division by zero, or a term or step outside
// the int range ("99999999999999999999", "2147483647+1"). The results are
// parseNumber's all the same.
enum class NumberProblem { None, NotANumber, OutOfRange };
NumberProblem readNumber(int32_t* intOut, float* floatOut, const char* text);
// How a loader reports the problem of the attribute's text: the words that
// stand before the text, "not a number in "<attribute>":" or "a number out
// of range in "<attribute>":".
std::string describeNumberProblem(NumberProblem problem, const char* attribute);
int32_t parseInt(const char* text);
float parseFloat(const char* text);
