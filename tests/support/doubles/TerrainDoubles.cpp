/*
 * Answers a scene's request for terrain with null, meaning none.
 */
#include "picture/scene/SceneServices.h"

SceneTerrain* SceneServices::createTerrain()
{
    return nullptr;
}
