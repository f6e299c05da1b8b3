#pragma once

#include "Tarvik/Base/Array.h"

#include <string>

namespace Tarvik {

// A text buffer that grows in fixed chunks, so appending never moves earlier
// text. Control bytes (below 32 but tab and line feed, and 127) are stored as
// %XX; bytes from 128 up are the game's Shift-JIS text and stay as they are.
class OStringStream {
public:
    explicit OStringStream(int chunkSize);
    OStringStream(const OStringStream&) = delete;
    OStringStream& operator=(const OStringStream&) = delete;
    ~OStringStream();

    OStringStream& operator<<(char c);
    OStringStream& operator<<(const char* text);
    OStringStream& operator<<(const std::string& text);

    int size() const;
    void clear();
    // Sizes the (empty) array to size() + 1 and copies the text with a zero
    // byte at the end; the stream is unchanged.
    void get(Array<char>* out) const;

private:
    class Impl;
    Impl* mImpl;
};

} // namespace Tarvik
