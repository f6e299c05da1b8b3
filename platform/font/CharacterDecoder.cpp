#include "platform/font/CharacterDecoder.h"

#include <iconv.h>

namespace platform::font {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

CharacterDecoder::CharacterDecoder() : mConverter(nullptr)
{
    iconv_t converter = iconv_open("UTF-32LE", "CP932");
    if (converter != kNoConverter) {
        mConverter = converter;
    }
}

CharacterDecoder::~CharacterDecoder()
{
    if (mConverter) {
        iconv_close(static_cast<iconv_t>(mConverter));
    }
}

std::optional<char32_t> CharacterDecoder::decode(uint32_t code)
{
    if (code > 0xFFFF) {
        return std::nullopt;
    }
    if (!mConverter) {
        // Without the conversion tables ASCII still reads the same in both encodings.
        return code < 0x80 ? std::optional<char32_t>(code) : std::nullopt;
    }

    char input[2];
    size_t inputSize = 0;
    if (code > 0xFF) {
        input[inputSize++] = static_cast<char>(code >> 8);
    }
    input[inputSize++] = static_cast<char>(code & 0xFF);

    // Room for two characters, so that a pair that reads as two is seen and refused.
    unsigned char output[8];
    char* in = input;
    size_t inLeft = inputSize;
    char* out = reinterpret_cast<char*>(output);
    size_t outLeft = sizeof(output);

    iconv_t converter = static_cast<iconv_t>(mConverter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    if (result == static_cast<size_t>(-1) || inLeft != 0 || sizeof(output) - outLeft != 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(output[0] | output[1] << 8 | output[2] << 16 | static_cast<uint32_t>(output[3]) << 24);
}

} // namespace platform::font
