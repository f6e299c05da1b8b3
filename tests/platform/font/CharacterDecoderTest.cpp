#include "platform/font/CharacterDecoder.h"

#include <gtest/gtest.h>

namespace {

using platform::font::CharacterDecoder;

struct Decoded {
    uint32_t code;
    char32_t character;
};

TEST(CharacterDecoder, DecodesOneAndTwoByteCharactersAsCodePage932)
{
    const Decoded cases[] = {
        {0x41, U'A'},    {0x20, U' '},        {0xB1, U'\uFF71'}, // half-width katakana a
        {0x82A0, U'あ'}, {0x835C, U'ソ'},                        // trail byte 0x5C, the path separator's value
        {0x8ABF, U'漢'}, {0x8160, U'\uFF5E'}, // the full-width tilde, where SHIFT_JIS would give the wave dash
        {0x8740, U'①'},                       // NEC special character, only in code page 932
    };
    CharacterDecoder decoder;
    for (const Decoded& c : cases) {
        EXPECT_EQ(decoder.decode(c.code), std::optional<char32_t>(c.character)) << std::hex << c.code;
    }
}

TEST(CharacterDecoder, RefusesCodesThatAreNotExactlyOneCharacter)
{
    const uint32_t cases[] = {
        0x81,   // a lead byte alone
        0xE0,   // a lead byte alone, upper range
        0x8100, // a lead byte with a byte that is no trail
        0x817F, // 0x7F is never a trail byte
        0x4142, // two one-byte characters
        0x80,   // unassigned single bytes
        0xA0,    0xFF, 0xFFFF,
        0x10041, // beyond 16 bits
    };
    CharacterDecoder decoder;
    for (uint32_t code : cases) {
        EXPECT_EQ(decoder.decode(code), std::nullopt) << std::hex << code;
    }
    // A refusal leaves the converter ready for the next character.
    EXPECT_EQ(decoder.decode(0x82A0), std::optional<char32_t>(U'あ'));
}

} // namespace
