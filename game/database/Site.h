#pragma once

#include "foundation/Nml/NumberTable.h"
#include "foundation/text/String.h"
#include "database/Database.h"
#include "database/EncounterTable.h"

namespace Nml {
class Element;
}

// A place of the world of "src/data/map/list.txt": its map file, music,
// arrival position and random battles.
class Database::Site {
public:
    // The camera's tilt down past the field's own, which a site and its map
    // document each add: one declaration for both.
    static constexpr Nml::NumberDeclaration kAngleNumbers[] = {
        {"angle", 0, -360, 360, 0, "degrees the camera looks down past the field's own, a turn either way"},
    };

    Site() = default;
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    // "name", "file", "position", "encounter", "save" and "BGM" are required.
    void read(const Nml::Element& element);

    String print;
    String name;
    String file;
    String BGM;
    String scene;
    int32_t position = 0;
    EncounterTable encounter;
    int32_t save = 0;
    bool spot = false;
    float angle = 0.0f;
};
