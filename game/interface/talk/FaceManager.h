#pragma once

#include "interface/talk/Face.h"

#include "foundation/containers/Array2D.h"
#include "foundation/containers/FixedArray.h"
#include "picture/container/Container.h"
#include "picture/container/Texture.h"

#include <cstdint>

// The faces of "src/face/face.txt", the face batch of "src/face/batch.txt"
// and the four most recently used face pictures. A global singleton; main
// thread only.
class FaceManager {
public:
    // The pictures of the last four faces used; the least recently used one
    // makes room for a new face.
    class Cache {
    public:
        static constexpr int32_t kSlots = 4;

        Cache();
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;

        // Null for no face.
        Picture::Texture* texture(const Face* face);
        const Face* owner(int32_t slot) const { return *mOwners.element(slot); }

    private:
        int32_t mClock;
        FixedArray<Picture::Texture, kSlots> mTextures;
        FixedArray<const Face*, kSlots> mOwners;
        FixedArray<int32_t, kSlots> mStamps;
    };

    static void create();
    static FaceManager* instance();
    static void destroy();

    FaceManager(const FaceManager&) = delete;
    FaceManager& operator=(const FaceManager&) = delete;

    // Null for an empty name or one no face has.
    const Face* find(const char* name) const;
    Picture::Texture* faceTexture(const Face* face) { return mCache.texture(face); }
    // The batch "main" every face is drawn with; null when the document
    // lacks it.
    Picture::Batch* faceBatch() const;

    int32_t faceCount() const { return mFaces.count(); }
    const Face* face(int32_t i) const { return mFaces.element(i); }

private:
    FaceManager();
    ~FaceManager() = default;

    Array2D<Face> mFaces;
    Picture::Container mBatches;
    Cache mCache;
};
