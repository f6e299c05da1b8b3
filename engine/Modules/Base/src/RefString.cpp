/*
 * Views text by pointer and length without copying it, so the caller's memory must outlive the
 * view; equality compares bytes, not addresses.
 */
#include "Tarvik/Base/RefString.h"

#include <cstring>

namespace Tarvik {

RefString::RefString(const char* text) : mData(text), mSize(static_cast<int>(std::strlen(text)))
{
}

RefString::RefString(const char* data, int size) : mData(data), mSize(size)
{
}

bool RefString::operator==(const RefString& other) const
{
    return mSize == other.mSize && (mSize == 0 || std::memcmp(mData, other.mData, static_cast<std::size_t>(mSize)) == 0);
}

} // namespace Tarvik
