/*
 * Checks three sets of pictures that are read on demand: unit pictures with their motions, map
 * symbols, and the battle's pictures and sounds. Each fixture sets its documents in memory, loads
 * the list, and overrides releasePictures() so that the base TearDown can hand everything back
 * before the cache and file layer go. The tests follow one cycle: the list alone loads no picture
 * on demand, the first request for a model does, release() empties it, and the next request reads
 * it again.
 */
#include "PictureTablesFixture.h"

#include "database/BattlePictures.h"
#include "database/SymbolTable.h"
#include "database/UnitPictureTable.h"

#include "Tarvik/Sound/Manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each unit picture has only the models its name lists.
constexpr const char* kUnitList = "全部 all,256; 立ちだけ stand,128; 打つ attack,512; 術士 magic,64; 空 none;";

// Turns a missing model into a text, so that an expected null can stand in a table of names and a
// failure prints something readable.
const char* modelName(const Picture::Model* model)
{
    return model ? model->name.text() : "(none)";
}

// Unit pictures over five small files that differ in which models they hold, so each motion can be
// seen falling back from one model to the next.
class UnitPictureTest : public PictureTablesFixture {
protected:
    void SetUp() override
    {
        PictureTablesFixture::SetUp();
        FakeDocuments::set(Database::UnitPictureTable::kPath, kUnitList);
        // all.txt holds the first choice of every motion as well as the plain names, such as
        // attackMotion beside attack, to show that the first choice wins when both are there.
        std::string all;
        for (const char* name : {"stand", "walk", "scramble", "damageMotion", "damage", "pinch", "down",
                                 "attackMotion", "attack", "magicMotion", "magic", "swingMotion", "appear"}) {
            all += std::string("model{ name ") + name + "; }";
        }
        FakeDocuments::set("src/picture/unit/all.txt", all.c_str());
        FakeDocuments::set("src/picture/unit/stand.txt", "model{ name stand; }");
        FakeDocuments::set("src/picture/unit/attack.txt",
                           "model{ name stand; } model{ name attack; } model{ name damage; } animation{ name 出; }");
        FakeDocuments::set("src/picture/unit/magic.txt", "model{ name stand; } model{ name magic; }");
        mTable.load();
    }

    // Runs from the base TearDown, before the resource cache and file layer are destroyed.
    void releasePictures() override { mTable.release(); }

    Database::UnitPictureTable mTable;
};

TEST_F(UnitPictureTest, OneEntryPerAttributeInOrder)
{
    ASSERT_EQ(mTable.count(), 5);
    EXPECT_EQ(mTable.find("立ちだけ"), mTable.at(1));
    EXPECT_STREQ(mTable.at(1)->file.text(), "stand");
    EXPECT_FLOAT_EQ(mTable.at(2)->number, 512.0f);
    // The entry 空 gives only a file, and its missing second value reads as 0.
    EXPECT_FLOAT_EQ(mTable.at(4)->number, 0.0f);
    EXPECT_EQ(mTable.find("無い"), nullptr);
    // Loading the list reads no unit picture yet.
    EXPECT_FALSE(mTable.at(0)->isLoaded());
}

