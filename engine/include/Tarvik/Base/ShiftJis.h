#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvik {

// The one rule of the project for Shift-JIS (code page 932): a lead byte opens
// a two-byte character. Half-width katakana (0xA1-0xDF) stand alone.
constexpr bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

constexpr bool isLeadByte(char c)
{
    return isLeadByte(static_cast<unsigned char>(c));
}

// What may follow a lead byte: 0x40-0x7E and 0x80-0xFC. Anything else after
// a lead byte is no character (a text cut or damaged), never text to take.
constexpr bool isTrailByte(unsigned char c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

constexpr bool isTrailByte(char c)
{
    return isTrailByte(static_cast<unsigned char>(c));
}

// The longest prefix of the text, at most limit bytes, that ends on a
// character boundary (a two-byte character is never split).
std::size_t characterBoundary(const char* text, std::size_t length, std::size_t limit);

// Copies the zero-terminated text into a buffer of the given capacity, cut on a
// character boundary, always terminated. Returns the number of bytes copied.
std::size_t copyText(char* destination, std::size_t capacity, const char* source);

// Game text to UTF-8 and back, for a program that prints game text or takes
// names from its command line (the tools): a byte sequence that does not
// convert becomes '?'.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf8ToCp932(std::string_view utf8);
// The same for a text that must convert whole (a document a tool reads):
// false when any byte did not.
bool utf8ToCp932Whole(std::string_view utf8, std::string& out);

} // namespace Tarvik
