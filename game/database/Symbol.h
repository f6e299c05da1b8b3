#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "picture/container/Container.h"

#include <cstdint>

namespace Nml {
class Element;
}

// A symbol type of the field (a moving figure the party can touch), its
// picture loaded when a field first shows one and released when it ends.
class Database::Symbol {
public:
    static constexpr const char* kFolder = "src/picture/symbol/";
    static constexpr const char* kCharacterFolder = "src/picture/symbol/chara/";

    // A listed type.
    void read(const Nml::Element& element);
    // A character type made for a name the list lacks.
    void makeCharacter(const char* characterName);

    // Loads the picture once, then the model of that name or null.
    Picture::Model* model(const char* modelName);
    // Clears the picture whatever the mark.
    void release();

    Picture::Container picture;
    bool loaded = false;
    String name;
    String picturePath;
    // The cells the symbol covers, as offsets: one pair per "collision", a
    // single (0, 0) without any.
    Array2D<int32_t> collisionX;
    Array2D<int32_t> collisionY;
    bool reaction = false;
    bool floats = false;

private:
    void setPath(const char* folder, const char* file);
    void setSingleCollision();
};
