/*
 * Reads all races, then gives each its share of the ring named by the document. The ring comes
 * second because it looks up races by name and stores pointers into the race array, which must not
 * be resized afterwards.
 */
#include "database/RaceTable.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"

#include <vector>

void Database::RaceTable::load()
{
    Nml::Document document;
    document.load(kPath);
    DataContext::set(kPath, -1);
    mRaces.setSize(document.childCount("race"));
    int32_t k = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); !it.atEnd(); it.next()) {
        if (it.current()->name().equals("race")) {
            DataContext::setRecord(k);
            mRaces.element(k++)->read(*it.current());
        }
    }
    // The ring belongs to the document as a whole, not to a race.
    DataContext::setRecord(-1);
    buildRing(document.findAttribute("ring"));
    DataContext::clear();
}

void Database::RaceTable::buildRing(const Nml::Attribute* ring)
{
    const int32_t n = ring ? ring->valueCount() : 0;
    std::vector<Race*> named(static_cast<size_t>(n));
    // Holds the slots each race needs at first, later the next free slot of each.
    std::vector<int32_t> entries(static_cast<size_t>(mRaces.count()), 0);
    for (int32_t j = 0; j < n; ++j) {
        Race* race = findRace(ring->value(j));
        if (!race) {
            DataContext::fail("no race has the ring name", ring->value(j));
        }
        named[j] = race;
        // The distance from the first element is the race's index. Each mention takes three slots,
        // so a race named twice gets six.
        entries[race - mRaces.element(0)] += 3;
    }
    // A race outside the ring would draw from an empty ring.
    for (int32_t i = 0; i < count(); ++i) {
        if (entries[i] == 0) {
            DataContext::fail("the ring leaves out the race", mRaces.element(i)->name.text());
        }
        mRaces.element(i)->ring.setSize(entries[i]);
        entries[i] = 0;
    }
    for (int32_t j = 0; j < n; ++j) {
        Race& race = *named[j];
        int32_t& filled = entries[&race - mRaces.element(0)];
        // Each mention adds the race itself and the two after it, wrapping at the end: in the ring
        // A, B, C, D, race D gets D, A, B.
        for (int32_t d = 0; d < 3; ++d) {
            *race.ring.element(filled++) = named[(j + d) % n];
        }
    }
}

const Database::Race* Database::RaceTable::at(int32_t i) const
{
    return i >= 0 && i < count() ? mRaces.element(i) : nullptr;
}

const Database::Race* Database::RaceTable::find(const char* name) const
{
    for (int32_t i = 0; i < count(); ++i) {
        if (mRaces.element(i)->name.equals(name)) {
            return mRaces.element(i);
        }
    }
    return nullptr;
}

Database::Race* Database::RaceTable::findRace(const char* name)
{
    // Shares the search with the const lookup; the cast is allowed because this method is not
    // const.
    return const_cast<Race*>(static_cast<const RaceTable*>(this)->find(name));
}
