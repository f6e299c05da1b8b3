/*
 * Reads the map list into walls and chips and the object list into numbered entries. A chip stores
 * a pointer to its wall, so walls are read before chips; the objects come last from their own
 * document. Walls and chips that name the same path share one texture entry, and reading them only
 * notes that path. release() drops object pictures and textures but leaves all records in place,
 * so the tables need no second load for the next map.
 */
#include "database/MapPictures.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <cstring>

namespace {

// clang-format off
// A cell of a map holds its chip as x and y of 8 bits each, which name the
// chip's record here.
constexpr Nml::NumberDeclaration kChipNumbers[] = {
    {"x", 0, 0, 255, 0, "a chip's column in the chip layer's cells", true},
    {"y", 0, 0, 255, 0, "a chip's row in the chip layer's cells", true},
};
const Nml::NumberTable kChipTable("src/picture/map/list.txt", "chip", kChipNumbers);
// clang-format on

} // namespace

void Database::MapPictures::load()
{
    Nml::Document document;
    document.load(kPath);
    DataContext::set(kPath, -1);
    // Walls first, so that a chip finds its wall wherever the list puts it.
    mWalls.setSize(document.childCount("wall"));
    // Both arrays get their final size before a record is read. Chips keep pointers into the wall
    // array, so it must not be resized after the second pass has begun.
    mChips.setSize(document.childCount("chip"));
    int32_t walls = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); !it.atEnd(); it.next()) {
        if (it.current()->name().equals("wall")) {
            DataContext::setRecord(walls);
            // The counter is both the record number and the array index, so it advances only after
            // setRecord has used it.
            readWall(*mWalls.element(walls++), *it.current());
        }
    }
    int32_t chips = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); !it.atEnd(); it.next()) {
        if (it.current()->name().equals("chip")) {
            DataContext::setRecord(chips);
            readChip(*mChips.element(chips++), *it.current());
        }
    }
    DataContext::clear();
    // Comes after the clear because it sets a context of its own for the object list.
    loadObjects();
}

void Database::MapPictures::readWall(Wall& wall, const Nml::Element& element)
{
    wall.name.assign(DataContext::requireAttribute(element, "name").value(0));
    if (const Nml::Attribute* file = element.findAttribute("file")) {
        // Only the path is registered here; no texture is loaded. Parts a wall leaves out keep the
        // defaults of the class.
        wall.texture = sharedTexture(kWallFolder, DataContext::fileName(*file));
    }
    if (const Nml::Element* material = element.findChild("materials")) {
        wall.material.load(*material);
    }
    if (const Nml::Element* animation = element.findChild("animation")) {
        wall.animation.reset(new Picture::Animation());
        wall.animation->load(*animation);
    }
    if (const Nml::Attribute* bottom = element.findAttribute("bottom")) {
        wall.bottom = DataContext::colorValue(*bottom);
    }
}

void Database::MapPictures::readChip(Chip& chip, const Nml::Element& element)
{
    chip.x = DataContext::intValue(DataContext::requireAttribute(element, "x"), kChipTable);
    chip.y = DataContext::intValue(DataContext::requireAttribute(element, "y"), kChipTable);
    if (const Nml::Attribute* wall = element.findAttribute("wall")) {
        // An unknown wall name is no failure: the chip keeps null, so users of the pointer have to
        // test it.
        chip.wall = findWall(DataContext::text(*wall));
    }
    if (const Nml::Attribute* file = element.findAttribute("file")) {
        chip.texture = sharedTexture(kChipFolder, DataContext::fileName(*file));
    }
    // Being present is what sets these four flags. Their values are not read, so even "water" with
    // the value 0 counts as set.
    chip.section = element.findAttribute("section") != nullptr;
    chip.water = element.findAttribute("water") != nullptr;
    chip.cylinder = element.findAttribute("cylinder") != nullptr;
    chip.floats = element.findAttribute("float") != nullptr;
}

void Database::MapPictures::loadObjects()
{
    Nml::Document document;
    document.load(kObjectPath);
    DataContext::set(kObjectPath, -1);
    const int32_t n = document.childCount("object");
    // The size is the number of "object" children, so n objects with distinct numbers 0 to n - 1
    // fill each entry once.
    mObjects.setSize(n);
    // Each object goes to the entry its number names, not to its place in
    // the list.
    int32_t k = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); !it.atEnd(); it.next()) {
        const Nml::Element& element = *it.current();
        if (!element.name().equals("object")) {
            continue;
        }
        DataContext::setRecord(k++);
        const Nml::Attribute& number = DataContext::requireAttribute(element, "number");
        const int32_t index = DataContext::intValue(number, MapObject::numbers());
        // The declared upper bound is only INT32_MAX, so the limit of this list is enforced here,
        // before the index is used. Repeated numbers pass: with 0, 2, 2 the last object holds
        // entry 2 and entry 1 stays unread.
        if (index < 0 || index >= n) {
            DataContext::fail("object number outside the list:", number.value(0));
        }
        mObjects.element(index)->read(element);
    }
    DataContext::clear();
}

Database::LazyTexture* Database::MapPictures::sharedTexture(const char* folder, const char* file)
{
    String path(int32_t(std::strlen(folder) + std::strlen(file)) + 1);
    path.append(folder);
    path.append(file);
    // The whole path is compared, so files of the same name in the wall and chip folders stay two
    // textures. Walls and chips keep the returned pointer, so entries must stay in place while the
    // list grows.
    for (List<LazyTexture>::Iterator it(mTextures); !it.atEnd(); it.next()) {
        if (it.current()->path == path) {
            return it.current();
        }
    }
    LazyTexture* texture = mTextures.addNew();
    texture->path.assign(path.text());
    return texture;
}

const Database::Wall* Database::MapPictures::findWall(const char* name) const
{
    for (int32_t i = 0; i < mWalls.count(); ++i) {
        // When a name occurs twice the later wall is reached only by its index.
        if (mWalls.element(i)->name.equals(name)) {
            return mWalls.element(i);
        }
    }
    return nullptr;
}

const Database::Chip* Database::MapPictures::findChip(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < mChips.count(); ++i) {
        const Chip* chip = mChips.element(i);
        if (chip->x == x && chip->y == y) {
            return chip;
        }
    }
    return nullptr;
}

Database::MapObject* Database::MapPictures::object(int32_t number) const
{
    // Any number may be passed, unlike for wall() and chip(), which do not check their index here.
    return number >= 0 && number < mObjects.count() ? mObjects.element(number) : nullptr;
}

void Database::MapPictures::release()
{
    for (int32_t i = 0; i < mObjects.count(); ++i) {
        mObjects.element(i)->release();
    }
    // The entries themselves stay in the list, because walls and chips still point at them.
    for (List<LazyTexture>::Iterator it(mTextures); !it.atEnd(); it.next()) {
        it.current()->release();
    }
}
