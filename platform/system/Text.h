#pragma once

#include <string>
#include <string_view>

namespace platform {

// Game text is Windows code page 932. SDL, FreeType, message boxes and the
// file system want UTF-8; these convert at those borders. A byte sequence that
// does not convert is replaced by '?' so a damaged name still shows.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf8ToCp932(std::string_view utf8);
// The same, false when any byte did not convert.
bool utf8ToCp932Whole(std::string_view utf8, std::string& out);
// The same for the log, where a damaged byte must still be told: one that
// does not convert is written as '%' and its two upper-case hexadecimal
// digits.
std::string cp932ToUtf8Escaped(std::string_view cp932);

} // namespace platform
