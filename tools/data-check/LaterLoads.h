#pragma once

#include <string>

class Database;
namespace ScriptLoad {
class UseRecorder;
}

// What the game loads only later, on first use: the music tracks, the faces'
// pictures, the unit, symbol and map-object picture documents, and the map
// documents with their field maps, links and the cells their symbols stand
// on. Each is loaded or looked up as the game would; the counts are printed.
namespace DataCheck {

// The first problem found, empty when there is none. The scripts are loaded
// while the recorder lives; the files their "run" commands name are loaded
// too, as the game would load them when it first runs them.
std::string checkLaterLoads(Database& database, const ScriptLoad::UseRecorder& uses);

// From now on every texture and included document a picture document names
// is looked for before it is read. The first one missing, else the first
// part of a picture document that the game would leave out (empty when
// none).
void watchPictureFiles();
std::string firstPictureProblem();

} // namespace DataCheck
