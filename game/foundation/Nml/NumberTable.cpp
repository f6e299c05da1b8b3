#include "foundation/Nml/NumberTable.h"

#include "Tarvik/Base/Assert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nml {

namespace {

// Built on first use, so that tables of any source file register whatever
// the order of their files' static construction.
std::vector<const NumberTable*>& registry()
{
    static std::vector<const NumberTable*> tables;
    return tables;
}

} // namespace

int32_t NumberDeclaration::clamped(int64_t value) const
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

NumberTable::NumberTable(const char* document, const char* record, std::span<const NumberDeclaration> numbers)
    : mDocument(document ? document : ""), mRecord(record ? record : ""), mNumbers(numbers)
{
    registry().push_back(this);
}

NumberTable::~NumberTable()
{
    std::vector<const NumberTable*>& tables = registry();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

const NumberDeclaration* NumberTable::find(const char* key, int32_t index) const
{
    const NumberDeclaration* ending = nullptr;
    const NumberDeclaration* other = nullptr;
    const std::size_t length = key ? std::strlen(key) : 0;
    for (const NumberDeclaration& number : mNumbers) {
        if (number.index != index) {
            continue;
        }
        if (key && std::strcmp(number.key, key) == 0) {
            return &number;
        }
        // '.' is never the trail byte of a two-byte character, so an ending
        // that starts with it starts on a character of the key.
        const std::size_t size = std::strlen(number.key);
        if (!ending && number.key[0] == '.' && size < length && std::strcmp(key + length - size, number.key) == 0) {
            ending = &number;
        }
        if (!other && std::strcmp(number.key, NumberDeclaration::kEveryOtherKey) == 0) {
            other = &number;
        }
    }
    return ending ? ending : other;
}

const NumberDeclaration& NumberTable::at(const char* key, int32_t index) const
{
    const NumberDeclaration* number = find(key, index);
    if (!number) {
        Tarvik::assertionFailed(__FILE__, __LINE__,
                                (std::string("NumberTable : ") + mDocument + " " + mRecord + " declares no number " +
                                 (key ? key : "") + "," + std::to_string(index))
                                    .c_str());
    }
    return *number;
}

std::span<const NumberTable* const> NumberTable::all()
{
    return registry();
}

} // namespace Nml
