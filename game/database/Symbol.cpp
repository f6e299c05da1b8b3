/*
 * Describes a symbol by the cells it covers, its two switches and a picture that is loaded when a
 * model is first asked for. Either read fills it from a list element or makeCharacter builds it
 * from a character's name; both set the picture path, which model depends on. Releasing drops the
 * picture but keeps the path, so the next call to model loads it again.
 */
#include "database/Symbol.h"

#include "database/Footprint.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <cstring>

namespace {

constexpr int32_t kReach = Footprint::kReach;

// clang-format off
constexpr Nml::NumberDeclaration kSymbolNumbers[] = {
    {"collision", 0, -kReach, kReach, 0, "a covered cell's offset along x, in cells"},
    {"collision", 1, -kReach, kReach, 0, "a covered cell's offset along y, in cells"},
    {"reaction", 0, INT32_MIN, INT32_MAX, 0, "a switch for answering a touch: any number but 0"},
    {"float", 0, INT32_MIN, INT32_MAX, 0, "a switch for floating: any number but 0"},
};
const Nml::NumberTable kSymbolTable("src/picture/symbol/list.txt", "symbol", kSymbolNumbers);
// clang-format on

} // namespace

void Database::Symbol::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    setPath(kFolder, DataContext::fileName(DataContext::requireAttribute(element, "file")));
    const int32_t pairs = element.attributeCount("collision");
    if (pairs == 0) {
        setSingleCollision();
    } else {
        // The two arrays run in parallel: entry i of both comes from the i-th "collision"
        // attribute, whose first value is x and second is y.
        collisionX.setSize(pairs);
        collisionY.setSize(pairs);
        for (int32_t i = 0; i < pairs; ++i) {
            const Nml::Attribute* pair = element.findAttribute("collision", i);
            *collisionX.element(i) = DataContext::intValue(*pair, kSymbolTable);
            *collisionY.element(i) = DataContext::intValue(*pair, kSymbolTable, 1);
        }
    }
    reaction = DataContext::intValue(DataContext::requireAttribute(element, "reaction"), kSymbolTable) != 0;
    floats = DataContext::intValue(DataContext::requireAttribute(element, "float"), kSymbolTable) != 0;
}

void Database::Symbol::makeCharacter(const char* characterName)
{
    name.assign(characterName);
    setPath(kCharacterFolder, characterName);
    setSingleCollision();
    reaction = true;
    floats = false;
}

void Database::Symbol::setPath(const char* folder, const char* file)
{
    // The size is counted up front for the three appends and the terminator: a folder of 8
    // characters and a file of 5 need 8 + 5 + 4 + 1 = 18.
    picturePath.reset(int32_t(std::strlen(folder) + std::strlen(file) + std::strlen(".txt")) + 1);
    picturePath.append(folder);
    picturePath.append(file);
    picturePath.append(".txt");
}

// One cell at offset 0, 0, so the symbol covers just the cell it stands on.
void Database::Symbol::setSingleCollision()
{
    collisionX.setSize(1);
    collisionY.setSize(1);
    *collisionX.element(0) = 0;
    *collisionY.element(0) = 0;
}

Picture::Model* Database::Symbol::model(const char* modelName)
{
    // The flag decides about loading, not the result of the lookup, so asking for a model the
    // picture lacks does not load the file again.
    if (!loaded) {
        picture.load(picturePath.text());
        loaded = true;
    }
    return picture.findModel(modelName);
}

void Database::Symbol::release()
{
    picture.clear();
    loaded = false;
}
