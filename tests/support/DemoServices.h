#pragma once

#include "database/Database.h"
#include "database/values/TermTable.h"
#include "foundation/files/ResourceCache.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"

// What the demo game's database stands on, over the built data tree as the
// working folder: the thread, file and sound managers (no device), the
// resource cache and the terms, then the database itself. Destroyed in the
// reverse order.
inline void createDemoServices()
{
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    Tarvik::Sound::Manager::create(nullptr);
    ResourceCache::create();
    TermTable::create();
    Database::create();
}

inline void destroyDemoServices()
{
    Database::destroy();
    TermTable::destroy();
    ResourceCache::destroy();
    Tarvik::Sound::Manager::destroy();
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
}
