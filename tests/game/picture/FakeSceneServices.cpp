/*
 * Gives scene code terrains that log their calls into one list shared by them all, while
 * constructor and destructor keep the live count.
 */
#include "FakeSceneServices.h"
#include "SeamDoubles.h"

#include "picture/scene/SceneServices.h"
#include "picture/scene/SceneTerrain.h"

namespace {

int gLive = 0;
std::vector<std::string> gCalls;

class FakeTerrain : public SceneTerrain {
public:
    FakeTerrain() { ++gLive; }
    ~FakeTerrain() override { --gLive; }
    void load(const char* path) override { gCalls.push_back(std::string("load ") + path); }
    void drawWith(const Picture::DrawState&, float time) override
    {
        // The cast drops the fraction: time 49.9 is logged as "draw 49".
        gCalls.push_back("draw " + std::to_string(static_cast<int>(time)));
    }
};

} // namespace

SceneTerrain* SceneServices::createTerrain()
{
    return new FakeTerrain();
}

const std::vector<std::string>& FakeSceneServices::terrainCalls()
{
    return gCalls;
}

int FakeSceneServices::liveTerrains()
{
    return gLive;
}

// The live count stays, because terrains may outlive a reset and still count themselves down.
void FakeSceneServices::reset()
{
    SeamDoubles::setSequenceCount(0);
    gCalls.clear();
}
