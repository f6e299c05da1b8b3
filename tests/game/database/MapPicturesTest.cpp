/*
 * Checks the map's picture lists: what walls, chips and objects read from the text, how they share
 * textures, and which lists stop the load. load() puts the two lists and one object picture into
 * memory and then lets MapPictures read them, so a test gives its own text as arguments. Textures
 * and object pictures are loaded on first use and handed back by release(), which the base fixture
 * calls through releasePictures() while the resource cache still exists.
 */
#include "PictureTablesFixture.h"

#include "database/MapPictures.h"
#include "database/values/DataContext.h"

#include <gtest/gtest.h>

namespace {

// Holds the odd cases on purpose: two chips at place 1,0, a chip whose wall is not listed, a chip
// and a wall without a file, and two walls that name the same file.
constexpr const char* kMapList = R"(
chip{ x 0; y 0; file grass; wall 石垣; section; water; }
chip{ x 1; y 0; file 石; wall 無い壁; cylinder; float; }
chip{ x 1; y 0; file other; }
chip{ x 0; y 1; }
wall{ name 石垣; file 石; bottom xff302820; materials{ transparency 50; } }
wall{ name 岩; file 石; animation{ time 40; } }
wall{ name 空; }
)";

// Listed out of order: each goes to the entry its number names.
constexpr const char* kObjectList = R"(
object{ number 1; file lamp; lighting 0; materials{ transparency 50; } materials{ } }
object{ number 0; file tree; lighting 1; disappear 1; keepOut 0,0; keepOut 2,-1; }
)";

constexpr const char* kTree = "model{ name 木; } model{ name 葉; }";

class MapPicturesTest : public PictureTablesFixture {
protected:
    // The documents must be in place before mPictures.load() reads them. Of the listed objects
    // only tree gets a picture document.
    void load(const char* mapList = kMapList, const char* objectList = kObjectList)
    {
        FakeDocuments::set(Database::MapPictures::kPath, mapList);
        FakeDocuments::set(Database::MapPictures::kObjectPath, objectList);
        FakeDocuments::set("src/picture/map/object/tree.txt", kTree);
        mPictures.load();
    }

    void releasePictures() override { mPictures.release(); }

    Database::MapPictures mPictures;
};

TEST_F(MapPicturesTest, WallsAndChipsReadTheirAttributes)
{
    load();
    ASSERT_EQ(mPictures.wallCount(), 3);
    ASSERT_EQ(mPictures.chipCount(), 4);

    const Database::Wall* stone = mPictures.findWall("石垣");
    ASSERT_NE(stone, nullptr);
    EXPECT_STREQ(stone->texture->path.text(), "src/picture/map/wall/石");
    EXPECT_EQ(stone->bottom, 0xff302820u);
    // The text gives transparency in percent: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(stone->material.surface.transparency, 0.5f);
    EXPECT_FALSE(stone->animation.isSet());
    const Database::Wall* rock = mPictures.findWall("岩");
    ASSERT_TRUE(rock->animation.isSet());
    EXPECT_FLOAT_EQ(rock->animation->length, 40.0f);
    // A wall without a bottom gets opaque black.
    EXPECT_EQ(rock->bottom, 0xff000000u);
    // A wall without a file is still found by its name; it just has no texture.
    EXPECT_EQ(mPictures.findWall("空")->texture, nullptr);
    EXPECT_EQ(mPictures.findWall("無い壁"), nullptr);

    const Database::Chip* grass = mPictures.findChip(0, 0);
    ASSERT_NE(grass, nullptr);
    EXPECT_STREQ(grass->texture->path.text(), "src/picture/map/chip/grass");
    EXPECT_EQ(grass->wall, stone);
    EXPECT_TRUE(grass->section && grass->water);
    EXPECT_FALSE(grass->cylinder || grass->floats);
    // The first chip of a place wins; a wall the list lacks is none.
    const Database::Chip* second = mPictures.findChip(1, 0);
    EXPECT_EQ(second, mPictures.chip(1));
    EXPECT_EQ(second->wall, nullptr);
    EXPECT_TRUE(second->cylinder && second->floats);
    EXPECT_FALSE(second->section || second->water);
    EXPECT_EQ(mPictures.findChip(0, 1)->texture, nullptr);
    EXPECT_EQ(mPictures.findChip(1, 1), nullptr);
}

