#pragma once

#include <cstddef>
#include <string>
#include <vector>

template <class T> class Array2D;
struct BGMTrack;
class Database;
class String;
namespace ScriptLoad {
class UseRecorder;
}

// The checks of what the game loads later, by what they check, for
// checkLaterLoads (LaterLoads.cpp). Each gives the first problem it finds,
// empty when there is none.
namespace DataCheck {

// A count printed as a line of the check's table of counts, and a game text
// as a string (empty for none).
void count(const char* what, size_t n);
std::string textOf(const String& text);

// Pictures (PictureChecks.cpp).
// A missing picture file or a damaged picture document first: what else
// went wrong may follow from it.
std::string firstProblem(const std::string& problem);
// The faces' pictures and the picture documents of the records (shells,
// enemies, units, symbols, map objects), each loaded as the game loads it;
// documents counts them.
std::string checkPictures(Database& database, size_t& documents);

// Music and sound effects (SoundChecks.cpp).
// Every track opened and decoded to its end, as the music task would; the
// sites' tracks and the battle's must be in the list.
std::string checkTracks(Database& database, size_t& tracks);
// Every sound effect list the game plays from: the system's, the battle's
// and each skill animation's.
std::string checkSoundLists(Database& database);
// Whether the track list holds a track of that name.
bool hasTrack(const Array2D<BGMTrack>& list, const std::string& name);

// Scenes and the battle's documents (SceneChecks.cpp).
// A scene document: its pictures load, and every model it places is there.
// A scene document at the path, or the problem given when it is missing.
std::string checkSceneDocument(const std::string& path, const std::string& missing);
// The scene of that name, which the user names.
std::string checkScene(const std::string& name, const std::string& user);
// What a battle loads when it begins or ends, by the fixed paths and names
// it uses, and the scene of every site and of every encounter table.
std::string checkBattleDocuments(Database& database, size_t& documents);

// Maps (MapChecks.cpp).
// Every map document the game can reach, with its field map, links and the
// cells wanted on it; files gets the map files for the scripts' check.
std::string checkMaps(Database& database, size_t& maps, std::vector<std::string>& files);

// Scripts (ScriptChecks.cpp).
// Every script the game loads, made with every layer's commands for a new
// game's play state, as the game makes them when it first runs them: a
// command it cannot read or a variable no declaration gives ends the check.
std::string checkScripts(Database& database, const std::vector<std::string>& maps, const ScriptLoad::UseRecorder& uses,
                         size_t& scripts);
// What the scripts name that the game reads only when the command runs:
// the pictures of their scenes and the tracks they play.
std::string checkScriptNames(const ScriptLoad::UseRecorder& uses, size_t& documents);

} // namespace DataCheck
