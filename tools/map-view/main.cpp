// map-view RUNTREE MAP [--shot FILE]: shows the ground of one field map as
// the game draws it, without the rest of the field. RUNTREE is a run folder
// laid out as ./run.sh lays it out (plain files and the three archives); MAP
// names the map as a site record names its file: relative to
// "src/data/map/", without ".fmf". The map is loaded into a terrain, built
// through the map build queue one piece per frame and shown from a fixed
// camera south of it; with --shot the first frame after the build (and its
// textures) is complete is written to FILE (.bmp, .tga or .dds by its
// ending) and the program ends.
#include "MapView.h"

#include "Tarvik/WindowCreator/WindowCreator.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* shot = nullptr;
    if (argc == 5 && std::strcmp(argv[3], "--shot") == 0) {
        shot = argv[4];
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: map-view RUNTREE MAP [--shot FILE]\n");
        return 2;
    }
    // The shot's name is taken before the run folder becomes the working
    // folder, so a relative name means what it meant to the caller.
    if (!MapView::setup(argv[2], shot)) {
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "map-view: not a folder: %s\n", argv[1]);
        return 2;
    }
    const int code = Tarvik::WindowCreator::run();
    return code != 0 ? code : MapView::exitCode();
}
