// map-view RUNTREE MAP [--shot FILE]: shows the ground of one field map as
// the game draws it, without the rest of the field. RUNTREE is a run folder
// laid out as ./run.sh lays it out (plain files and the three archives); MAP
// names the map as a site record names its file: relative to
// "src/data/map/", without ".fmf". The map is loaded into a terrain, built
// through the map build queue one piece per frame and shown from a fixed
// camera south of it; with --shot the first frame after the build (and its
// textures) is complete is written to FILE (.bmp, .tga or .dds by its
// ending) and the program ends. A map that is missing or damaged ends it
// at once, naming the file (exit 1); a missing texture or model is logged
// and left out.
//
// map-view RUNTREE --scene SCENE [UNIT...] [--shot FILE]: shows a battle
// scene document ("src/picture/scene/" + SCENE + ".txt") from the battle's
// neutral camera, with each UNIT, written NAME@SIDE,ROW,COLUMN (a unit
// picture of src/picture/unit/list.txt, side 0 the party, 1 the enemies),
// standing on its cell; --shot writes its picture at the scene's frame 60
// once its textures have arrived.
#include "MapView.h"
#include "ToolCommand.h"

#include "Tarvik/WindowCreator/WindowCreator.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kUsage =
    "usage: map-view RUNTREE MAP [--shot FILE]\n"
    "       map-view RUNTREE --scene SCENE [NAME@SIDE,ROW,COLUMN...] [--shot FILE]\n"
    "Shows the ground of one field map of the run tree as the game draws it (MAP as\n"
    "a site names its file, e.g. world/field), or a battle scene with unit pictures\n"
    "on its cells; with --shot writes one screenshot (.bmp, .tga or .dds) once the\n"
    "picture is complete, and ends.\n"
    "exit: 0 shown; 1 RUNTREE refused, the map or scene missing or damaged, or the\n"
    "picture not complete in time (named on standard error); 2 usage; 3 fatal end\n";

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage, {{"--shot", true}, {"--scene", true}});
        code != ToolCommand::kGoOn) {
        return code;
    }
    const char* shot = nullptr;
    int last = argc;
    if (argc >= 5 && std::strcmp(argv[argc - 2], "--shot") == 0) {
        shot = argv[argc - 1];
        last = argc - 2;
    }
    const bool scene = last >= 4 && std::strcmp(argv[2], "--scene") == 0;
    if (!scene && last != 3) {
        return ToolCommand::usageError(kUsage);
    }
    // The shot's name is taken before the run folder becomes the working
    // folder, so a relative name means what it meant to the caller.
    const bool ready = scene ? MapView::setupScene(argv[3], std::vector<std::string>(argv + 4, argv + last), shot)
                             : MapView::setup(argv[2], shot);
    if (!ready) {
        return ToolCommand::usageError(kUsage);
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "map-view: not a folder: %s\n", argv[1]);
        return ToolCommand::kRefused;
    }
    ToolCommand::refuseDataAsInput("map-view");
    const int code = Tarvik::WindowCreator::run();
    if (code != 0) {
        return code;
    }
    if (!MapView::deliverShot()) {
        return ToolCommand::kRefused;
    }
    return MapView::exitCode();
}
