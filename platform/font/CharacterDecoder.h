#pragma once

#include <cstdint>
#include <optional>

namespace platform::font {

// Turns a CP932 character code (one byte, or lead byte * 256 + trail byte) into a Unicode code
// point. Only a code that is exactly one whole character decodes: a lone lead byte, a pair that
// iconv rejects or that reads as two characters, and anything above 16 bits give nothing.
class CharacterDecoder {
public:
    CharacterDecoder();
    ~CharacterDecoder();
    CharacterDecoder(const CharacterDecoder&) = delete;
    CharacterDecoder& operator=(const CharacterDecoder&) = delete;

    std::optional<char32_t> decode(uint32_t code);

private:
    void* mConverter; // iconv_t, or null when the conversion is unavailable
};

} // namespace platform::font
