#pragma once

#include <cstring>

// A pointer to constant text, owning nothing; the fixed name tables are
// arrays of it. Null and the empty text compare equal.
class ConstString {
public:
    ConstString() : mText(nullptr) {}
    ConstString(const char* text) : mText(text) {}

    ConstString& operator=(const char* text)
    {
        mText = text;
        return *this;
    }

    const char* text() const { return mText; }

    bool equals(const char* text) const
    {
        return std::strcmp(mText ? mText : "", text ? text : "") == 0;
    }

private:
    const char* mText;
};