TEST_F(MapPicturesTest, OneFileIsOneLazyTextureLoadedOnceUntilReleased)
{
    load();
    // 石 of the two walls, and the chips' grass, 石 (another folder) and other.
    EXPECT_EQ(mPictures.textureCount(), 4);
    Database::LazyTexture* shared = mPictures.findWall("石垣")->texture;
    // Textures are shared by their path, not by the wall that names them, so both walls hold the
    // same object.
    EXPECT_EQ(mPictures.findWall("岩")->texture, shared);
    EXPECT_NE(mPictures.findChip(1, 0)->texture, shared);
    EXPECT_FALSE(shared->loaded);
    // The path is kept without an extension; the cache knows the file with .tga. Reading the list
    // alone adds no user there.
    EXPECT_EQ(textureUsers("src/picture/map/wall/石.tga"), 0);

    Picture::Texture& texture = shared->texture();
    // The second wall asks the same lazy texture, so the cache still counts one user and not two.
    EXPECT_EQ(&mPictures.findWall("岩")->texture->texture(), &texture);
    EXPECT_TRUE(shared->loaded);
    EXPECT_EQ(textureUsers("src/picture/map/wall/石.tga"), 1);

    mPictures.release();
    EXPECT_FALSE(shared->loaded);
    EXPECT_EQ(textureUsers("src/picture/map/wall/石.tga"), 0);
    // The lazy texture itself outlives release(), so the walls' pointers stay good and the next
    // request takes the file from the cache again.
    shared->texture();
    EXPECT_EQ(textureUsers("src/picture/map/wall/石.tga"), 1);
}

TEST_F(MapPicturesTest, ObjectsGoToTheirNumbersAndLoadTheirPictureOnFirstUse)
{
    load();
    ASSERT_EQ(mPictures.objectCount(), 2);
    // Two objects are numbered 0 and 1; a number on either side of that range gives null.
    EXPECT_EQ(mPictures.object(2), nullptr);
    EXPECT_EQ(mPictures.object(-1), nullptr);

    Database::MapObject& tree = *mPictures.object(0);
    EXPECT_STREQ(tree.picturePath.text(), "src/picture/map/object/tree.txt");
    EXPECT_TRUE(tree.lighting);
    EXPECT_TRUE(tree.disappear);
    // Each keepOut adds one entry to both lists, so element 1 of X and element 1 of Y together are
    // the cell 2,-1.
    ASSERT_EQ(tree.keepOutX.count(), 2);
    EXPECT_EQ(*tree.keepOutX.element(1), 2);
    EXPECT_EQ(*tree.keepOutY.element(1), -1);
    EXPECT_EQ(tree.materials.count(), 0);

    const Database::MapObject& lamp = *mPictures.object(1);
    EXPECT_FALSE(lamp.lighting || lamp.disappear);
    EXPECT_EQ(lamp.keepOutX.count(), 0);
    // An empty materials block still counts as an entry, which keeps the later ones at their
    // places.
    ASSERT_EQ(lamp.materials.count(), 2);
    EXPECT_FLOAT_EQ(lamp.materials.element(0)->surface.transparency, 0.5f);

    EXPECT_FALSE(tree.loaded);
    Picture::Model* leaves = tree.model("葉");
    ASSERT_NE(leaves, nullptr);
    EXPECT_TRUE(tree.loaded);
    // A name the picture lacks gives null even though the picture is loaded.
    EXPECT_EQ(tree.model("無い"), nullptr);
    EXPECT_EQ(tree.picture.modelCount(), 2);
    mPictures.release();
    EXPECT_FALSE(tree.loaded);
    EXPECT_EQ(tree.picture.modelCount(), 0);
    // After the release emptied the picture, asking for a model reads the document again.
    EXPECT_NE(tree.model("木"), nullptr);
}

// Object numbers must lie below the count of listed objects: two objects allow 0 and 1, so number
// 2 on the second one stops the load.
TEST_F(MapPicturesTest, BadListsStopWithTheDocumentAndRecord)
{
    struct Case {
        const char* mapList;
        const char* objectList;
        const char* message;
    };
    const Case cases[] = {
        {"chip{ y 0; }", "", "map/list.txt record 0: missing attribute \"x\""},
        {"chip{ x 0; y 0; } chip{ x 0; }", "", "map/list.txt record 1: missing attribute \"y\""},
        {"wall{ file a; }", "", "map/list.txt record 0: missing attribute \"name\""},
        {"", "object{ number 0; file a; }", "object/list.txt record 0: missing attribute \"lighting\""},
        {"", "object{ file a; lighting 0; }", "object/list.txt record 0: missing attribute \"number\""},
        {"", "object{ number 0; lighting 0; }", "object/list.txt record 0: missing attribute \"file\""},
        // An attribute written without its value.
        {"wall{ name w; file; }", "", "map/list.txt record 0: attribute without a value \"file\""},
        {"chip{ x 0; y 0; file; }", "", "map/list.txt record 0: attribute without a value \"file\""},
        {"wall{ name w; } chip{ x 0; y 0; wall; }", "", "map/list.txt record 0: attribute without a value \"wall\""},
        {"", "object{ number 0; file; lighting 0; }", "object/list.txt record 0: attribute without a value \"file\""},
        {"", "object{ number 0; file a; lighting 0; } object{ number 2; file b; lighting 0; }",
         "object/list.txt record 1: object number outside the list: \"2\""},
    };
    for (const Case& c : cases) {
        // The load runs in the death test's child process, so neither its documents nor its
        // half-read tables reach the next case. The message is searched for as a regular
        // expression in what the child writes to its error output.
        EXPECT_DEATH(load(c.mapList, c.objectList), c.message) << c.message;
    }
}

} // namespace
