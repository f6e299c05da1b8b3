#include "MapView.h"
#include "ToolFiles.h"
#include "ToolNumbers.h"

#include "database/Database.h"
#include "database/UnitPicture.h"
#include "database/values/TermTable.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/files/FmfFile.h"
#include "foundation/files/ResourceCache.h"
#include "member/FormationGrid.h"
#include "picture/container/Texture.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Light.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"
#include "picture/scene/SceneSet.h"
#include "terrain/MapBuildQueue.h"
#include "terrain/MapTerrain.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/FileIO/RegularFile.h"
#include "Tarvik/Framework/Framework.h"
#include "Tarvik/Graphics/Manager.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Frames the build may take before a shot gives up.
constexpr int kBuildLimit = 600;

// The scene's time in its shot: its models stand still there until the
// textures have arrived.
constexpr int kSceneShotFrame = 60;

// Where the game's own screenshots go, in its folder.
const char* const kShotFolder = "snapshot";

// A unit picture standing on a battle cell.
struct StandingUnit {
    std::string name;
    int side = 0;
    int row = 0;
    int column = 0;
};

std::string gMapPath;
std::string gScenePath;
std::vector<StandingUnit> gUnits;
std::string gShotFile;
// The engine writes its screenshots into the game's folder alone, so the
// shot is taken there, under a name of this run's own with the shot's
// ending, and moved to the file asked for once the run has ended.
std::string gShotCapture;
bool gShotWritten = false;
int gExitCode = 0;

// What the viewer holds between frames.
struct View {
    AutoPtr<MapTerrain> terrain;
    AutoPtr<SceneSet> scene;
    int frame = 0;
    int builtFrames = 0;
    bool shotTaken = false;
};
View* gView = nullptr;

// The battle's neutral view of its scene: the camera 600 units off, south of
// the middle line, 30 degrees above it, lit as the play state lights it.
void placeBattleCamera()
{
    Picture::Manager& pictures = *Picture::Manager::instance();
    Picture::Camera& camera = pictures.camera();
    camera.snapNextChange();
    camera.target.setTargetXYZ(0.f, 0.f, 0.f);
    camera.azimuth.setTarget(-90.f);
    camera.elevation.setTarget(30.f);
    camera.roll.setTarget(0.f);
    camera.perspective.setTarget(50.f);
    camera.fieldOfViewScale.setTarget(1.3f);
    camera.update(0);
    pictures.light(0).setKeyLight();
    pictures.light(1).setUnderLight();
    pictures.light(2).resetPointLight();
    pictures.light(3).setBackLight(camera.eye(), camera.lookAt());
}

// Each unit's stand motion with its bottom on its cell (the picture spans
// its size, centred on its origin), facing the other side.
void drawUnits(float time)
{
    for (const StandingUnit& unit : gUnits) {
        const Database::UnitPicture* picture = Database::instance()->unitPicture(unit.name.c_str());
        Picture::Model* stand = picture ? picture->standMotion() : nullptr;
        if (!stand) {
            continue;
        }
        const float depth = float(unit.row * 64 + 64);
        Picture::Transform transform;
        transform.position.set(unit.side == 1 ? -depth : depth, float(unit.column * 64 - 96), picture->number / 2.f);
        transform.rotation.set(0.f, 0.f, unit.side == 0 ? 180.f : 0.f);
        Picture::DrawState state;
        state.setTransform(transform);
        stand->draw(state, time);
    }
}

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

// What the viewer is asked to show cannot be read: the one line naming it,
// and the end with the tools' code for refused input.
void refuse(const std::string& path, const char* problem)
{
    std::fprintf(stderr, "map-view: %s: %s\n", Tarvik::cp932ToUtf8(path).c_str(), problem);
    gExitCode = 1;
}

// False when what was asked for is missing or damaged.
bool startView()
{
    gView = new View();
    // A viewer of maps in the making: a missing file is logged, not the end.
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
    ResourceCache::create();
    Picture::Manager::create(kWidth, kHeight)->setFade(0);
    TermTable::create();
    Database::create();
    MapBuildQueue::create();
    if (!gScenePath.empty()) {
        if (!Tarvik::FileIO::Manager::exists(gScenePath.c_str())) {
            refuse(gScenePath, "no such scene document");
            return false;
        }
        // A document the reader refuses ends the tool through its check.
        gView->scene.reset(new SceneSet());
        gView->scene->load(gScenePath.c_str());
        placeBattleCamera();
        return true;
    }
    // The map's file is the one the viewer cannot do without: opened here,
    // its refusal is the tool's, where the field would build a map of no
    // cells and the viewer show an empty ground.
    FmfFile file;
    if (!file.open(gMapPath.c_str(), MapTerrain::kLayerCount)) {
        refuse(gMapPath + ".fmf", "the map is missing or damaged");
        return false;
    }
    gView->terrain.reset(new MapTerrain());
    gView->terrain->build(file, gMapPath.c_str());
    placeCamera(*gView->terrain);
    return true;
}

