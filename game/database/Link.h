#pragma once

#include "foundation/containers/List.h"
#include "foundation/text/String.h"
#include "database/Database.h"

namespace Nml {
class Element;
}

// A passage seen from one map file: stepping on the link number leads to the
// destination position of the destination file. An empty file is an exit
// from the site.
class Database::Link {
public:
    int32_t number = 0;
    String file;
    int32_t destination = 0;
    // Null for exits and for passages of an unknown site.
    const Site* site = nullptr;
};

// The links of one map file, in the order they were added.
class Database::LinkList {
public:
    LinkList() = default;
    LinkList(const LinkList&) = delete;
    LinkList& operator=(const LinkList&) = delete;

    // The first link with the number sets site, file and destination and
    // gives the destination; with no such link site and file become null,
    // destination is left alone and the result is -1.
    int32_t find(int32_t number, const Site*& site, const char*& file, int32_t& destination) const;

    // Empties the list, then one link per "link" attribute of the element
    // (number, file, destination; number alone is an exit), all of the site.
    // A number the reader cannot take stops the program (DataContext).
    void read(const Nml::Element& element, const Site* site);

    Link& add(int32_t number, const char* file, int32_t destination, const Site* site);

    int32_t count() const { return mLinks.count(); }
    const Link* at(int32_t i) const { return mLinks.get(i); }
    void clear() { mLinks.clear(); }

private:
    List<Link> mLinks;
};
