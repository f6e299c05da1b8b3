/*
 * Owns the one cache object, which exists between create() and destroy(), and fills its ring of
 * file handles; outside that span instance() gives null, which callers have to check.
 */
#include "foundation/files/ResourceCache.h"

namespace {

ResourceCache* gResourceCache = nullptr;

} // namespace

void ResourceCache::create()
{
    if (!gResourceCache) {
        gResourceCache = new ResourceCache();
    }
}

ResourceCache* ResourceCache::instance()
{
    return gResourceCache;
}

void ResourceCache::destroy()
{
    if (gResourceCache) {
        delete gResourceCache;
        gResourceCache = nullptr;
    }
}

ResourceCache::ResourceCache() : mCursor(0)
{
}

ResourceCache::~ResourceCache() = default;

void ResourceCache::keepFile(Tarvik::FileIO::InFile file)
{
    if (!file) {
        return;
    }
    for (int32_t slot = 0; slot < kRingSize; ++slot) {
        // A second handle to the same file would push another file out early.
        if (*mFiles.element(slot) == file) {
            return;
        }
    }
    *mFiles.element(mCursor) = file;
    mCursor = (mCursor + 1) % kRingSize;
}
