// The scene sets' terrains are the field's map terrains.
#include "picture/scene/SceneServices.h"
#include "terrain/MapTerrain.h"

SceneTerrain* SceneServices::createTerrain()
{
    return new MapTerrain();
}
