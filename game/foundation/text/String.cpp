#include "foundation/text/String.h"

#include "foundation/containers/Array2D.h"

#include "Tarvik/Base/ShiftJis.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t textLength(const char* text)
{
    return static_cast<int32_t>(std::strlen(text));
}

} // namespace

String::String(int32_t capacity) : mText(nullptr), mCapacity(0), mBorrowed(false)
{
    reset(capacity);
}

void String::reset(int32_t capacity)
{
    if (capacity < 1) {
        capacity = 1;
    }
    if (capacity != mCapacity || !mText) {
        char* text = new char[capacity];
        release();
        mText = text;
        mCapacity = capacity;
    }
    mText[0] = '\0';
}

void String::release()
{
    if (!mBorrowed) {
        delete[] mText;
    }
    mText = nullptr;
    mCapacity = 0;
    mBorrowed = false;
}

void String::borrow(char* buffer, int32_t capacity)
{
    release();
    mText = buffer;
    mCapacity = capacity;
    mBorrowed = true;
}

void String::swap(String& other)
{
    char* text = mText;
    const int32_t capacity = mCapacity;
    const bool borrowed = mBorrowed;
    mText = other.mText;
    mCapacity = other.mCapacity;
    mBorrowed = other.mBorrowed;
    other.mText = text;
    other.mCapacity = capacity;
    other.mBorrowed = borrowed;
}

int32_t String::length() const
{
    return mText ? textLength(mText) : 0;
}

bool String::equals(const char* text) const
{
    return std::strcmp(mText ? mText : "", text ? text : "") == 0;
}

void String::assign(const char* text)
{
    if (!text) {
        if (mText) {
            mText[0] = '\0';
        }
        return;
    }
    assign(text, textLength(text));
}

void String::assign(const char* text, int32_t length)
{
    if (length < 0 || !text) {
        length = 0;
    }
    if (!mText) {
        reset(length + 1);
    } else if (mCapacity < length + 1) {
        // The source cannot lie inside a buffer too small to hold it.
        reset(length + 1);
    }
    // The source may be part of this very text.
    if (length > 0) {
        std::memmove(mText, text, static_cast<size_t>(length));
    }
    mText[length] = '\0';
}

void String::formatInt(int32_t value, int32_t width, bool zeroFill)
{
    char field[32];
    std::memset(field, zeroFill ? '0' : ' ', 31);
    field[31] = '\0';
    const int32_t digits = std::snprintf(field + 16, 16, "%d", static_cast<int>(value));
    const char* result = field + 16;
    if (width > 0) {
        if (width > 16) {
            width = 16;
        }
        result = field + 16 + digits - width;
    }
    assign(result);
}

void String::formatIntInColumn(int32_t value, int32_t width, bool zeroFill)
{
    formatInt(value, 0, false);
    if (length() < width) {
        formatInt(value, width, zeroFill);
    }
}

void String::append(const char* text)
{
    if (text) {
        append(text, textLength(text));
    }
}

void String::append(const char* text, int32_t length)
{
    if (!mText || !text || length <= 0) {
        return;
    }
    const int32_t used = textLength(mText);
    const int32_t room = mCapacity - 1 - used;
    const size_t n = Tarvik::characterBoundary(text, static_cast<size_t>(length), static_cast<size_t>(room));
    std::memmove(mText + used, text, n);
    mText[used + n] = '\0';
}

void String::append(char byte)
{
    if (!mText || byte == '\0') {
        return;
    }
    const int32_t used = textLength(mText);
    if (used + 1 < mCapacity) {
        mText[used] = byte;
        mText[used + 1] = '\0';
    }
}

void String::appendInt(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(value));
    append(digits);
}

int32_t String::padRight(int32_t width)
{
    if (!mText) {
        return 0;
    }
    int32_t used = textLength(mText);
    while (used < width && used + 1 < mCapacity) {
        mText[used++] = ' ';
    }
    mText[used] = '\0';
    return used;
}

void String::appendPadded(const char* text, int32_t count)
{
    if (!mText || count <= 0) {
        return;
    }
    const int32_t used = textLength(mText);
    const int32_t room = mCapacity - 1 - used;
    if (count > room) {
        count = room;
    }
    size_t copied = 0;
    if (text) {
        copied = Tarvik::characterBoundary(text, std::strlen(text), static_cast<size_t>(count));
        std::memmove(mText + used, text, copied);
    }
    std::memset(mText + used + copied, ' ', static_cast<size_t>(count) - copied);
    mText[used + count] = '\0';
}

void String::keepDirectory()
{
    if (!mText) {
        return;
    }
    int32_t lastSlash = -1;
    int32_t i = 0;
    while (i < mCapacity && mText[i] != '\0') {
        if (Tarvik::isLeadByte(mText[i]) && i + 1 < mCapacity && mText[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (mText[i] == '/') {
            lastSlash = i;
        }
        ++i;
    }
    if (lastSlash >= 0) {
        mText[lastSlash + 1] = '\0';
    }
}

void String::ellipsize(int32_t count)
{
    // The dots and the terminator need four bytes.
    if (!mText || mCapacity < 4) {
        return;
    }
    const int32_t limit = mCapacity - 4;
    int32_t position = 0;
    int32_t characters = 0;
    while (characters < count && position < limit && mText[position] != '\0') {
        const int32_t width = Tarvik::isLeadByte(mText[position]) && mText[position + 1] != '\0' ? 2 : 1;
        if (position + width > limit) {
            break;
        }
        position += width;
        ++characters;
    }
    if (mText[position] != '\0') {
        std::memcpy(mText + position, "...", 4);
    }
}

void String::wrap(int32_t width)
{
    if (!mText) {
        return;
    }
    const int32_t length = textLength(mText);
    // At most one line break is inserted before each character.
    Array2D<char> work(2 * length + 1);
    char* out = work.element(0);
    int32_t written = 0;
    int32_t column = 0;
    int32_t i = 0;
    while (i < length) {
        const char c = mText[i];
        if (c == '\\' && mText[i + 1] == 'n') {
            out[written++] = '\n';
            column = 0;
            i += 2;
            continue;
        }
        if (c == '\n') {
            column = 0;
        }
        const int32_t characterWidth = Tarvik::isLeadByte(c) && mText[i + 1] != '\0' ? 2 : 1;
        if (column > width) {
            out[written++] = '\n';
            column = 0;
        }
        for (int32_t k = 0; k < characterWidth; ++k) {
            out[written++] = mText[i++];
        }
        column += characterWidth;
    }
    out[written] = '\0';
    assign(out, written);
}

void measureFields(int32_t* countOut, int32_t* longestOut, const char* text, char separator)
{
    int32_t fields = 1;
    int32_t longest = 0;
    int32_t current = 0;
    for (const char* p = text ? text : ""; *p != '\0';) {
        if (Tarvik::isLeadByte(*p) && p[1] != '\0') {
            current += 2;
            p += 2;
            continue;
        }
        if (*p == separator) {
            ++fields;
            longest = current > longest ? current : longest;
            current = 0;
        } else {
            ++current;
        }
        ++p;
    }
    longest = current > longest ? current : longest;
    if (countOut) {
        *countOut = fields;
    }
    if (longestOut) {
        *longestOut = longest;
    }
}
