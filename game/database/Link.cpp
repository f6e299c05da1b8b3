#include "database/Link.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

int32_t Database::LinkList::find(int32_t number, const Site*& site, const char*& file, int32_t& destination) const
{
    for (List<Link>::Iterator i(mLinks); !i.atEnd(); i.next()) {
        const Link& link = *i.current();
        if (link.number == number) {
            site = link.site;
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
        if (attribute.valueCount() < 2) {
            add(DataContext::intValue(attribute, 0), "", 0, site);
        } else {
            add(DataContext::intValue(attribute, 0), attribute.value(1), DataContext::intValue(attribute, 2), site);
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
