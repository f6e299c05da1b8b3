#pragma once

namespace Tarvik {

// A view of constant text that it does not own.
class RefString {
public:
    explicit RefString(const char* text);
    RefString(const char* data, int size);
    ~RefString() { mData = nullptr; }

    const char* data() const { return mData; }
    int size() const { return mSize; }

    bool operator==(const RefString& other) const;
    bool operator!=(const RefString& other) const { return !(*this == other); }

private:
    const char* mData;
    int mSize;
};

} // namespace Tarvik
