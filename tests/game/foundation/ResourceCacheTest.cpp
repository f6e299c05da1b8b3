/*
 * Checks the resource cache's two jobs: a ring that keeps recently opened files in memory, and
 * tables that share one counted object per name. The fixture creates the cache on top of the file
 * layer, and its read helper opens files with the flag that puts them in the ring. The table rules
 * are tested first on FakeResource, which needs no device or file, and then on real textures and
 * waves, whose loads finish in the background and are polled.
 */
#include "FileLayerFixture.h"

#include "foundation/Nml/Document.h"
#include "foundation/files/NpFile.h"
#include "foundation/files/ResourceCache.h"

#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A handle type of the tables' shape whose objects a test can watch go.
struct FakeResource {
    static FakeResource create(const char* name)
    {
        FakeResource resource;
        resource.object = std::make_shared<std::string>(name);
        // Counts the objects made, so a test can tell a shared handle from a second creation. The
        // count outlives a test and has to be reset before use.
        ++sCreated;
        return resource;
    }
    explicit operator bool() const { return object != nullptr; }
    // Compares identity, not names: two objects created under the same name are different
    // resources.
    bool operator==(const FakeResource& other) const { return object == other.object; }

    std::shared_ptr<std::string> object;
    static inline int sCreated = 0;
};

// Appends the low bytes of value, lowest first, as RIFF files store numbers: 44100 is 0xAC44 and
// goes out in four bytes as 44 AC 00 00.
void putLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// One second of 16-bit mono silence.
std::string silentWave()
{
    const uint32_t samples = 44100;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 88200 bytes of samples.
    putLittle(bytes, 36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    putLittle(bytes, 16, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 44100, 4);
    // Bytes per second: 44100 samples of 2 bytes each. It must agree with the rate before it and
    // the 2-byte frame after it.
    putLittle(bytes, 88200, 4);
    putLittle(bytes, 2, 2);
    putLittle(bytes, 16, 2);
    bytes += "data";
    putLittle(bytes, samples * 2, 4);
    bytes.append(samples * 2, '\0');
    return bytes;
}

} // namespace

class ResourceCacheTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        ResourceCache::create();
    }
    void TearDown() override
    {
        // The cache goes first because it holds file handles, which belong to the layer that the
        // base class then shuts down.
        ResourceCache::destroy();
        FileLayerTest::TearDown();
    }

    ResourceCache& cache() { return *ResourceCache::instance(); }

    // Opens a file of the folder through the file layer, kept in the ring.
    std::string read(const std::string& name)
    {
        NpFile file;
        file.open(path(name).c_str(), true, false, true);
        return file.data() ? file.data() : "";
    }
};

TEST_F(ResourceCacheTest, TheSeventeenthFileDropsTheFirst)
{
    for (int i = 1; i <= 17; ++i) {
        put("f" + std::to_string(i), "old " + std::to_string(i));
        read("f" + std::to_string(i));
    }
    // Files 1 to 16 fill slots 0 to 15 and the cursor wraps to 0. File 17 then takes slot 0 from
    // the first file and leaves the cursor at 1.
    EXPECT_EQ(cache().cursor(), 1);

    // A file still in the ring is served from memory; the first was unloaded
    // and is read from disk again.
    put("f1", "new 1");
    // Changing the files on disk shows where a read comes from: old text means memory, new text
    // means disk.
    put("f2", "new 2");
    EXPECT_EQ(read("f2"), "old 2");
    EXPECT_EQ(cache().cursor(), 1) << "a file already kept keeps its place";
    EXPECT_EQ(read("f1"), "new 1");
    EXPECT_EQ(cache().cursor(), 2) << "the first file took the second's slot";
    EXPECT_EQ(read("f2"), "new 2") << "the second file left the ring";
}

TEST_F(ResourceCacheTest, KeepingAFileTwiceOrAnEmptyHandleChangesNothing)
{
    put("a", "a");
    read("a");
    const Tarvik::FileIO::InFile first = cache().keptFile(0);
    // An empty handle must not use up a slot or move the cursor.
    cache().keepFile(Tarvik::FileIO::InFile());
    read("a");
    EXPECT_EQ(cache().cursor(), 1);
    EXPECT_TRUE(cache().keptFile(0) == first);
    EXPECT_FALSE(cache().keptFile(1));
}