TEST_F(UnitPictureTest, MotionsFallBackToWhatThePictureHas)
{
    using Motion = Picture::Model* (Database::UnitPicture::*)() const;
    // One row per motion, with the model name each of the first four pictures should answer with.
    struct Case {
        const char* motion;
        Motion get;
        const char* all;   // every model present
        const char* stand; // only stand
        const char* attack; // stand, attack, damage
        const char* magic; // stand, magic
    };
    // The rows show the order of the fallbacks. Attack tries attackMotion, then attack, then
    // stand: the magic picture has neither of the first two and gives stand. Damage and down end
    // at damage and never at stand, so a picture with stand alone gives none for them.
    const Case cases[] = {
        {"stand", &Database::UnitPicture::standMotion, "stand", "stand", "stand", "stand"},
        {"walk", &Database::UnitPicture::walkMotion, "walk", "stand", "stand", "stand"},
        {"scramble", &Database::UnitPicture::scrambleMotion, "scramble", "stand", "stand", "stand"},
        {"damage", &Database::UnitPicture::damageMotion, "damageMotion", "(none)", "damage", "(none)"},
        {"pinch", &Database::UnitPicture::pinchMotion, "pinch", "stand", "stand", "stand"},
        {"down", &Database::UnitPicture::downMotion, "down", "(none)", "damage", "(none)"},
        {"attack", &Database::UnitPicture::attackMotion, "attackMotion", "stand", "attack", "stand"},
        {"magic", &Database::UnitPicture::magicMotion, "magicMotion", "stand", "attack", "magic"},
        {"swing", &Database::UnitPicture::swingMotion, "swingMotion", "stand", "attack", "stand"},
        {"appear", &Database::UnitPicture::appearMotion, "appear", "stand", "stand", "stand"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(modelName((mTable.at(0)->*c.get)()), c.all) << c.motion;
        EXPECT_STREQ(modelName((mTable.at(1)->*c.get)()), c.stand) << c.motion;
        EXPECT_STREQ(modelName((mTable.at(2)->*c.get)()), c.attack) << c.motion;
        EXPECT_STREQ(modelName((mTable.at(3)->*c.get)()), c.magic) << c.motion;
        // No document is set for the last entry's file, so its picture has no models and even
        // stand gives null.
        EXPECT_EQ((mTable.at(4)->*c.get)(), nullptr) << c.motion;
    }
    EXPECT_TRUE(mTable.at(2)->animation("出").get() != nullptr);
    // An animation the picture lacks comes back as an empty handle.
    EXPECT_TRUE(mTable.at(2)->animation("無い").get() == nullptr);
}

TEST_F(UnitPictureTest, ReleaseUnloadsOnlyWhatWasLoadedAndTheNextRequestReloads)
{
    const Database::UnitPicture& unit = *mTable.at(2);
    ASSERT_NE(unit.standMotion(), nullptr);
    EXPECT_TRUE(unit.isLoaded());
    mTable.release();
    EXPECT_FALSE(unit.isLoaded());
    // The first entry was never asked for a model, and releasing the table leaves it as unloaded
    // as before.
    EXPECT_FALSE(mTable.at(0)->isLoaded());
    // The same reference is used after the release: the entry stays in the table and only its
    // picture goes.
    EXPECT_NE(unit.model("attack"), nullptr);
    EXPECT_TRUE(unit.isLoaded());
}

// Symbols are either listed or made on request; the tests load a list of their own to tell the two
// apart.
class SymbolTableTest : public PictureTablesFixture {
protected:
    void load(const char* list)
    {
        FakeDocuments::set(Database::SymbolTable::kPath, list);
        mTable.load();
    }

    void releasePictures() override { mTable.release(); }

    Database::SymbolTable mTable;
};

TEST_F(SymbolTableTest, ListedTypesReadTheirCollisionsAndMarks)
{
    load("symbol{ name 宝箱; file chest; reaction 0; float 0; }"
         "symbol{ name 岩; file rock; collision 0,0; collision 1,0; collision 0,-1; reaction 1; float 1; }");
    ASSERT_EQ(mTable.count(), 2);
    const Database::Symbol& chest = *mTable.find("宝箱");
    EXPECT_STREQ(chest.picturePath.text(), "src/picture/symbol/chest.txt");
    // A symbol that lists no collision still occupies one cell, its own at 0,0.
    ASSERT_EQ(chest.collisionX.count(), 1);
    EXPECT_EQ(*chest.collisionX.element(0), 0);
    EXPECT_EQ(*chest.collisionY.element(0), 0);
    EXPECT_FALSE(chest.reaction || chest.floats);

    const Database::Symbol& rock = *mTable.find("岩");
    // Once collisions are written, they are the whole list: the rock names 0,0 itself and has
    // three cells, not four.
    ASSERT_EQ(rock.collisionX.count(), 3);
    EXPECT_EQ(*rock.collisionX.element(1), 1);
    EXPECT_EQ(*rock.collisionY.element(2), -1);
    EXPECT_TRUE(rock.reaction && rock.floats);
    // Finding listed names makes no new type.
    EXPECT_EQ(mTable.madeCount(), 0);
}

// A name outside the list is taken as a character: its picture path is built from the name, it has
// one collision cell, it reacts and it does not float.
TEST_F(SymbolTableTest, AnUnlistedNameMakesOneCharacterTypeAndKeepsIt)
{
    load("symbol{ name 宝箱; file chest; reaction 0; float 0; }");
    Database::Symbol* made = mTable.find("村人");
    ASSERT_NE(made, nullptr);
    // The second request must return the first one's object, or each lookup would add another
    // type.
    EXPECT_EQ(mTable.find("村人"), made);
    EXPECT_EQ(mTable.madeCount(), 1);
    EXPECT_STREQ(made->picturePath.text(), "src/picture/symbol/chara/村人.txt");
    EXPECT_EQ(made->collisionX.count(), 1);
    EXPECT_TRUE(made->reaction);
    EXPECT_FALSE(made->floats);

    // The document is set only after find() made the type, which works because the picture is not
    // read before model() asks for it.
    FakeDocuments::set("src/picture/symbol/chara/村人.txt", "model{ name 歩き; }");
    EXPECT_NE(made->model("歩き"), nullptr);
    EXPECT_TRUE(made->loaded);
    mTable.release();
    EXPECT_FALSE(made->loaded);
    EXPECT_EQ(made->picture.modelCount(), 0);
    // release() empties the picture but keeps the made type, so pointers to it, like the one used
    // here, stay valid.
    EXPECT_EQ(mTable.madeCount(), 1);
}

// reaction and float have no default for a listed type, unlike collision: leaving either out stops
// the load, and so does a file without a value.
TEST_F(SymbolTableTest, AListedTypeWithoutItsMarksStops)
{
    EXPECT_DEATH(load("symbol{ name 岩; file rock; float 0; }"),
                 "symbol/list.txt record 0: missing attribute \"reaction\"");
    EXPECT_DEATH(load("symbol{ name 岩; file rock; reaction 0; }"),
                 "symbol/list.txt record 0: missing attribute \"float\"");
    EXPECT_DEATH(load("symbol{ name 岩; file; reaction 0; float 0; }"),
                 "symbol/list.txt record 0: attribute without a value \"file\"");
}

// The set with its sounds: the waves come from the resource cache, through
// the sound manager on the dummy driver.
class BattlePicturesTest : public PictureTablesFixture {
protected:
    void SetUp() override
    {
        PictureTablesFixture::SetUp();
        // The sound manager must exist before the set loads, since the waves go through it.
        Tarvik::Sound::Manager::create(nullptr);
        FakeDocuments::set(Database::BattlePictures::kTechniquePath, "model{ name 斬る; } model{ name 突く; }");
        FakeDocuments::set(Database::BattlePictures::kDestroyPath, "model{ name main; }");
        FakeDocuments::set("src/picture/battle/毒.txt", "model{ name main; }");
        FakeDocuments::set("src/picture/animation/common/hitparticle.txt", "model{ name a; } model{ name b; }");
        FakeDocuments::set(Database::BattlePictures::kSoundListPath, "folder se; 火球{ fire fire; }");
        FakeDocuments::set(Database::BattlePictures::kSoundEffectPath, "se{ destroy destroy; encounter encounter; }");
        mPictures.reset(new Database::BattlePictures());
        mPictures->load();
    }

    void releasePictures() override
    {
        // The set goes first, while the sound manager its waves came through still exists.
        mPictures.reset();
        Tarvik::Sound::Manager::destroy();
    }

    AutoPtr<Database::BattlePictures> mPictures;
};

TEST_F(BattlePicturesTest, ImmediateMembersLoadWithTheSetAndLazyOnesOnFirstUse)
{
    Database::BattlePictures& set = *mPictures;
    EXPECT_EQ(set.techniques().modelCount(), 2);
    // No document was set for the arts, and the set loads all the same with an empty picture.
    EXPECT_EQ(set.arts().modelCount(), 0);
    EXPECT_NE(set.destroy().findModel("main"), nullptr);
    EXPECT_STREQ(set.soundList().findAttribute("folder")->value(0), "se");
    EXPECT_NE(set.soundList().findChild("火球"), nullptr);
    EXPECT_EQ(set.soundEffects().count(), 2);
    EXPECT_NE(set.soundEffects().find("encounter"), nullptr);

    // Loading the set must not have touched any of its lazy pictures.
    for (int32_t i = 0; i < Database::BattlePictures::kLazyCount; ++i) {
        EXPECT_FALSE(set.lazyAt(i).loaded) << i;
    }
    Database::LazyPicture* poison = set.find("毒");
    ASSERT_NE(poison, nullptr);
    EXPECT_STREQ(poison->path.text(), "src/picture/battle/毒.txt");
    EXPECT_STREQ(set.find("hit")->path.text(), "src/picture/animation/common/hit.txt");
    // find() knows the lazy pictures only, and gives null for another name.
    EXPECT_EQ(set.find("技"), nullptr);

    Database::LazyPicture& particles = *set.find("hitparticle");
    EXPECT_STREQ(modelName(particles.modelAt(1)), "b");
    // The picture has two models, so index 2 is past the end and gives null.
    EXPECT_EQ(particles.modelAt(2), nullptr);
    EXPECT_TRUE(particles.loaded);
    // Loading one lazy picture leaves the others alone.
    EXPECT_FALSE(poison->loaded);
}

TEST_F(BattlePicturesTest, ReleaseClearsTheLazyPicturesAndTheNextRequestLoadsAgain)
{
    Database::BattlePictures& set = *mPictures;
    Database::LazyPicture& poison = *set.find("毒");
    ASSERT_NE(poison.model("main"), nullptr);
    set.release();
    EXPECT_FALSE(poison.loaded);
    EXPECT_EQ(poison.picture.modelCount(), 0);
    // What was loaded together with the set stays through release(): the two techniques and two
    // sound effects are still there.
    EXPECT_EQ(set.techniques().modelCount(), 2);
    EXPECT_EQ(set.soundEffects().count(), 2);
    EXPECT_NE(poison.model("main"), nullptr);
    EXPECT_TRUE(poison.loaded);
}

} // namespace
