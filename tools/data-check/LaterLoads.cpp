/*
 * Runs the data checks in a fixed order and stops at the first problem, handing its text back; an
 * empty string means success. A count is printed only once its stage has passed, so the printed
 * lines show how far a failed run came.
 */
#include "LaterLoads.h"
#include "LaterLoadChecks.h"

#include "database/Database.h"
#include "flow/TitleScreen.h"
#include "script/ScriptLoad.h"

#include <cstdio>
#include <string>
#include <vector>

namespace DataCheck {

void count(const char* what, size_t n)
{
    // Short labels are padded to 22 characters, so the numbers line up: "scripts" gets 15 spaces
    // more.
    std::printf("%-22s %zu\n", what, n);
}

std::string textOf(const String& text)
{
    // A std::string must not be built from a null pointer.
    return text.text() ? text.text() : "";
}

std::string checkLaterLoads(Database& database, const ScriptLoad::UseRecorder& uses)
{
    size_t tracks = 0;
    std::string problem = checkTracks(database, tracks);
    if (!problem.empty()) {
        return problem;
    }
    count("music tracks", tracks);
    size_t documents = 0;
    problem = firstProblem(checkPictures(database, documents));
    if (!problem.empty()) {
        return problem;
    }
    problem = firstProblem(checkBattleDocuments(database, documents));
    if (problem.empty()) {
        problem = firstProblem(
            checkSceneDocument(TitleScreen::kScenePath, std::string("no title scene ") + TitleScreen::kScenePath));
        ++documents;
    }
    if (problem.empty()) {
        problem = firstProblem(checkSoundLists(database));
    }
    if (!problem.empty()) {
        return problem;
    }
    count("picture documents", documents);
    size_t maps = 0;
    std::vector<std::string> files;
    // Fills the list of reachable map files that checkScripts needs below.
    problem = checkMaps(database, maps, files);
    if (!problem.empty()) {
        return problem;
    }
    count("map documents", maps);
    size_t scripts = 0;
    problem = checkScripts(database, files, uses, scripts);
    if (problem.empty()) {
        problem = checkScriptNames(uses, documents);
    }
    // A recorded picture problem replaces the result here, even an empty one.
    problem = firstProblem(problem);
    if (!problem.empty()) {
        return problem;
    }
    count("scripts", scripts);
    return std::string();
}

} // namespace DataCheck
