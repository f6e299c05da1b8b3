#pragma once

#include "TerrainFixture.h"

#include "database/SiteTable.h"
#include "database/Symbol.h"
#include "database/ToolTable.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "flow/play/PlayState.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include <memory>
#include <string>

namespace SiteFixtures {

// An object that keeps symbols off its own cell.
inline constexpr const char* kObjects = "object{ number 0; file post; keepOut 0,0; lighting 0; }";

// Listed types: a chest and a sign that let others through, a solid rock
// two cells long; the people are character types made on demand.
inline constexpr const char* kSymbols = R"(
symbol{ name 宝箱; file chest; reaction 0; float 0; }
symbol{ name 看板; file sign; reaction 0; float 0; }
symbol{ name 岩; file rock; collision 0,0; collision 1,0; reaction 1; float 0; }
symbol{ name 光球; file orb; reaction 1; float 1; }
)";
// Every symbol picture: standing, walking and going away.
inline constexpr const char* kSymbolPicture = "model{ name stand; } model{ name walk; } model{ name destroy; }";

inline constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount; int clear;"
                                     " int answer; int battleResult; int encounter; str BGM;";
inline constexpr const char* kTools = R"(
tool{ name 薬草; icon 草; price 8; }
tool{ name 剣; fullName 鉄の剣; icon 剣; price 40; attack 8; slot ぶき; }
tool{ name 銀の鍵; icon 鍵; price 0; }
tool{ name システムキー; icon 鍵; price 0; }
)";
inline constexpr const char* kShells = R"(
shell{ name アルト; fullName 剣士アルト; status{ status{ HP 900; EP 80; } } startingStatus{ status{ HP 60; EP 10; } }
	equip{ slot 0; name 鉄の剣; } }
)";
inline constexpr const char* kSites = R"(
site{ name クルメラ; file w/town; BGM 町; position 1; save 1; encounter{ none; } }
site{ name 洞窟; file w/cave; BGM 洞; position 3; save 1; spot; encounter{ none; } }
)";
inline constexpr const char* kLinks = "site{ name クルメラ; folder w; link town,1,inn,0; }";
inline constexpr const char* kContainers =
    "site{ folder w; map{ file town; container{ position 2; name 箱; tool 薬草; } } }";

// One frame of the site's symbol steps as its update runs them: the draw
// at its start places every instance in the world, the previous frame's
// bumps go, the symbols move and those that vanish are removed.
inline void symbolFrame(FieldSite& site)
{
    for (List<FieldSymbol>::Iterator i(site.symbols()); !i.atEnd(); i.next()) {
        if (Picture::Instance* instance = i.current()->instance()) {
            instance->updateWorld();
        }
    }
    site.clearCollisions();
    site.moveSymbols();
    site.removeVanishedSymbols();
}

} // namespace SiteFixtures

// A field site over a real play state, on the terrain tests' world (the
// recording graphics device with the picture manager, the file layer over a folder of the test's own,
// documents served from memory, the chips of TerrainFixtures), with a seeded
// random generator and test maps written as ".fmf" files under
// "src/data/map/".
class SiteTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // The talk window measures its lines with the picture manager's text.
        ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
        using namespace SiteFixtures;
        setObjects(kObjects);
        FakeDocuments::set("src/picture/map/object/post.txt", "model{ name main; }");
        FakeDocuments::set("src/picture/symbol/list.txt", kSymbols);
        for (const char* file :
             {"chest", "sign", "rock", "orb", "chara/ロウネ", "chara/村人", "chara/犬", "chara/ソラ"}) {
            FakeDocuments::set((std::string("src/picture/symbol/") + file + ".txt").c_str(), kSymbolPicture);
        }
        FakeDocuments::set("src/data/shell.txt", kShells);
        FakeDocuments::set("src/data/tool.txt", kTools);
        FakeDocuments::set("src/data/map/list.txt", kSites);
        FakeDocuments::set("src/data/map/link.txt", kLinks);
        FakeDocuments::set("src/data/map/container.txt", kContainers);
        FakeDocuments::set("src/data/map/head.txt", kHead);
        FakeDocuments::set(PlayState::kStartScriptPath, "");
        startDatabase();
        GameRandom::createSeeded(7);
        mPlay.reset(new PlayState());
        mSite.reset(new FieldSite(*mPlay));
    }

    void TearDown() override
    {
        mSite.reset();
        mPlay.reset();
        GameRandom::destroy();
        Picture::Manager::destroy();
        TerrainTest::TearDown();
    }

    // Writes "src/data/map/" + file + ".fmf".
    void writeMap(const std::string& source, const std::string& file)
    {
        FieldMapText map;
        std::string error;
        ASSERT_TRUE(map.parse(source, &error)) << error;
        writeFile("src/data/map/" + file + ".fmf", map.fileBytes());
    }

    // The map straight into the site's terrain, with nothing else of a map.
    void loadTerrain(const std::string& source, const std::string& file = "w/town")
    {
        writeMap(source, file);
        mSite->terrain().load(("src/data/map/" + file).c_str());
        ASSERT_GT(mSite->terrain().width(), 0);
    }

    // The map as the site loads it (without its start), from the map file
    // and a map document with empty scripts.
    void loadSiteMap(const std::string& source, const char* siteName = "クルメラ", const std::string& file = "w/town")
    {
        writeMap(source, file);
        FakeDocuments::set(("src/data/map/" + file + ".txt").c_str(), "script{ } start{ }");
        mSite->loadMap(Database::instance()->sites().find(siteName), file.c_str(), false);
        ASSERT_GT(mSite->terrain().width(), 0);
    }

    // An open field of grass, every cell numbered from 0 in reading order
    // of the map's rows, top row first.
    void loadOpenField(int32_t width, int32_t height)
    {
        std::string numbers;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                numbers += std::to_string(y * width + x) + (x + 1 < width ? " " : "\n");
            }
        }
        loadTerrain(mapSource(width, height, {{4, numbers}}));
    }

    FieldSymbol& place(const char* name, const char* type, int32_t x, int32_t y, float angle = 0.0f)
    {
        FieldSymbol* symbol = mSite->createSymbol(name, type, x, y, angle);
        EXPECT_NE(symbol, nullptr) << name;
        return *symbol;
    }

    void frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            SiteFixtures::symbolFrame(*mSite);
        }
    }

    static std::string cell(const FieldSymbol& symbol)
    {
        return std::to_string(symbol.x()) + "," + std::to_string(symbol.y());
    }

    static const Database::Tool* tool(const char* fullName) { return Database::instance()->tools().find(fullName); }

    std::unique_ptr<PlayState> mPlay;
    std::unique_ptr<FieldSite> mSite;
};
