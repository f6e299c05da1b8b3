/*
 * Loads the sites in document order, warns of repeated names, and finds a site by position or by
 * name, the first of a repeated name winning.
 */
#include "database/SiteTable.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"

void Database::SiteTable::load()
{
    loadRecords(mSites, kPath, "site");
    warnRepeatedKeys(mSites, kPath, "a name that the record",
                     [](const Site& site) { return std::string(site.name.text()); });
}

const Database::Site* Database::SiteTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mSites.element(i) : nullptr;
}

const Database::Site* Database::SiteTable::find(const char* name) const
{
    // An unknown name gives the index -1, which at turns into null.
    return at(indexOf(name));
}

int32_t Database::SiteTable::indexOf(const char* name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (mSites.element(i)->name.equals(name)) {
            return i;
        }
    }
    return -1;
}
