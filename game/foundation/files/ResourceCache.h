#pragma once

#include "foundation/containers/FixedArray.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Sound/Wave.h"

#include <cstdint>

// Keeps engine resources alive across loads: a ring of the 16 files most
// recently kept (every document load passes its file here), so that reading
// one of them again is immediate, and tables that share one engine object per
// file name among all its users. Main thread only.
class ResourceCache {
public:
    static constexpr int32_t kRingSize = 16;

    // Engine handles of one kind shared by file name with reference counts,
    // in order of creation. Resource is a handle type with a static
    // create(const char* fileName) that starts loading the file.
    template <class Resource> class Table {
    public:
        struct Entry {
            Resource handle;
            String name;
            int32_t references = 0;
        };

        // A copy of the handle made for that name, made now when there is
        // none yet.
        Resource acquire(const char* name);
        // Drops one reference to the entry of that handle; the last one
        // deletes the entry and releases the table's handle. An empty handle
        // and a handle of no entry are ignored.
        void release(const Resource& handle);

        // Null when no entry has the name.
        const Entry* find(const char* name) const;
        int32_t count() const { return mEntries.count(); }

    private:
        List<Entry> mEntries;
    };

    static void create();
    static ResourceCache* instance();
    static void destroy();

    // An empty handle, or a file already in the ring (which keeps its place:
    // first in, first out), changes nothing; any other takes the slot at the
    // cursor, releasing the file held there, and the cursor moves on.
    void keepFile(Tarvik::FileIO::InFile file);
    const Tarvik::FileIO::InFile& keptFile(int32_t slot) const { return *mFiles.element(slot); }
    int32_t cursor() const { return mCursor; }

    Table<Tarvik::Graphics::Texture>& textures() { return mTextures; }
    Table<Tarvik::Sound::Wave>& waves() { return mWaves; }

private:
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // Destroyed in reverse order: the waves, then the textures, then the ring.
    FixedArray<Tarvik::FileIO::InFile, kRingSize> mFiles;
    int32_t mCursor;
    Table<Tarvik::Graphics::Texture> mTextures;
    Table<Tarvik::Sound::Wave> mWaves;
};

using CachedTexture = ResourceCache::Table<Tarvik::Graphics::Texture>::Entry;
using CachedWave = ResourceCache::Table<Tarvik::Sound::Wave>::Entry;

template <class Resource> Resource ResourceCache::Table<Resource>::acquire(const char* name)
{
    for (typename List<Entry>::Iterator it(mEntries); !it.atEnd(); it.next()) {
        Entry* entry = it.current();
        if (entry->name == name) {
            ++entry->references;
            return entry->handle;
        }
    }
    Entry* entry = mEntries.addNew();
    entry->name.assign(name);
    entry->references = 1;
    entry->handle = Resource::create(name);
    return entry->handle;
}

template <class Resource> void ResourceCache::Table<Resource>::release(const Resource& handle)
{
    if (!handle) {
        return;
    }
    for (typename List<Entry>::Iterator it(mEntries); !it.atEnd(); it.next()) {
        Entry* entry = it.current();
        if (entry->handle == handle) {
            if (--entry->references <= 0) {
                it.erase(mEntries);
            }
            return;
        }
    }
}

template <class Resource>
const typename ResourceCache::Table<Resource>::Entry* ResourceCache::Table<Resource>::find(const char* name) const
{
    for (typename List<Entry>::Iterator it(mEntries); !it.atEnd(); it.next()) {
        if (it.current()->name == name) {
            return it.current();
        }
    }
    return nullptr;
}
