/*
 * Fills a screen's scenery from a scene document or from single calls, and draws it. Loading walks
 * the document twice, first for the containers and their models, then for the maps, whose array is
 * sized from the first walk. A model can be placed by name only from a container that is already
 * in the set. Drawing also drops the placed models whose time is up, so their lifetime follows the
 * clock passed in.
 */
#include "picture/scene/SceneSet.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/text/Path.h"
#include "picture/container/DocumentPath.h"
#include "picture/draw/DrawState.h"
#include "picture/model/Model.h"
#include "picture/scene/SceneServices.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"

namespace {

using Children = PoolList<Nml::Element>::Iterator;

// A null or empty wanted name matches nothing, so entries stored without a name are not hit by a
// search for an empty one.
bool isNamed(const String& name, const char* wanted)
{
    return wanted && wanted[0] != '\0' && name == wanted;
}

void logSkipped(const char* what, const char* container, const char* model)
{
    if (gDebugStream.isCreated()) {
        gDebugStream << "SceneSet : " << what << " ( " << (container ? container : "") << " : "
                     << (model ? model : "") << " )" << Tarvik::endl;
    }
}

// The attribute's first value, null when the attribute is missing.
const char* fileOf(const Nml::Element& element)
{
    const Nml::Attribute* file = element.findAttribute("file");
    return file ? file->value(0) : nullptr;
}

// Whether the joined file still has a ".." once one that stays inside the
// tree is taken back, as the container's load takes it back.
bool leavesGameFolder(const String& file)
{
    String normalised;
    Picture::normaliseDocumentPath(normalised, file.text());
    return Tarvik::FileIO::leavesGameFolder(normalised.text());
}

} // namespace

SceneSet::SceneSet() = default;

SceneSet::~SceneSet()
{
    // The placed models hold plain pointers into the containers, so they go first. Reverse
    // declaration order gives the same sequence, but the explicit calls keep it if the members are
    // reordered.
    mMaps.clear();
    mPlaced.clear();
    mContainers.clear();
}

void SceneSet::clear()
{
    mPlaced.clear();
    mContainers.clear();
    mMaps.clear();
}

// Names are not checked for duplicates: a second container under a used name is kept, but
// findContainer stops at the first match. A null name leaves the entry reachable by index only.
SceneSet::NamedContainer* SceneSet::addContainer(const char* path, const char* name)
{
    NamedContainer* named = mContainers.addNew();
    if (name) {
        named->name.assign(name);
    }
    named->container.load(path);
    return named;
}

SceneSet::NamedContainer* SceneSet::findContainer(const char* name) const
{
    for (List<NamedContainer>::Iterator it(mContainers); !it.atEnd(); it.next()) {
        if (isNamed(it.current()->name, name)) {
            return it.current();
        }
    }
    return nullptr;
}

// Only the pointer is stored, so the model must outlive its entry; one from a container of this
// set does, as clear() drops the entries before the containers.
SceneSet::PlacedModel* SceneSet::addModel(Picture::Model* model, const char* name, float start, float limit)
{
    if (!model) {
        logSkipped("no model to place", nullptr, name);
        return nullptr;
    }
    PlacedModel* placed = mPlaced.addNew();
    placed->model = model;
    if (name) {
        placed->name.assign(name);
    }
    placed->start = start;
    placed->limit = limit;
    return placed;
}

SceneSet::PlacedModel* SceneSet::addModel(const char* containerName, const char* modelName, const char* name,
                                          float start, float limit)
{
    NamedContainer* named = findContainer(containerName);
    if (!named) {
        logSkipped("no such container", containerName, modelName);
        return nullptr;
    }
    Picture::Model* model = named->container.findModel(modelName);
    if (!model) {
        logSkipped("no such model", containerName, modelName);
        return nullptr;
    }
    return addModel(model, name, start, limit);
}

// Takes its start from the counter that update() draws with: added at frame 500 with a limit of
// 60, the model is drawn by update() up to frame 559 and removed at 560.
SceneSet::PlacedModel* SceneSet::addModelNow(const char* containerName, const char* modelName, const char* name,
                                             float limit)
{
    return addModel(containerName, modelName, name, static_cast<float>(SceneServices::sequenceCount()), limit);
}

