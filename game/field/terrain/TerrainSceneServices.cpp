// The scene sets' terrains are the field's map terrains.
#include "field/terrain/MapTerrain.h"
#include "picture/scene/SceneServices.h"

SceneTerrain* SceneServices::createTerrain()
{
    return new MapTerrain();
}
