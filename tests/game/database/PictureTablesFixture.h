#pragma once

#include "FakeDocuments.h"
#include "SeamDoubles.h"
#include "RecordingManager.h"

#include "foundation/files/ResourceCache.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

// The picture tables over documents served from memory, with the file layer,
// the resource cache and a recording graphics device for the textures they
// load (which are missing: only their sharing and counts are looked at).
class PictureTablesFixture : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        ResourceCache::create();
        FakeDocuments::install();
    }

    void TearDown() override
    {
        releasePictures();
        FakeDocuments::uninstall();
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::FileIO::Manager::setLoadFailureFatal(true);
        Tarvik::Threading::Manager::destroy();
        RecordingManager::TearDown();
    }

    // The tables under test hand their textures back here, while the cache
    // and the file layer still exist.
    virtual void releasePictures() {}

    // Users of the cached texture of that file, 0 when it is not held.
    static int32_t textureUsers(const char* fileName)
    {
        const CachedTexture* entry = ResourceCache::instance()->textures().find(fileName);
        return entry ? entry->references : 0;
    }
};
