#include "flow/PlayState.h"
#include "flow/Sequence.h"
#include "foundation/save/SaveServices.h"
#include "interface/InterfaceServices.h"
#include "field/terrain/MapTerrain.h"
#include "picture/scene/SceneServices.h"
#include "picture/scene/SceneTerrain.h"

// The game's answers to the layers below it: the sequence's frame counter,
// the clock of scenes and interface pictures; the play state that saves are
// written from and read into; the field's terrains in scene sets.

namespace {

int32_t sequenceFrame()
{
    const Sequence* sequence = Sequence::instance();
    return sequence ? sequence->frameCounter() : 0;
}

} // namespace

int32_t InterfaceServices::sequenceCount()
{
    return sequenceFrame();
}

int32_t SceneServices::sequenceCount()
{
    return sequenceFrame();
}

void SaveServices::writePlayState(const PlayState& state, Nml::Element& root)
{
    state.save(root);
}

PlayState* SaveServices::newPlayState(const Nml::Element& root)
{
    return new PlayState(root);
}

namespace {

// A field-map terrain as a scene set holds it.
class SceneMapTerrain : public SceneTerrain {
public:
    void load(const char* path) override { mTerrain.load(path); }
    void drawWith(const Picture::DrawState& parent, float time) override { mTerrain.drawWith(parent, time); }

private:
    MapTerrain mTerrain;
};

} // namespace

SceneTerrain* SceneServices::createTerrain()
{
    return new SceneMapTerrain();
}
