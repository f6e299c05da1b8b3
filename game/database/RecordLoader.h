#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "database/UnreadNames.h"
#include "database/values/DataContext.h"

#include <cstdint>

// Builds a table the way every data table is built: count the root's
// children of the record's element name, allocate that many default records,
// then read child k into record k in document order. A table may hold at
// most maxCount records.
template <class Record>
void loadRecords(Array2D<Record>& records, const char* path, const char* elementName, int32_t maxCount = INT32_MAX)
{
    Nml::Document document;
    document.load(path);
    DataContext::set(path, -1);
    UnreadNames unread;
    const int32_t n = document.childCount(elementName);
    if (n > maxCount) {
        const Nml::Element* extra = document.findChild(elementName, maxCount);
        const Nml::Attribute* name = extra->findAttribute("name");
        DataContext::fail("one record more than the table holds:", name ? name->value(0) : "");
    }
    records.setSize(n);
    // The children are walked in one pass: finding each by its position would
    // walk the list from its head again for every record.
    int32_t k = 0;
    for (PoolList<Nml::Element>::Iterator it(document.children()); k < n && !it.atEnd(); it.next()) {
        const Nml::Element* child = it.current();
        if (child->name().equals(elementName)) {
            DataContext::setRecord(k);
            records.element(k)->read(*child);
            ++k;
        }
    }
    unread.warnFirst(document, elementName);
    DataContext::clear();
}
