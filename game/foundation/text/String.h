#pragma once

#include <cstdint>

// The game's heap string. It has a capacity (terminator included) that only
// assignment grows; every append stays inside the buffer the caller reserved,
// cut on a character boundary when it does not fit. Game text is Shift-JIS and
// a two-byte character is never split.
class String {
public:
    String() : mText(nullptr), mCapacity(0), mBorrowed(false) {}
    explicit String(int32_t capacity);
    String(const String&) = delete;
    String& operator=(const String&) = delete;
    ~String() { release(); }

    // A buffer of exactly this many bytes (kept when the size is the same),
    // holding the empty text.
    void reset(int32_t capacity);
    void release();
    // Takes a buffer of capacity bytes that the string does not own (a
    // document's arena), already holding a NUL-terminated text: it is never
    // freed here, and a text too long for it moves the string to a buffer of
    // its own.
    void borrow(char* buffer, int32_t capacity);
    // Exchanges the texts with their buffers.
    void swap(String& other);

    const char* text() const { return mText; }
    int32_t capacity() const { return mCapacity; }
    int32_t length() const;
    char at(int32_t index) const { return mText[index]; }

    // A null text on either side counts as the empty text.
    bool equals(const char* text) const;
    bool operator==(const char* text) const { return equals(text); }
    bool operator==(const String& other) const { return equals(other.mText); }

    void assign(const char* text);
    // The first length bytes of text (which need no terminator there).
    void assign(const char* text, int32_t length);
    void assign(const String& other) { assign(other.mText); }

    void setInt(int32_t value) { formatInt(value, 0, false); }
    // The number right-aligned in width characters (0: as long as it is),
    // padded on the left, cut to its last width characters when longer.
    void formatInt(int32_t value, int32_t width, bool zeroFill);
    // As formatInt for a number shown in a column of width characters: a
    // longer number is kept whole and runs past the column, where formatInt
    // keeps only its last digits (as stored names and fields need).
    void formatIntInColumn(int32_t value, int32_t width, bool zeroFill);

    void append(const char* text);
    void append(const char* text, int32_t length);
    void append(char byte);
    void appendInt(int32_t value);
    int32_t padRight(int32_t width);
    void appendPadded(const char* text, int32_t count);

    // Cuts the text after its last '/'.
    void keepDirectory();
    // Keeps count characters and replaces what follows by "...".
    void ellipsize(int32_t count);
    // Breaks the text into lines of width + 1 one-byte characters; the two
    // bytes '\' 'n' become a line break.
    void wrap(int32_t width);

private:
    char* mText;
    int32_t mCapacity;
    bool mBorrowed;
};

// Stores the number of fields separated by the separator byte and the length
// in bytes of the longest, each only when its pointer is non-null.
void measureFields(int32_t* countOut, int32_t* longestOut, const char* text, char separator);