void stopView()
{
    if (!gView) {
        return;
    }
    gView->terrain.reset();
    gView->scene.reset();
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

// Every texture of the scene's pictures has arrived.
bool isComplete(const SceneSet& scene)
{
    for (int32_t i = 0; i < scene.containerCount(); ++i) {
        const Picture::Container& container = scene.container(i);
        for (int32_t k = 0; k < container.batchCount(); ++k) {
            Picture::Texture* texture = container.batch(k)->texture;
            if (texture && !texture->poll()) {
                return false;
            }
        }
    }
    return true;
}

// SIDE,ROW,COLUMN of a unit's word: a side of the battle and a cell of its
// three rows by five columns. Empty when read, else what is wrong.
std::string readCell(const std::string& words, StandingUnit& unit)
{
    const struct {
        const char* name;
        std::int64_t high;
        int* value;
    } numbers[] = {
        {"SIDE", 1, &unit.side},
        {"ROW", FormationGrid::kRows - 1, &unit.row},
        {"COLUMN", FormationGrid::kColumns - 1, &unit.column},
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const std::size_t comma = i + 1 < std::size(numbers) ? words.find(',', from) : std::string::npos;
        if (i + 1 < std::size(numbers) && comma == std::string::npos) {
            return "a unit is NAME@SIDE,ROW,COLUMN";
        }
        std::int64_t value = 0;
        const std::string refusal =
            ToolNumbers::readWhole(words.substr(from, comma - from), numbers[i].name, 0, numbers[i].high, &value);
        if (!refusal.empty()) {
            return refusal;
        }
        *numbers[i].value = static_cast<int>(value);
        from = comma + 1;
    }
    return std::string();
}

} // namespace

bool MapView::setupScene(const char* scene, const std::vector<std::string>& units, const char* shotFile)
{
    for (const std::string& text : units) {
        StandingUnit unit;
        const size_t at = text.rfind('@');
        if (at == std::string::npos) {
            std::fprintf(stderr, "map-view: a unit is NAME@SIDE,ROW,COLUMN: %s\n", text.c_str());
            return false;
        }
        const std::string problem = readCell(text.substr(at + 1), unit);
        if (!problem.empty()) {
            std::fprintf(stderr, "map-view: %s in %s\n", problem.c_str(), text.c_str());
            return false;
        }
        // Names on the command line are UTF-8; the game's texts are CP932.
        unit.name = Tarvik::utf8ToCp932(text.substr(0, at));
        gUnits.push_back(unit);
    }
    gScenePath = Tarvik::utf8ToCp932(std::string("src/picture/scene/") + scene + ".txt");
    return setup(nullptr, shotFile);
}

bool MapView::setup(const char* map, const char* shotFile)
{
    if (map) {
        gMapPath = Tarvik::utf8ToCp932(std::string("src/data/map/") + map);
    }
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
        const std::size_t slash = gShotFile.rfind('/');
        const std::size_t dot = gShotFile.rfind('.');
        const std::string ending = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                       ? gShotFile.substr(dot)
                                       : std::string();
        gShotCapture = std::string(kShotFolder) + "/map-view-" + std::to_string(getpid()) + ending;
    }
    return true;
}

bool MapView::deliverShot()
{
    if (gShotFile.empty() || gExitCode != 0) {
        return true;
    }
    std::string bytes;
    const bool read = Tarvik::FileIO::readRegularFile(gShotCapture, Tarvik::FileIO::kLargestFile, &bytes);
    ::unlink(gShotCapture.c_str());
    if (!read || !ToolFiles::writeFile(gShotFile, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "map-view: the shot could not be written to %s\n", gShotFile.c_str());
        return false;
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
    // The window was closed (or the frames ran out): this is the last
    // update. A shot asked for and not written is no picture shown.
    if (isEndRequested()) {
        if (!gShotFile.empty() && !gShotWritten && gExitCode == 0) {
            std::fprintf(stderr, "map-view: %s: the run ended before the shot was written\n", gShotFile.c_str());
            gExitCode = 1;
        }
        stopView();
        return;
    }
    if (!gView && !startView()) {
        requestEnd();
        stopView();
        return;
    }
    View& view = *gView;
    Picture::Manager& pictures = *Picture::Manager::instance();
    pictures.beginFrame();
    if (view.scene.get()) {
        // As the battle draws its scene: full light, at the scene's frame.
        Picture::DrawState state;
        const int time = gShotFile.empty() || view.frame < kSceneShotFrame ? view.frame : kSceneShotFrame;
        view.scene->draw(state, float(time));
        drawUnits(float(time));
    } else {
        view.terrain->draw(float(view.frame));
    }
    pictures.drawLayers();
    MapBuildQueue::instance()->step();
    pictures.endFrame();
    ++view.frame;

    if (gShotFile.empty()) {
        return;
    }
    if (view.shotTaken) {
        // The frame of the shot has been drawn and its file queued; once
        // it stands whole (or failed, as logged), the engine objects go
        // before the managers do.
        const Tarvik::Graphics::ScreenshotState shot = Tarvik::Graphics::Manager::instance().screenshotState();
        if (shot == Tarvik::Graphics::SCREENSHOT_PENDING) {
            return;
        }
        gShotWritten = shot == Tarvik::Graphics::SCREENSHOT_WRITTEN;
        if (!gShotWritten) {
            std::fprintf(stderr, "map-view: %s: the shot could not be written\n", gShotFile.c_str());
            gExitCode = 1;
        }
        requestEnd();
        stopView();
        return;
    }
    const bool complete = view.scene.get() ? view.frame > kSceneShotFrame && isComplete(*view.scene)
                                           : isComplete(*view.terrain);
    if (complete) {
        // One whole frame drawn after the last piece, then the shot.
        if (++view.builtFrames == 2) {
            if (!Tarvik::FileIO::makeFolder(kShotFolder)) {
                gDebugStream << "map-view : can't make the folder \"" << kShotFolder << "\" for the shot"
                             << Tarvik::endl;
                gExitCode = 1;
                requestEnd();
                stopView();
                return;
            }
            Tarvik::Graphics::Manager::instance().captureScreen(gShotCapture.c_str());
            view.shotTaken = true;
        }
    } else if (view.frame > kBuildLimit) {
        gDebugStream << "map-view : the picture was not complete after " << std::to_string(kBuildLimit) << " frames"
                     << Tarvik::endl;
        gExitCode = 1;
        requestEnd();
        stopView();
    }
}
