#pragma once

#include <string>
#include <string_view>

namespace platform {

// Game text is Windows code page 932. SDL, FreeType, message boxes and the
// file system want UTF-8; these convert at those borders. A byte sequence that
// does not convert is replaced by '?' so a damaged name still shows.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf8ToCp932(std::string_view utf8);

} // namespace platform
