/*
 * Turns the "link" attributes of a map element into a list of passages and finds a passage by its
 * cell number. read() empties the list, then hands each attribute to add(), which appends it;
 * find() takes the first match, so of two links with the same number the earlier one wins.
 */
#include "database/Link.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
// The links at the root of a map document; a cell's number is one its map
// holds.
constexpr Nml::NumberDeclaration kLinkNumbers[] = {
    {"link", 0, 0, INT32_MAX, 0, "the number of the cell a link leaves from, as its map's numbers hold it", true},
    {"link", 2, 0, INT32_MAX, 0, "the number of the cell a link arrives at", true},
};
const Nml::NumberTable kLinkTable("src/data/map/", "", kLinkNumbers);
// clang-format on

} // namespace

int32_t Database::LinkList::find(int32_t number, const Site*& site, const char*& file, int32_t& destination) const
{
    for (List<Link>::Iterator i(mLinks); !i.atEnd(); i.next()) {
        const Link& link = *i.current();
        if (link.number == number) {
            site = link.site;
            // A null text becomes "", so an exit that was found stays distinct from the null file
            // of a failed search.
            file = link.file.text() ? link.file.text() : "";
            destination = link.destination;
            return destination;
        }
    }
    site = nullptr;
    file = nullptr;
    return -1;
}

void Database::LinkList::read(const Nml::Element& element, const Site* site)
{
    clear();
    const int32_t n = element.attributeCount("link");
    for (int32_t k = 0; k < n; ++k) {
        const Nml::Attribute& attribute = *element.findAttribute("link", k);
        // A lone number is an exit: "link" with just 7 is stored as number 7, an empty file and
        // destination 0, and find(7) returns 0, not -1.
        if (attribute.valueCount() < 2) {
            add(DataContext::intValue(attribute, kLinkTable, 0), "", 0, site);
        } else {
            add(DataContext::intValue(attribute, kLinkTable, 0), attribute.value(1),
                DataContext::intValue(attribute, kLinkTable, 2), site);
        }
    }
}

Database::Link& Database::LinkList::add(int32_t number, const char* file, int32_t destination, const Site* site)
{
    Link& link = *mLinks.addNew();
    link.number = number;
    link.file.assign(file ? file : "");
    link.destination = destination;
    link.site = site;
    return link;
}
