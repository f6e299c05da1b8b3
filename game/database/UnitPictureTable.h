#pragma once

#include "database/Database.h"
#include "database/UnitPicture.h"
#include "foundation/containers/Array2D.h"

#include <cstdint>
#include <string>

// The unit pictures: one entry per attribute of the list's root, in
// document order, each loaded on first use.
class Database::UnitPictureTable {
public:
    static constexpr const char* kPath = "src/picture/unit/list.txt";

    void load();

    int32_t count() const { return mPictures.count(); }
    const UnitPicture* at(int32_t i) const { return mPictures.element(i); }
    // The entry with that name, or null.
    const UnitPicture* find(const char* name) const;
    // Every loaded picture is cleared; the battle does this when it ends.
    void release();

    // What data-check and the battle say of a fighter whose picture the
    // list lacks; fighter is "character" or "enemy".
    static std::string lackLine(const char* fighter, const String& fullName, const String& pictureName);

private:
    Array2D<UnitPicture> mPictures;
};
