#include "platform/system/Text.h"

#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

// What stands for a byte that does not convert.
enum class Mark { question, hex };

std::string convert(const char* to, const char* from, std::string_view input, Mark mark = Mark::question)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::string(input);
    }
    out.reserve(input.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, sizeof(buffer) - dstLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: skip one byte of the input and mark the spot.
            if (mark == Mark::hex) {
                static const char kDigits[] = "0123456789ABCDEF";
                const unsigned char b = static_cast<unsigned char>(*in);
                out.push_back('%');
                out.push_back(kDigits[b >> 4]);
                out.push_back(kDigits[b & 15]);
            } else {
                out.push_back('?');
            }
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string cp932ToUtf8(std::string_view cp932)
{
    return convert("UTF-8", "CP932", cp932);
}

std::string cp932ToUtf8Escaped(std::string_view cp932)
{
    return convert("UTF-8", "CP932", cp932, Mark::hex);
}

std::string utf8ToCp932(std::string_view utf8)
{
    return convert("CP932", "UTF-8", utf8);
}

} // namespace platform
