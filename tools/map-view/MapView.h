#pragma once

#include <string>
#include <vector>

// The map viewer's side of the framework: which map, and where its picture
// goes.
namespace MapView {

// False (with a message) when the names cannot be used.
bool setup(const char* map, const char* shotFile);
// A battle scene (its name under "src/picture/scene/") from the battle's
// neutral camera, with unit pictures ("NAME@SIDE,ROW,COLUMN") on its cells.
bool setupScene(const char* scene, const std::vector<std::string>& units, const char* shotFile);
// 0 once the shot was written (or none was asked for); 1 when the map or
// scene is missing or damaged, the picture never completed, or the shot was
// not written (its file refused, or the run ended first).
int exitCode();
// Once the run has ended, the shot taken moved to the file asked for; false
// (with a message) when it could not be.
bool deliverShot();

} // namespace MapView
