/*
 * Writes a command's "*.path" record once and gives the same numbers to a table for each script
 * folder, so a lookup by keyword needs to search only one folder's tables.
 */
#include "script/CommandNumbers.h"

#include "Tarvik/Base/Assert.h"

#include <cstring>
#include <string>

namespace {

const char* recordOf(char* out, std::size_t capacity, const char* path)
{
    const std::size_t length = path ? std::strlen(path) : 0;
    // The 3 extra bytes are "*." and the terminating zero: a 64-byte record takes a path of at
    // most 61 bytes.
    if (length + 3 > capacity) {
        Tarvik::assertionFailed(__FILE__, __LINE__,
                                (std::string("CommandNumbers : the path is too long: ") + path).c_str());
    }
    std::memcpy(out, "*.", 2);
    std::memcpy(out + 2, path, length);
    out[length + 2] = '\0';
    return out;
}

} // namespace

// The first table's initializer fills mRecord, which the next two then reuse, so it must stay
// first.
CommandNumbers::CommandNumbers(const char* path, std::span<const Nml::NumberDeclaration> numbers)
    : mTables{{kFolders[0], recordOf(mRecord, sizeof(mRecord), path), numbers},
              {kFolders[1], mRecord, numbers},
              {kFolders[2], mRecord, numbers}}
{
    static_assert(kFolderCount == 3, "a table for each folder of scripts");
}

const Nml::NumberDeclaration* CommandNumbers::find(const char* keyword, const char* key, int32_t index)
{
    if (!keyword) {
        return nullptr;
    }
    const std::string record = std::string("*.") + keyword;
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        // The whole record must match: "move" does not find "*.move.command". A matching table
        // without the key lets the search go on.
        if (std::strcmp(table->document(), kFolders[0]) == 0 && record == table->record()) {
            if (const Nml::NumberDeclaration* number = table->find(key, index)) {
                return number;
            }
        }
    }
    return nullptr;
}
