#include "database/UnreadNames.h"

#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"

namespace {

bool gEnabled = false;

} // namespace

void UnreadNames::enable(bool on)
{
    gEnabled = on;
}

UnreadNames::UnreadNames() : mOn(gEnabled)
{
    if (mOn) {
        mOuter = Nml::Element::observer();
        Nml::Element::observe(this);
    }
}

UnreadNames::~UnreadNames()
{
    if (mOn) {
        Nml::Element::observe(mOuter);
    }
}

void UnreadNames::asked(const Nml::Element& element, const char* name, bool attribute, bool several)
{
    Reads& reads = mReads[&element];
    if (attribute) {
        reads.attributes.insert(name);
        if (several) {
            reads.severalAttributes.insert(name);
        }
    } else {
        reads.children.insert(name);
        if (several) {
            reads.severalChildren.insert(name);
        }
    }
}

void UnreadNames::walked(const Nml::Element& element, bool attributes)
{
    Reads& reads = mReads[&element];
    (attributes ? reads.allAttributes : reads.allChildren) = true;
}

namespace {

// How many parts of each name the list holds, counted in one pass: counting
// each part's name again would make a long list quadratic.
template <class Part> std::unordered_map<std::string, int32_t> namesIn(const PoolList<Part>& parts)
{
    std::unordered_map<std::string, int32_t> written;
    for (typename PoolList<Part>::Iterator i(parts); !i.atEnd(); i.next()) {
        ++written[i.current()->nameText()];
    }
    return written;
}

} // namespace

bool UnreadNames::findUnread(const Nml::Element& element, const std::string& path, std::string& problem,
                             std::string& name) const
{
    static const Reads kNone;
    const auto found = mReads.find(&element);
    const Reads& reads = found == mReads.end() ? kNone : found->second;
    // The iterators of the element's own lists, unseen by the observer.
    if (!reads.allAttributes) {
        std::unordered_map<std::string, int32_t> written = namesIn(element.attributes());
        for (PoolList<Nml::Attribute>::Iterator i(element.attributes()); !i.atEnd(); i.next()) {
            const std::string key = i.current()->nameText();
            if (!reads.attributes.count(key)) {
                problem = path + ": an attribute no reader takes:";
                name = key;
                return true;
            }
            if (!reads.severalAttributes.count(key) && written[key] > 1) {
                problem = path + ": an attribute written twice, of which the reader takes only the first:";
                name = key;
                return true;
            }
        }
    }
    std::unordered_map<std::string, int32_t> written;
    if (!reads.allChildren) {
        written = namesIn(element.children());
    }
    for (PoolList<Nml::Element>::Iterator i(element.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        const std::string key = child.nameText();
        if (!reads.allChildren) {
            if (!reads.children.count(key)) {
                problem = path + ": an element no reader takes:";
                name = key;
                return true;
            }
            if (!reads.severalChildren.count(key) && written[key] > 1) {
                problem = path + ": an element written twice, of which the reader takes only the first:";
                name = key;
                return true;
            }
        }
        if (findUnread(child, path + "/" + key, problem, name)) {
            return true;
        }
    }
    return false;
}

void UnreadNames::stop()
{
    Nml::Element::observe(mOuter);
    mOn = false;
}

bool UnreadNames::firstUnread(const Nml::Element& element, const std::string& path, std::string& problem,
                              std::string& name)
{
    if (!mOn) {
        return false;
    }
    stop();
    return findUnread(element, path, problem, name);
}

void UnreadNames::warnFirstIn(const Nml::Element& element, const char* path)
{
    std::string problem;
    std::string name;
    if (firstUnread(element, path, problem, name)) {
        DataContext::warn(problem.c_str(), name.c_str());
    }
}

void UnreadNames::warnFirst(const Nml::Element& root, const char* recordName)
{
    if (!mOn) {
        return;
    }
    stop();
    DataContext::setRecord(-1);
    if (const Nml::Attribute* attribute = root.attribute(0)) {
        DataContext::warn("an attribute outside every record, which no reader takes:", attribute->nameText());
        return;
    }
    int32_t k = 0;
    for (PoolList<Nml::Element>::Iterator i(root.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        if (!child.name().equals(recordName)) {
            DataContext::setRecord(-1);
            DataContext::warn((std::string("an element that is no \"") + recordName + "\" record, which no reader takes:")
                                  .c_str(),
                              child.nameText());
            return;
        }
        std::string problem;
        std::string name;
        if (findUnread(child, recordName, problem, name)) {
            DataContext::setRecord(k);
            DataContext::warn(problem.c_str(), name.c_str());
            return;
        }
        ++k;
    }
}
