#include "platform/system/Text.h"

#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

// What stands for a byte that does not convert.
enum class Mark { question, hex };

// A conversion opened once for its thread: opening one looks its modules up
// every time, and a path is converted at every file the engine opens.
class Conversion {
public:
    Conversion(const char* to, const char* from) : mDescriptor(iconv_open(to, from)) {}
    ~Conversion()
    {
        if (valid()) {
            iconv_close(mDescriptor);
        }
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool valid() const { return mDescriptor != reinterpret_cast<iconv_t>(-1); }
    // The descriptor, back in its initial state.
    iconv_t reset()
    {
        iconv(mDescriptor, nullptr, nullptr, nullptr, nullptr);
        return mDescriptor;
    }

private:
    iconv_t mDescriptor;
};

// Sets *whole false where a byte does not convert.
std::string convert(Conversion& conversion, std::string_view input, Mark mark = Mark::question, bool* whole = nullptr)
{
    std::string out;
    if (!conversion.valid()) {
        if (whole != nullptr) {
            *whole = false;
        }
        return std::string(input);
    }
    iconv_t cd = conversion.reset();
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
            if (whole != nullptr) {
                *whole = false;
            }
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
    return out;
}

Conversion& fromCp932()
{
    thread_local Conversion conversion("UTF-8", "CP932");
    return conversion;
}

Conversion& toCp932()
{
    thread_local Conversion conversion("CP932", "UTF-8");
    return conversion;
}

} // namespace

std::string cp932ToUtf8(std::string_view cp932)
{
    return convert(fromCp932(), cp932);
}

std::string cp932ToUtf8Escaped(std::string_view cp932)
{
    return convert(fromCp932(), cp932, Mark::hex);
}

std::string utf8ToCp932(std::string_view utf8)
{
    return convert(toCp932(), utf8);
}

bool utf8ToCp932Whole(std::string_view utf8, std::string& out)
{
    bool whole = true;
    out = convert(toCp932(), utf8, Mark::question, &whole);
    return whole;
}

} // namespace platform
