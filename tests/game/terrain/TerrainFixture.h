#pragma once

#include "FakeDocuments.h"
#include "SeamDoubles.h"
#include "FieldMapText.h"
#include "RecordingManager.h"

#include "database/Database.h"
#include "database/MapPictures.h"
#include "database/values/TermTable.h"
#include "foundation/files/ResourceCache.h"
#include "terrain/MapBuildQueue.h"
#include "terrain/MapTerrain.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace TerrainFixtures {

// The walls and chips of the test maps: chip (x, 0) in the order below.
inline constexpr const char* kMapList = R"(
wall{ name 土; file soil; bottom xff404040; }
wall{ name 石; file stone; bottom xff202020; }
wall{ name 無地; }
chip{ x 0; y 0; file grass; wall 土; }
chip{ x 1; y 0; file sand; wall 土; }
chip{ x 2; y 0; file water; wall 土; water; }
chip{ x 3; y 0; file top; wall 石; section; }
chip{ x 4; y 0; file pillar; wall 石; cylinder; }
chip{ x 5; y 0; file slab; wall 石; float; }
chip{ x 6; y 0; wall 土; }
chip{ x 3; y 2; file rock; wall 石; }
)";

// Chip codes of 16-bit maps (high byte y, low byte x).
enum Chip { kGrass = 0, kSand = 1, kWater = 2, kTop = 3, kPillar = 4, kSlab = 5, kBare = 6 };

} // namespace TerrainFixtures

// A terrain's world: the recording graphics device, the file layer over a
// folder of the test's own (the working folder while the test runs), the
// resource cache, the database's map tables from documents served from
// memory, and the build queue.
class TerrainTest : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        std::string pattern = testing::TempDir() + "terrain-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        ResourceCache::create();
        FakeDocuments::install();
        TermTable::create();
        MapBuildQueue::create();
        setObjects(R"(object{ number 0; file tree; lighting 0; })");
    }

    void TearDown() override
    {
        mTerrain.reset();
        MapBuildQueue::destroy();
        Database::destroy();
        TermTable::destroy();
        FakeDocuments::uninstall();
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::FileIO::Manager::setLoadFailureFatal(true);
        Tarvik::Threading::Manager::destroy();
        std::filesystem::current_path(mPreviousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        RecordingManager::TearDown();
    }

    // The object list, and a picture with a model "main" for each file.
    void setObjects(const char* list)
    {
        FakeDocuments::set(Database::MapPictures::kObjectPath, list);
        FakeDocuments::set("src/picture/map/object/tree.txt", "model{ name main; }");
    }

    // The database with the test's map tables.
    void startDatabase(const char* mapList = TerrainFixtures::kMapList)
    {
        FakeDocuments::set(Database::MapPictures::kPath, mapList);
        Database::create();
    }

    static std::string rows(int32_t width, int32_t height, const char* fill = ".")
    {
        std::string text;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                text += fill;
                text += x + 1 < width ? " " : "\n";
            }
        }
        return text;
    }

    // The source of a 16-bit map: the given layers (rows top first), the
    // others empty; layer 0 defaults to grass everywhere.
    static std::string mapSource(int32_t width, int32_t height, const std::map<int32_t, std::string>& layers,
                                 int32_t bits = 16)
    {
        std::string text = "width " + std::to_string(width) + "\nheight " + std::to_string(height) +
                           "\nchip 48 48\nbits " + std::to_string(bits) + "\n";
        for (int32_t layer = 0; layer < MapTerrain::kLayerCount; ++layer) {
            text += "layer\n";
            const auto found = layers.find(layer);
            if (found != layers.end()) {
                text += found->second;
            } else {
                text += rows(width, height, layer == 0 ? "0" : ".");
            }
        }
        return text;
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(name).parent_path());
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes the map as name + ".fmf" and loads a terrain from it (the
    // database is started first when it is not yet).
    MapTerrain& loadMap(const std::string& source, const char* name = "map")
    {
        if (!Database::instance()) {
            startDatabase();
        }
        FieldMapText map;
        std::string error;
        EXPECT_TRUE(map.parse(source, &error)) << error;
        writeFile(std::string(name) + ".fmf", map.fileBytes());
        if (!mTerrain.isSet()) {
            mTerrain.reset(new MapTerrain());
        }
        mTerrain->load(name);
        return *mTerrain;
    }

    static const Database::Chip* chip(int32_t x, int32_t y = 0)
    {
        return Database::instance()->mapPictures().findChip(x, y);
    }

    static const Database::Wall* wall(const char* name)
    {
        return Database::instance()->mapPictures().findWall(name);
    }

    AutoPtr<MapTerrain> mTerrain;
    std::filesystem::path mFolder;
    std::filesystem::path mPreviousFolder;
};
