#pragma once

#include "database/Database.h"
#include "foundation/containers/PoolList.h"

#include <cstdint>

class String;
namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// The items the party carries: one entry per tool with its count, in the
// order of the tool table, so every list built from the bag shows items in
// data order. An entry whose count falls to 0 is removed.
class Bag {
public:
    static constexpr int32_t kBlockSize = 64;
    // The most of one tool the bag holds: the item lists and the shop show a
    // count in five columns. One more is refused, so that whoever offers it
    // can keep it, or not take the player's money for it.
    static constexpr int32_t kLargestCount = 99999;

    struct Entry {
        const Database::Tool* tool = nullptr;
        // 1 or more.
        int32_t count = 0;
    };

    Bag();
    Bag(const Bag&) = delete;
    Bag& operator=(const Bag&) = delete;

    void clear();

    // 0 when the bag has none.
    int32_t count(const Database::Tool* tool) const;
    int32_t entryCount() const;
    // Null when the index is out of range.
    Entry* entryAt(int32_t index) const;
    const Database::Tool* toolAt(int32_t index) const;
    // -1 / null when the tool has no entry.
    int32_t indexOf(const Database::Tool* tool) const;
    Entry* find(const Database::Tool* tool) const;

    // One more of the tool: its entry, or null and no change when the tool is
    // null or the bag already holds kLargestCount of it.
    Entry* add(const Database::Tool* tool);
    // Whether add would take one more of the tool.
    bool hasRoomFor(const Database::Tool* tool) const;
    // One less of the entry at the index; the entry's tool, or null (and no
    // change) when the index is out of range.
    const Database::Tool* takeAt(int32_t index);
    // One less of the tool; false when the bag has none.
    bool remove(const Database::Tool* tool);

    // The save element "bag": one attribute per entry, named by the tool's
    // full name, with the count.
    void save(Nml::Element& element) const;
    // A save is outside input: a name no tool has or a count outside
    // 1..kLargestCount leaves the bag as it was, with the reason in problem.
    // A tool named twice ends with its last count.
    bool load(const Nml::Element& element, String& problem);
    // Each count of a saved "bag" through the check, in 1..kLargestCount;
    // the names are not looked up.
    static void checkCounts(const Nml::Element& element, Nml::NumberCheck& check);

private:
    PoolList<Entry> mEntries;
};
