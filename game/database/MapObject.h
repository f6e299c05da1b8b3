#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "picture/container/Container.h"
#include "picture/draw/Material.h"

#include <cstdint>

namespace Nml {
class Element;
class NumberTable;
} // namespace Nml

// An object that stands on the field maps (a tree, a pillar), its picture
// loaded when a map first asks for one of its models.
class Database::MapObject {
public:
    static constexpr const char* kFolder = "src/picture/map/object/";
    // The numbers of an "object" of the list, its "number" among them.
    static const Nml::NumberTable& numbers();

    // Resets every field first: two objects of one number overwrite the
    // same entry.
    void read(const Nml::Element& element);

    // Loads the picture once, then the model of that name or null.
    Picture::Model* model(const char* name);
    void load();
    // Clears the picture whatever the mark; the next request loads it again.
    void release();

    Picture::Container picture;
    bool loaded = false;
    String picturePath;
    // One cell per "keepOut" pair: the x values and the y values.
    Array2D<int32_t> keepOutX;
    Array2D<int32_t> keepOutY;
    // One per "materials" child.
    Array2D<Picture::Material> materials;
    bool lighting = false;
    bool disappear = false;
};
