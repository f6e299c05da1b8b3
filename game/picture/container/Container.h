#pragma once

#include "foundation/containers/List.h"
#include "foundation/containers/SharedPtr.h"
#include "foundation/text/String.h"
#include "picture/batch/Batch.h"
#include "picture/container/Texture.h"
#include "picture/draw/Material.h"
#include "picture/model/Animation.h"
#include "picture/model/Model.h"

#include <cstdint>

namespace Nml {
class Element;
}

namespace Picture {

// The pictures of one picture document and the documents it includes:
// textures, models, batches, materials and named animations, each found by
// name. Entries point at each other freely within one container; a name
// already present is never read again, so the first definition wins and an
// element may refer to its own name. Main thread only.
class Container {
public:
    // Asked, once set, before a document reads a texture (its file, ".tga"
    // included) or includes a document, with the document that names it:
    // false leaves the file unread. The game sets none, and a missing file
    // stops it in the file layer; a checker sets one, to name the document
    // of each missing file instead. A file with a ".." segment, which could
    // lie outside the game's folder, is never read, and is logged with the
    // document that names it.
    using FileFilter = bool (*)(const char* document, const char* file);
    static void setFileFilter(FileFilter filter);

    Container();
    // Clears, then lets the named animations go.
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Documents include one another at most this deep.
    static constexpr int32_t kMaxIncludeDepth = 64;

    // Reads a picture document into the container. With the omit option on,
    // every element that carries "#removable" is dropped first. A document
    // that is already being read (an include cycle), or one included deeper
    // than kMaxIncludeDepth, is refused with a line naming it
    // (DocumentProblems.h).
    void load(const char* path);

    // Deletes the textures, models, batches and materials. Named animations
    // stay, so a later load into this container reuses them by name.
    void clear();

    // Every batch of the container is drawn with clamped texture addressing
    // (DrawState::clampTexture): the pictures of the 2-D interface, which
    // never repeat their textures.
    void setClampTextures(bool clamp) { mClampTextures = clamp; }
    bool clampsTextures() const { return mClampTextures; }

    // The first entry of that name, null (empty) when there is none.
    Model* findModel(const char* name) const;
    Texture* findTexture(const char* name) const;
    Material* findMaterial(const char* name) const;
    Batch* findBatch(const char* name) const;
    SharedPtr<Animation> findAnimation(const char* name) const;

    // In load order; null (empty) for an index outside the set, so that a
    // document emptied by its author draws nothing instead of failing.
    Model* model(int32_t i) const { return i >= 0 && i < mModels.count() ? mModels.get(i) : nullptr; }
    Batch* batch(int32_t i) const { return i >= 0 && i < mBatches.count() ? mBatches.get(i) : nullptr; }
    SharedPtr<Animation> animation(int32_t i) const
    {
        return i >= 0 && i < mAnimations.count() ? mAnimations.get(i)->animation : SharedPtr<Animation>();
    }
    int32_t modelCount() const { return mModels.count(); }
    int32_t textureCount() const { return mTextures.count(); }
    int32_t batchCount() const { return mBatches.count(); }
    int32_t materialCount() const { return mMaterials.count(); }
    int32_t animationCount() const { return mAnimations.count(); }

    // Lookup-or-create: the entry already named by the element's "name", or
    // a new one, named, appended and only then read from the element.
    Texture* addTexture(const Nml::Element& element, const char* folder);
    Material* addMaterial(const Nml::Element& element);
    SharedPtr<Animation> addAnimation(const Nml::Element& element);
    // The batch element is read as a shape as well.
    Batch* addBatch(const Nml::Element& element, const char* folder);
    Model* addModel(const Nml::Element& element, const char* folder);

private:
    void readModel(Model& model, const Nml::Element& element, const char* folder);
    void readCircuit(Circuit& circuit, const Nml::Element& element, const char* folder);
    bool isLoading(const char* path) const;
    // Whether the file filter lets the innermost document read the file, and
    // the file lies in the game's folder.
    bool mayRead(const char* file) const;

    List<Texture> mTextures;
    List<Model> mModels;
    List<Batch> mBatches;
    List<Material> mMaterials;
    List<NamedAnimation> mAnimations;
    // The documents being read, innermost last; shapes name the innermost
    // in their log lines.
    List<String> mLoading;
    bool mClampTextures = false;
};

} // namespace Picture
