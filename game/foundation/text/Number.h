#pragma once

#include <cstdint>

// The one reader of numbers in documents. Terms are decimal, or continue in
// base 16 after an 'x' and in base 2 after a 'b' (lower-case digits only);
// '+', '-', '*', '/', '%', '>', '<', '=' and '!' apply left to right without
// precedence; every other byte, the decimal point included, is skipped, so
// documents write fractions as percentages. Each result is stored only when
// its pointer is non-null.
void parseNumber(int32_t* intOut, float* floatOut, const char* text);
int32_t parseInt(const char* text);
float parseFloat(const char* text);
