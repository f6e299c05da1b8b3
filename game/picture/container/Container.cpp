/*
 * Reads picture documents into sets of textures, materials, batches, animations and models that
 * refer to one another. load walks a document's children and hands each to its add method; models
 * and batches read their nested elements through the same methods. The first element with a given
 * name creates the entry, and later ones with that name just refer to it. Includes recurse into
 * load, with mLoading as the stack of documents being read; it serves to detect cycles, limit the
 * depth and name the asking document.
 */
#include "picture/container/Container.h"

#include "picture/container/DocumentNumbers.h"
#include "picture/container/DocumentPath.h"
#include "picture/container/DocumentProblems.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/text/Path.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"

#include <cstring>
#include <string>

namespace Picture {

namespace {

// clang-format off
constexpr Nml::NumberDeclaration kTextureNumbers[] = {
    {"size", 0, 0, 1 << 16, 0, "a texture's declared width in texels, made a power of two"},
    {"size", 1, 0, 1 << 16, 0, "a texture's declared height in texels, made a power of two"},
};
const DocumentTable kTextureTable("texture", {"*.texture"}, kTextureNumbers);

// A model is defined wherever a model is named: a sub-model, the next
// model, and a frame of a circuit, whose delay is at once the frame's time
// and the model's.
constexpr Nml::NumberDeclaration kModelNumbers[] = {
    {"delay", 0, -kLargestFrames, kLargestFrames, 0,
     "frames a frame holds and before the next model takes over; 0 or less: for ever"},
    {"count", 0, -kLargestFrames, kLargestFrames, 0, "frames added to a model's own time"},
    {"speed", 0, -kLargestPercent, kLargestPercent, 100, "how fast a model's time runs, in percent"},
};
const DocumentTable kModelTable("model", {"*.model", "*.next", "*.circuit.frame"}, kModelNumbers);
// Takes only the first declaration, so a frame's delay has the same range and default as a
// model's. delay must stay first in kModelNumbers.
const DocumentTable kFrameTable("model.circuit.frame", {"*.circuit.frame"}, std::span(kModelNumbers, 1));
// clang-format on

const char* nameOf(const Nml::Element& element)
{
    const Nml::Attribute* name = element.findAttribute("name");
    if (!name) {
        // Null tells lookupOrCreate that there is no name to search by, so such an element always
        // gets a new entry.
        return nullptr;
    }
    const char* text = name->value(0);
    return text ? text : "";
}

template <class T> T* findIn(const List<T>& set, const char* name)
{
    // A linear search in order of creation; the first match wins, and null means there is none.
    for (typename List<T>::Iterator it(set); !it.atEnd(); it.next()) {
        if (it.current()->name == name) {
            return it.current();
        }
    }
    return nullptr;
}

// The entry the element names when the set holds it (created false), else a
// new one with the element's name, appended to the set.
template <class T> T* lookupOrCreate(List<T>& set, const Nml::Element& element, bool& created)
{
    // An element whose name is already known is purely a reference: callers return the found entry
    // and ignore the rest of the element.
    const char* name = nameOf(element);
    if (name) {
        if (T* found = findIn(set, name)) {
            created = false;
            return found;
        }
    }
    T* entry = set.addNew();
    if (name) {
        // The name is set before the caller reads the contents, so a nested element with the same
        // name finds this entry and does not read itself without end.
        entry->name.assign(name);
    }
    created = true;
    return entry;
}

using Children = PoolList<Nml::Element>::Iterator;

// Fills the array with one entry per child of that name, in order.
template <class T, class Read>
void readChildren(Array2D<T>& array, const Nml::Element& element, const char* name, Read read)
{
    // The array is sized once, by the same name the loop filters on, so i stays within it and
    // entries do not move while their contents are read.
    array.setSize(element.childCount(name));
    int32_t i = 0;
    for (Children it(element.children()); !it.atEnd(); it.next()) {
        if (it.current()->name() == name) {
            read(*array.element(i++), *it.current());
        }
    }
}

} // namespace

Container::Container() = default;

Container::~Container()
{
    clear();
}

void Container::clear()
{
    mTextures.clear();
    mModels.clear();
    mBatches.clear();
    mMaterials.clear();
}

// Expects a path already normalised by normaliseDocumentPath, since the stack holds them in that
// form and the comparison is exact.
bool Container::isLoading(const char* path) const
{
    for (List<String>::Iterator it(mLoading); !it.atEnd(); it.next()) {
        if (*it.current() == path) {
            return true;
        }
    }
    return false;
}

namespace {

// One filter serves every container; while it is null, only the game folder check in mayRead
// applies.
Container::FileFilter gFileFilter = nullptr;

} // namespace

void Container::setFileFilter(FileFilter filter)
{
    gFileFilter = filter;
}

bool Container::mayRead(const char* file) const
{
    // The last entry on the stack is the document whose element is asking; outside a load the
    // stack is empty and no document is named.
    const String* innermost = mLoading.count() > 0 ? mLoading.get(mLoading.count() - 1) : nullptr;
    const char* document = innermost && innermost->text() ? innermost->text() : "";
    // The filter is asked first, and its refusal is final and not logged here.
    if (gFileFilter && !gFileFilter(document, file ? file : "")) {
        return false;
    }
    // The file layer would refuse it too, but only the document names who
    // asked for it.
    if (Tarvik::FileIO::leavesGameFolder(file)) {
        if (gDebugStream.isCreated()) {
            gDebugStream << "Picture::Container : " << document << " names " << file
                         << ", outside the game's folder; not read" << Tarvik::endl;
        }
        return false;
    }
    return true;
}

void Container::load(const char* given)
{
    // One document may be named in several spellings ("a/./b.txt",
    // "a//b.txt", "a/c/../b.txt"): compared as written, an include of
    // itself would not be seen as one.
    String normalised;
    normaliseDocumentPath(normalised, given);
    const char* path = normalised.text();
    // Only documents still being read count. A file included twice in succession is read twice,
    // and its named entries are then found, not made anew.
    if (isLoading(path)) {
        reportDocumentProblem(std::string("Picture::Container : include cycle, not read again ( ") + path + " )");
        return;
    }
    // Each document read stands on the stack while its includes are read.
    if (mLoading.count() >= kMaxIncludeDepth) {
        // The stack includes the outermost document, so at most kMaxIncludeDepth documents are
        // open at once.
        reportDocumentProblem("Picture::Container : includes nested more than " + std::to_string(kMaxIncludeDepth) +
                              " deep, not read ( " + path + " )");
        return;
    }
    // The early returns stand before this push, so every push is matched by the remove at the end.
    // The pointer is kept for that removal.
    String* reading = mLoading.addNew();
    reading->assign(path);
    beginDocumentProblems(path);

    // The document's own directory is the base for every "file" attribute in it; a "path"
    // attribute is used without it.
    String folder(Path::kCapacity);
    folder.append(path);
    folder.keepDirectory();

    Nml::Document document;
    document.load(path);
    // Marked elements are taken out before the walk below, so they never create an entry.
    if (Configuration::instance().omit.value() != 0) {
        document.removeChildrenWith("#removable");
    }

    String included;
    // Document order matters: whichever element uses a name first defines it, even when it is
    // nested inside a model or batch.
    for (Children it(document.children()); !it.atEnd(); it.next()) {
        const Nml::Element* child = it.current();
        const String& name = child->name();
        if (name == "texture") {
            addTexture(*child, folder.text());
        } else if (name == "materials") {
            addMaterial(*child);
        } else if (name == "animation") {
            addAnimation(*child);
        } else if (name == "batch") {
            addBatch(*child, folder.text());
        } else if (name == "model") {
            addModel(*child, folder.text());
        } else if (name == "include") {
            // "path" wins when both attributes are present, and an include with neither is passed
            // over.
            if (const Nml::Attribute* includePath = child->findAttribute("path")) {
                included.assign(includePath->valueString(0).text());
            } else if (const Nml::Attribute* file = child->findAttribute("file")) {
                Path::join(included, folder.text(), file->valueString(0).text());
            } else {
                continue;
            }
            // Compared as load will read it: a ".." that stays inside the
            // tree is taken back here.
            String normalised;
            normaliseDocumentPath(normalised, included.text());
            // Asked while the including document is still innermost on the stack, so a refusal
            // names that document and not the included one.
            if (mayRead(normalised.text())) {
                load(normalised.text());
            }
        }
    }
    // Closes what beginDocumentProblems opened for this path, after the nested includes have
    // opened and closed their own.
    endDocumentProblems(path);
    mLoading.remove(reading);
}

Model* Container::findModel(const char* name) const
{
    return findIn(mModels, name);
}

Material* Container::findMaterial(const char* name) const
{
    return findIn(mMaterials, name);
}

Batch* Container::findBatch(const char* name) const
{
    return findIn(mBatches, name);
}

Texture* Container::findTexture(const char* name) const
{
    return findIn(mTextures, name);
}

SharedPtr<Animation> Container::findAnimation(const char* name) const
{
    // An unknown name gives an empty pointer; a known one gives a pointer that shares the
    // animation with the container.
    if (const NamedAnimation* found = findIn(mAnimations, name)) {
        return found->animation;
    }
    return SharedPtr<Animation>();
}

Texture* Container::addTexture(const Nml::Element& element, const char* folder)
{
    bool created;
    Texture* texture = lookupOrCreate(mTextures, element, created);
    // A reference to a known texture stops here, so its own path, file and size are not looked at.
    if (!created) {
        return texture;
    }
    String joined;
    bool named = true;
    if (const Nml::Attribute* path = element.findAttribute("path")) {
        joined.assign(path->valueString(0).text());
    } else if (const Nml::Attribute* file = element.findAttribute("file")) {
        Path::join(joined, folder, file->valueString(0).text());
    } else {
        named = false;
    }
    if (named) {
        const char* base = joined.text() ? joined.text() : "";
        // Room for the base name, the four characters of the suffix and one more.
        String file(static_cast<int32_t>(std::strlen(base)) + 5);
        file.assign(base);
        file.append(".tga");
        // The check sees the file name with its suffix, while load is given the base without it. A
        // refused texture stays in its set without being loaded, so batches can still point at it.
        if (mayRead(file.text())) {
            texture->load(base);
        }
    }
    if (const Nml::Attribute* size = element.findAttribute("size")) {
        // Zero stands in for a dimension that is not read.
        int32_t texels[2] = {0, 0};
        readNumber(*size, 0, kTextureTable, texels[0]);
        readNumber(*size, 1, kTextureTable, texels[1]);
        // A declared width of 100 becomes 128.
        texture->setDeclaredSize(GameMath::nextPowerOfTwo(texels[0]), GameMath::nextPowerOfTwo(texels[1]));
    }
    return texture;
}

Material* Container::addMaterial(const Nml::Element& element)
{
    bool created;
    Material* material = lookupOrCreate(mMaterials, element, created);
    if (created) {
        // Only a new entry is loaded; a repeated name leaves the first definition untouched.
        material->load(element);
    }
    return material;
}

Batch* Container::addBatch(const Nml::Element& element, const char* folder)
{
    bool created;
    Batch* batch = lookupOrCreate(mBatches, element, created);
    if (!created) {
        return batch;
    }
    // Batch::draw asks the owner whether textures are to be clamped.
    batch->owner = this;
    if (const Nml::Element* texture = element.findChild("texture")) {
        // Must come before buildFromShape, which divides the texture coordinates by this texture's
        // size.
        batch->texture = addTexture(*texture, folder);
    }
    if (const Nml::Element* material = element.findChild("materials")) {
        batch->material = addMaterial(*material);
    }
    ShapeBuilder builder(ShapeBuilder::kDocumentCapacity, ShapeBuilder::kDocumentCapacity);
    // The reader is told which document the shape stands in; with nothing being loaded it gets an
    // empty name.
    const String* document = mLoading.tailNode() ? mLoading.last() : nullptr;
    builder.read(element, document ? document->text() : "");
    // The shape is copied into the batch's own buffers, so the builder may end with this call.
    batch->buildFromShape(builder);
    return batch;
}

SharedPtr<Animation> Container::addAnimation(const Nml::Element& element)
{
    bool created;
    NamedAnimation* named = lookupOrCreate(mAnimations, element, created);
    if (created) {
        // Loads into the animation the new entry already holds, so the pointer returned below
        // shares the loaded one.
        named->animation->load(element);
    }
    return named->animation;
}

Model* Container::addModel(const Nml::Element& element, const char* folder)
{
    bool created;
    Model* model = lookupOrCreate(mModels, element, created);
    if (created) {
        // The model is in its set, named and owned, before its contents are read. A "next" that
        // names the model itself therefore links back to it, which makes a loop of models
        // possible.
        model->owner = this;
        readModel(*model, element, folder);
    }
    return model;
}

void Container::readModel(Model& model, const Nml::Element& element, const char* folder)
{
    // The following model is read in full here, through addModel, before this model's own numbers.
    if (const Nml::Element* next = element.findChild("next")) {
        model.next = addModel(*next, folder);
    }
    int32_t delay = 0;
    // Read as a whole number and stored only on success, so a model without a delay keeps the
    // value it was created with.
    if (readNumber(element, "delay", kModelTable, delay)) {
        model.delay = static_cast<float>(delay);
    }
    readNumber(element, "count", kModelTable, model.count);
    float speed = 0.0f;
    if (readNumber(element, "speed", kModelTable, speed)) {
        // The document gives percent and the model keeps a factor: 150 becomes 1.5.
        model.speed = speed / 100.0f;
    }

    readChildren(model.circuits, element, "circuit", [&](Circuit& circuit, const Nml::Element& child) {
        // Each circuit points back at its model, set before the frames are read.
        circuit.owner = &model;
        readCircuit(circuit, child, folder);
    });
    // These arrays hold pointers to entries in the container's sets, so several models can share
    // one sub-model, batch or material by name.
    readChildren(model.subModels, element, "model",
                 [&](Model*& sub, const Nml::Element& child) { sub = addModel(child, folder); });
    readChildren(model.batches, element, "batch",
                 [&](Batch*& batch, const Nml::Element& child) { batch = addBatch(child, folder); });
    readChildren(model.materials, element, "materials",
                 [&](Material*& material, const Nml::Element& child) { material = addMaterial(child); });
    readChildren(model.animations, element, "animation",
                 [&](SharedPtr<Animation>& animation, const Nml::Element& child) { animation = addAnimation(child); });
}

void Container::readCircuit(Circuit& circuit, const Nml::Element& element, const char* folder)
{
    readChildren(circuit.frames, element, "frame", [&](Frame& frame, const Nml::Element& frameElement) {
        // The frame element is read twice, first as a model definition or reference, then for the
        // frame's own delay and shape.
        frame.model = addModel(frameElement, folder);
        // A delay left out, or refused, makes a frame of no delay.
        readNumber(frameElement, "delay", kFrameTable, frame.delay);
        // Every frame starts with a square 200 game units wide, centred on the origin, which stays
        // when no collision element replaces it.
        frame.shape.addVertex(Tarvik::Math::Vector3(-100.0f, 100.0f, 0.0f));
        frame.shape.addVertex(Tarvik::Math::Vector3(100.0f, 100.0f, 0.0f));
        frame.shape.addVertex(Tarvik::Math::Vector3(100.0f, -100.0f, 0.0f));
        frame.shape.addVertex(Tarvik::Math::Vector3(-100.0f, -100.0f, 0.0f));
        if (const Nml::Element* collision = frameElement.findChild("collision")) {
            // The square's four corners are already in place, so an element that only has a
            // position moves the square.
            frame.shape.read(*collision);
        }
        // Comes after the read because the default and the document both use game units; it must
        // run once per frame shape.
        frame.shape.scale(GameMath::kWorldPerGame);
    });
}

} // namespace Picture