SceneSet::PlacedModel* SceneSet::findModel(const char* name) const
{
    for (List<PlacedModel>::Iterator it(mPlaced); !it.atEnd(); it.next()) {
        if (isNamed(it.current()->name, name)) {
            return it.current();
        }
    }
    return nullptr;
}

int32_t SceneSet::removeModel(const char* name)
{
    for (List<PlacedModel>::Iterator it(mPlaced); !it.atEnd(); it.next()) {
        if (isNamed(it.current()->name, name)) {
            it.erase(mPlaced);
            return 1;
        }
    }
    return 0;
}

void SceneSet::load(const char* path)
{
    clear();
    Nml::Document document;
    document.load(path);
    String folder(Path::kCapacity);
    folder.append(path);
    folder.keepDirectory();

    String file;
    // Counted in this walk so that the array gets its full size once, before the second walk fills
    // it.
    int32_t maps = 0;
    for (Children it(document.children()); !it.atEnd(); it.next()) {
        const Nml::Element& child = *it.current();
        if (child.name() == "map") {
            ++maps;
            continue;
        }
        if (!(child.name() == "container")) {
            continue;
        }
        const char* name = fileOf(child);
        if (!name) {
            logSkipped("a container without \"file\"", path, nullptr);
            continue;
        }
        Path::join(file, folder.text(), name);
        if (leavesGameFolder(file)) {
            logSkipped("a container outside the game's folder", path, name);
            continue;
        }
        Picture::Container& container = addContainer(file.text(), nullptr)->container;
        for (PoolList<Nml::Attribute>::Iterator at(child.attributes()); !at.atEnd(); at.next()) {
            if (!(at.current()->name() == "model")) {
                continue;
            }
            const char* modelName = at.current()->value(0);
            Picture::Model* model = container.findModel(modelName);
            if (!model) {
                logSkipped("no such model", file.text(), modelName);
                continue;
            }
            // No name, start 0 and no limit: the model runs on the scene's absolute time and stays
            // until clear(), out of reach of findModel and removeModel.
            addModel(model, nullptr, 0.0f, 0.0f);
        }
    }

    mMaps.setSize(maps);
    int32_t k = 0;
    for (Children it(document.children()); !it.atEnd(); it.next()) {
        const Nml::Element& child = *it.current();
        if (!(child.name() == "map")) {
            continue;
        }
        // k advances before the checks, so a skipped map keeps an empty slot: with three maps and
        // the second lacking "file", mapCount() is 3 and map(1) is null.
        AutoPtr<SceneTerrain>& map = *mMaps.element(k++);
        const char* name = fileOf(child);
        if (!name) {
            logSkipped("a map without \"file\"", path, nullptr);
            continue;
        }
        Path::join(file, folder.text(), name);
        if (leavesGameFolder(file)) {
            logSkipped("a map outside the game's folder", path, name);
            continue;
        }
        map.reset(SceneServices::createTerrain());
        map->load(file.text());
    }
}

void SceneSet::draw(const Picture::DrawState& state, float time)
{
    for (int32_t i = 0; i < mMaps.count(); ++i) {
        if (SceneTerrain* map = mMaps.element(i)->get()) {
            map->drawWith(state, time);
        }
    }
    // The loop header has no step because erase already leaves the iterator on the next entry; a
    // further next() would pass over it.
    for (List<PlacedModel>::Iterator it(mPlaced); !it.atEnd();) {
        const PlacedModel& placed = *it.current();
        const float elapsed = time - placed.start;
        // Entries expire only here, so a set that is not drawn keeps them and findModel still
        // returns them. A time before the start gives a negative elapsed, and the model is drawn
        // with it.
        if (placed.limit > 0.0f && elapsed >= placed.limit) {
            it.erase(mPlaced);
            continue;
        }
        placed.model->draw(state, elapsed);
        it.next();
    }
}

void SceneSet::update()
{
    draw(Picture::DrawState(), static_cast<float>(SceneServices::sequenceCount()));
}
