#pragma once

#include "database/Database.h"
#include "database/Site.h"
#include "foundation/containers/Array2D.h"

// The map sites in document order, with their encounter tables.
class Database::SiteTable {
public:
    static constexpr const char* kPath = "src/data/map/list.txt";

    void load();

    int32_t count() const { return mSites.count(); }
    // Null when i is outside the table.
    const Site* at(int32_t i) const;
    // By name, or null.
    const Site* find(const char* name) const;
    // The table index of the site of that name, or -1.
    int32_t indexOf(const char* name) const;

private:
    Array2D<Site> mSites;
};
