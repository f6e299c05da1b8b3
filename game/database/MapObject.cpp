/*
 * Reads one field object's record and holds its picture, which is loaded on demand. read() fills
 * the fields and builds the path but loads no picture. model() goes through load(), where the mark
 * keeps the work to one time until release() clears picture and mark together. read() has to come
 * first, because load() uses the path it builds.
 */
#include "database/MapObject.h"

#include "database/Footprint.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <cstring>

namespace {

constexpr int32_t kReach = Footprint::kReach;

// clang-format off
constexpr Nml::NumberDeclaration kObjectNumbers[] = {
    // The list's own count bounds it.
    {"number", 0, 0, INT32_MAX, 0, "the entry of the list an object fills", true},
    {"keepOut", 0, -kReach, kReach, 0, "a kept-out cell's offset along x, in cells"},
    {"keepOut", 1, -kReach, kReach, 0, "a kept-out cell's offset along y, in cells"},
    {"lighting", 0, INT32_MIN, INT32_MAX, 0, "a switch for the field's lights: any number but 0"},
    {"disappear", 0, INT32_MIN, INT32_MAX, 0, "a switch for fading before the camera: any number but 0"},
};
const Nml::NumberTable kObjectTable("src/picture/map/object/list.txt", "object", kObjectNumbers);
// clang-format on

} // namespace

const Nml::NumberTable& Database::MapObject::numbers()
{
    return kObjectTable;
}

void Database::MapObject::read(const Nml::Element& element)
{
    // An entry can be read twice. Without this the mark could stay set and the old picture would
    // be served under the new path.
    release();
    const char* file = DataContext::fileName(DataContext::requireAttribute(element, "file"));
    // Room for the three parts and the closing zero: for the file "tree" that is 23 + 4 + 4 + 1 =
    // 32.
    picturePath.reset(int32_t(std::strlen(kFolder) + std::strlen(file) + std::strlen(".txt")) + 1);
    picturePath.append(kFolder);
    picturePath.append(file);
    picturePath.append(".txt");

    const int32_t pairs = element.attributeCount("keepOut");
    // Both arrays have the same length, and index i in the two together gives one cell.
    keepOutX.setSize(pairs);
    keepOutY.setSize(pairs);
    for (int32_t i = 0; i < pairs; ++i) {
        const Nml::Attribute* pair = element.findAttribute("keepOut", i);
        *keepOutX.element(i) = DataContext::intValue(*pair, kObjectTable);
        *keepOutY.element(i) = DataContext::intValue(*pair, kObjectTable, 1);
    }

    materials.setSize(element.childCount("materials"));
    for (int32_t i = 0; i < materials.count(); ++i) {
        materials.element(i)->load(*element.findChild("materials", i));
    }
    lighting = DataContext::intValue(DataContext::requireAttribute(element, "lighting"), kObjectTable) != 0;
    const Nml::Attribute* vanish = element.findAttribute("disappear");
    // A missing attribute means false, which also overwrites what an earlier read left; "lighting"
    // above is required instead.
    disappear = vanish && DataContext::intValue(*vanish, kObjectTable) != 0;
}

void Database::MapObject::load()
{
    if (!loaded) {
        picture.load(picturePath.text());
        loaded = true;
    }
}

// The model is looked up in the picture that release() clears, so ask again after a release
// instead of keeping the pointer.
Picture::Model* Database::MapObject::model(const char* name)
{
    load();
    return picture.findModel(name);
}

void Database::MapObject::release()
{
    picture.clear();
    loaded = false;
}