TEST_F(ResourceCacheTest, DocumentsLoadThroughTheFileLayerWhileTheCacheLives)
{
    put("doc.txt", "site{ music 3; }");
    Nml::Document document;
    document.load(path("doc.txt").c_str());
    EXPECT_NE(document.findChild("site"), nullptr);
    // The document was never passed to the cache by the test, so a filled slot shows that load
    // itself keeps the file.
    EXPECT_TRUE(cache().keptFile(0));
}

TEST(ResourceTable, SharesOneObjectPerNameAndReleasesItWithTheLastReference)
{
    ResourceCache::Table<FakeResource> table;
    FakeResource::sCreated = 0;
    FakeResource a1 = table.acquire("a.tga");
    FakeResource a2 = table.acquire("a.tga");
    FakeResource b = table.acquire("b.tga");
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b);
    EXPECT_EQ(FakeResource::sCreated, 2);
    ASSERT_NE(table.find("a.tga"), nullptr);
    EXPECT_EQ(table.find("a.tga")->references, 2);

    // A weak pointer watches the object without keeping it alive. Once both references are
    // released and both local handles dropped, it can only expire if the table holds no copy.
    std::weak_ptr<std::string> watched = a1.object;
    table.release(a1);
    EXPECT_EQ(table.find("a.tga")->references, 1);
    table.release(a2);
    EXPECT_EQ(table.find("a.tga"), nullptr);
    a1 = FakeResource();
    a2.object.reset();
    EXPECT_TRUE(watched.expired()) << "the table let go of its handle";

    // It has a name the table once knew but is an object the table did not create. Releasing it,
    // or an empty handle, must leave the count of b.tga at 1.
    FakeResource stranger = FakeResource::create("a.tga");
    table.release(stranger);
    table.release(FakeResource());
    ASSERT_NE(table.find("b.tga"), nullptr);
    EXPECT_EQ(table.find("b.tga")->references, 1);
    EXPECT_EQ(table.count(), 1);
}

// A bitmap is loaded but never decoded, so no device is needed to share one.
TEST_F(ResourceCacheTest, SharesTexturesByFileName)
{
    const std::string name = put("face.bmp", "BM");
    Tarvik::Graphics::Texture first = cache().textures().acquire(name.c_str());
    Tarvik::Graphics::Texture second = cache().textures().acquire(name.c_str());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(cache().textures().find(name.c_str())->references, 2);
    for (int i = 0; i < 20000 && !first.isReady(); ++i) {
        Tarvik::Threading::sleep(1);
    }
    // The two bytes "BM" hold no picture, so the width stays 0 even after the load is over.
    EXPECT_EQ(first.width(), 0);
    cache().textures().release(first);
    EXPECT_EQ(cache().textures().find(name.c_str())->references, 1);
    cache().textures().release(second);
    EXPECT_EQ(cache().textures().count(), 0);
}

TEST_F(ResourceCacheTest, SharesWavesByFileName)
{
    // The sound manager must exist before a wave is acquired, and the inner block ends the wave
    // handles before it is destroyed.
    Tarvik::Sound::Manager::create(nullptr);
    const std::string name = put("beep.wav", silentWave());
    {
        Tarvik::Sound::Wave first = cache().waves().acquire(name.c_str());
        Tarvik::Sound::Wave second = cache().waves().acquire(name.c_str());
        EXPECT_TRUE(first == second);
        EXPECT_EQ(cache().waves().find(name.c_str())->references, 2);
        for (int i = 0; i < 20000 && !first.isReady(); ++i) {
            Tarvik::Threading::sleep(1);
        }
        EXPECT_FALSE(first.isError());
        cache().waves().release(first);
        cache().waves().release(second);
        EXPECT_EQ(cache().waves().count(), 0);
        // The entry is already gone, so one release too many must pass without effect.
        cache().waves().release(second);
    }
    Tarvik::Sound::Manager::destroy();
}
