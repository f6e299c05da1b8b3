#pragma once

#include "foundation/Nml/NumberTable.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Nml {
struct NumberDeclaration;
}

// The numbers of one script command, declared once as a static table beside
// the command's reader, as the data's tables declare theirs
// (foundation/Nml/NumberTable.h). A script may stand in any folder below that
// holds scripts, so the table is registered for each of them: data-check and
// the extremes test find the command's numbers wherever it is written.
//
//     constexpr Nml::NumberDeclaration kSleepNumbers[] = {
//         {"value", 0, 0, kLongestWait, 0, "frames a script waits"},
//     };
//     const CommandNumbers kSleepTable("sleep", kSleepNumbers);
//
// and read as ScriptLoad::declaredInt(element, kSleepTable.at("value")).
class CommandNumbers {
public:
    // The folders of the data tree whose documents are scripts or hold
    // them: the map documents with the start and the common script, the
    // encounter script every fight runs, and the scripts the camp's items
    // run.
    static constexpr const char* kFolders[] = {"src/data/map/", "src/data/encounter/", "src/data/tool/"};
    static constexpr int32_t kFolderCount = sizeof(kFolders) / sizeof(kFolders[0]);

    // Whether the document of the path lies in a folder of kFolders.
    static constexpr bool holdsScripts(std::string_view path)
    {
        for (const char* folder : kFolders) {
            if (path.starts_with(folder)) {
                return true;
            }
        }
        return false;
    }

    // path: the command's keyword, or the keyword and the names of the
    // elements below it that hold the numbers, joined by '.' ("move.command").
    CommandNumbers(const char* path, std::span<const Nml::NumberDeclaration> numbers);

    const Nml::NumberDeclaration& at(const char* key, int32_t index = 0) const { return mTables[0].at(key, index); }

    // The declaration of the key's value of the command of that keyword,
    // whichever source file declares it; null when none stands.
    static const Nml::NumberDeclaration* find(const char* keyword, const char* key, int32_t index = 0);

private:
    // "*.<path>", which the tables name their record by.
    char mRecord[64];
    Nml::NumberTable mTables[kFolderCount];
};
