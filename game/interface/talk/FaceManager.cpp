#include "interface/talk/FaceManager.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"

namespace {

FaceManager* gFaceManager = nullptr;

const char* const kFolder = "src/face/";
constexpr int32_t kPathCapacity = 256;

// The first value of the attribute, or the fallback when it is absent.
const char* valueOr(const Nml::Element& element, const char* name, const char* fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(name);
    return attribute ? attribute->value(0) : fallback;
}

} // namespace

FaceManager::Cache::Cache() : mClock(kSlots)
{
    for (int32_t i = 0; i < kSlots; ++i) {
        *mOwners.element(i) = nullptr;
        *mStamps.element(i) = i;
    }
}

Picture::Texture* FaceManager::Cache::texture(const Face* face)
{
    if (!face) {
        return nullptr;
    }
    int32_t slot = -1;
    int32_t oldest = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (*mOwners.element(i) == face) {
            slot = i;
            break;
        }
        if (*mStamps.element(i) < *mStamps.element(oldest)) {
            oldest = i;
        }
    }
    if (slot < 0) {
        slot = oldest;
        mTextures.element(slot)->load(face->file.text());
        *mOwners.element(slot) = face;
    }
    *mStamps.element(slot) = mClock++;
    return mTextures.element(slot);
}

FaceManager::FaceManager()
{
    Nml::Document document;
    document.load("src/face/face.txt");
    const Nml::Element& root = document.root();
    // Every child of the root is a face.
    mFaces.setSize(root.childCount("face"));
    for (int32_t i = 0; i < mFaces.count(); ++i) {
        const Nml::Element& element = *root.findChild("face", i);
        Face& face = *mFaces.element(i);
        const char* name = valueOr(element, "name", "");
        face.name.assign(name);
        face.displayName.assign(valueOr(element, "chara", name));
        // Picture paths are joined in texts of this size.
        face.file.reset(kPathCapacity);
        face.file.append(kFolder);
        const char* file = valueOr(element, "file", name);
        // The file layer would refuse it too, but only here is the face named.
        if (Tarvik::FileIO::leavesGameFolder(file)) {
            gDebugStream << "FaceManager : the file of face \"" << name << "\" leaves the game's folder"
                         << Tarvik::endl;
            Tarvik::dataRefused(__FILE__, __LINE__, "FaceManager : a face's file leaves the game's folder.");
        }
        face.file.append(file);
    }
    // A face scaled on screen would otherwise show a line of its bottom row
    // along its top.
    mBatches.setClampTextures(true);
    mBatches.load("src/face/batch.txt");
}

void FaceManager::create()
{
    if (!gFaceManager) {
        gFaceManager = new FaceManager();
    }
}

FaceManager* FaceManager::instance()
{
    return gFaceManager;
}

void FaceManager::destroy()
{
    delete gFaceManager;
    gFaceManager = nullptr;
}

const Face* FaceManager::find(const char* name) const
{
    if (!name || !name[0]) {
        return nullptr;
    }
    for (int32_t i = 0; i < mFaces.count(); ++i) {
        if (mFaces.element(i)->name == name) {
            return mFaces.element(i);
        }
    }
    return nullptr;
}

Picture::Batch* FaceManager::faceBatch() const
{
    return mBatches.findBatch("main");
}
