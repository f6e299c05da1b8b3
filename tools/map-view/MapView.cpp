#include "MapView.h"

#include "field/terrain/MapBuildQueue.h"
#include "field/terrain/MapTerrain.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/database/Database.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/values/TermTable.h"
#include "picture/container/Texture.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Framework/Framework.h"
#include "Tarvik/Graphics/Manager.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Frames the build may take before a shot gives up.
constexpr int kBuildLimit = 600;

std::string gMapPath;
std::string gShotFile;
int gExitCode = 0;

// What the viewer holds between frames.
struct View {
    AutoPtr<MapTerrain> terrain;
    int frame = 0;
    int builtFrames = 0;
    bool shotTaken = false;
};
View* gView = nullptr;

// The camera south of the map, high enough to see all of it.
void placeCamera(const MapTerrain& terrain)
{
    Picture::Camera& camera = Picture::Manager::instance()->camera();
    const int side = terrain.width() > terrain.height() ? terrain.width() : terrain.height();
    const float distance = 1.5f * MapCell::kSize * float(side > 4 ? side : 4);
    camera.snapNextChange();
    camera.target.setTargetXYZ(-MapCell::kHalf, -MapCell::kHalf, 0.f);
    camera.azimuth.setTarget(-90.f);
    camera.elevation.setTarget(50.f);
    camera.perspective.setTarget(30000.f / distance);
}

void startView()
{
    gView = new View();
    // A viewer of maps in the making: a missing file is logged, not the end.
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    ResourceCache::create();
    Picture::Manager::create(kWidth, kHeight)->setFade(0);
    TermTable::create();
    Database::create();
    MapBuildQueue::create();
    gView->terrain.reset(new MapTerrain());
    gView->terrain->load(gMapPath.c_str());
    placeCamera(*gView->terrain);
}

void stopView()
{
    if (!gView) {
        return;
    }
    gView->terrain.reset();
    MapBuildQueue::destroy();
    Database::destroy();
    TermTable::destroy();
    Picture::Manager::destroy();
    ResourceCache::destroy();
    delete gView;
    gView = nullptr;
}

// Every piece is built and its texture has arrived, so the frame shows the
// whole ground.
bool isComplete(const MapTerrain& terrain)
{
    if (MapBuildQueue::instance()->contains(&terrain)) {
        return false;
    }
    for (List<TerrainPiece>::Iterator i(terrain.pieces()); !i.atEnd(); i.next()) {
        Picture::Texture* texture = i.current()->batch->texture;
        if (texture && !texture->poll()) {
            return false;
        }
    }
    return true;
}

} // namespace

bool MapView::setup(const char* map, const char* shotFile)
{
    gMapPath = std::string("src/data/map/") + map;
    if (shotFile) {
        gShotFile = shotFile;
        if (!gShotFile.empty() && gShotFile[0] != '/') {
            char here[4096];
            if (!getcwd(here, sizeof here)) {
                std::fprintf(stderr, "map-view: the working folder has no name\n");
                return false;
            }
            gShotFile = std::string(here) + "/" + gShotFile;
        }
    }
    return true;
}

int MapView::exitCode()
{
    return gExitCode;
}

void Tarvik::Framework::configure(Configuration configuration)
{
    configuration.setWidth(kWidth);
    configuration.setHeight(kHeight);
    configuration.setTitle("map-view");
    configuration.forbidFullScreen(true);
    configuration.setArchiveNumber(3);
    configuration.setArchiveName(0, "qempatch.dat");
    configuration.setArchiveName(1, "qeme.dat");
    configuration.setArchiveName(2, "qemebgm.dat");
    configuration.setLoadMode(1);
    configuration.setExtraThreadNumber(1);
    setFrameRate(60);
}

void Tarvik::Framework::update()
{
    // The window was closed: this is the last update.
    if (isEndRequested()) {
        stopView();
        return;
    }
    if (!gView) {
        startView();
    }
    View& view = *gView;
    Picture::Manager& pictures = *Picture::Manager::instance();
    pictures.beginFrame();
    view.terrain->draw(float(view.frame));
    pictures.drawLayers();
    MapBuildQueue::instance()->step();
    pictures.endFrame();
    ++view.frame;

    if (gShotFile.empty()) {
        return;
    }
    if (view.shotTaken) {
        // The frame of the shot has been drawn and its file queued; the
        // engine objects go before the managers do.
        requestEnd();
        stopView();
        return;
    }
    if (isComplete(*view.terrain)) {
        // One whole frame drawn after the last piece, then the shot.
        if (++view.builtFrames == 2) {
            Tarvik::Graphics::Manager::instance().captureScreen(gShotFile.c_str());
            view.shotTaken = true;
        }
    } else if (view.frame > kBuildLimit) {
        gDebugStream << "map-view : the map was not complete after " << std::to_string(kBuildLimit) << " frames"
                     << Tarvik::endl;
        gExitCode = 1;
        requestEnd();
        stopView();
    }
}
