#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The one reader of numbers written in a word of their own, outside the
// game's documents: the engine hands it on to its modules and the tools as
// Tarvik::readWholeNumber and Tarvik::readDecimal (Tarvik/Base/PlainNumber.h,
// which says what each takes).
bool readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t* out, int base = 10);
bool readDecimal(std::string_view text, double low, double high, double* out);

} // namespace platform
