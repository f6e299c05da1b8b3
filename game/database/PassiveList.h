#pragma once

#include "database/Database.h"
#include "foundation/containers/List.h"

namespace Nml {
class Element;
}

// Passive abilities with their levels.
class Database::PassiveList {
public:
    struct Entry {
        const Ability* ability = nullptr;
        int32_t level = 0;
    };

    PassiveList() = default;
    PassiveList(const PassiveList&) = delete;
    PassiveList& operator=(const PassiveList&) = delete;

    // Clears, then one entry per child "ability" ("name" and "level" required).
    void read(const Nml::Element& element);

    const Entry* find(const Ability* ability) const;
    // 0 when no entry holds the ability of that full name.
    int32_t levelOf(const char* name) const;
    // Levels of abilities held already are added; the others are appended.
    void merge(const PassiveList& q);
    void clear() { mEntries.clear(); }

    int32_t count() const { return mEntries.count(); }
    const Entry* at(int32_t i) const { return mEntries.get(i); }

private:
    Entry* findEntry(const Ability* ability) const;

    List<Entry> mEntries;
};
