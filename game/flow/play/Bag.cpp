#include "flow/play/Bag.h"

#include "database/ToolTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/String.h"

#include <string>
#include <vector>

Bag::Bag() : mEntries(kBlockSize)
{
}

void Bag::clear()
{
    mEntries.clear();
}

int32_t Bag::count(const Database::Tool* tool) const
{
    const Entry* entry = find(tool);
    return entry ? entry->count : 0;
}

int32_t Bag::entryCount() const
{
    return mEntries.count();
}

Bag::Entry* Bag::entryAt(int32_t index) const
{
    return mEntries.get(index);
}

const Database::Tool* Bag::toolAt(int32_t index) const
{
    const Entry* entry = entryAt(index);
    return entry ? entry->tool : nullptr;
}

int32_t Bag::indexOf(const Database::Tool* tool) const
{
    int32_t index = 0;
    for (PoolList<Entry>::Iterator it(mEntries); !it.atEnd(); it.next(), ++index) {
        if (it.current()->tool == tool) {
            return index;
        }
    }
    return -1;
}

Bag::Entry* Bag::find(const Database::Tool* tool) const
{
    return entryAt(indexOf(tool));
}

Bag::Entry* Bag::add(const Database::Tool* tool)
{
    if (!hasRoomFor(tool)) {
        return nullptr;
    }
    if (Entry* entry = find(tool)) {
        ++entry->count;
        return entry;
    }
    const Database::ToolTable& tools = Database::instance()->tools();
    const int32_t position = tools.indexOfRecord(tool);
    int32_t index = 0;
    for (PoolList<Entry>::Iterator it(mEntries); !it.atEnd(); it.next(), ++index) {
        if (tools.indexOfRecord(it.current()->tool) > position) {
            break;
        }
    }
    // A recycled node keeps what it held, so both fields are set.
    Entry* entry = mEntries.addNew(index);
    entry->tool = tool;
    entry->count = 1;
    return entry;
}

bool Bag::hasRoomFor(const Database::Tool* tool) const
{
    return tool && count(tool) < kLargestCount;
}

const Database::Tool* Bag::takeAt(int32_t index)
{
    Entry* entry = entryAt(index);
    if (!entry) {
        return nullptr;
    }
    const Database::Tool* tool = entry->tool;
    if (--entry->count <= 0) {
        mEntries.removeAt(index);
    }
    return tool;
}

bool Bag::remove(const Database::Tool* tool)
{
    return takeAt(indexOf(tool)) != nullptr;
}

void Bag::save(Nml::Element& element) const
{
    for (PoolList<Entry>::Iterator it(mEntries); !it.atEnd(); it.next()) {
        element.addAttribute(it.current()->tool->fullName.text(), it.current()->count);
    }
}

namespace {

// Keyed by the tools' full names.
constexpr Nml::NumberDeclaration kCounts[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 1, Bag::kLargestCount, 0, "how many of a tool the bag holds"},
};
const Nml::NumberTable kCountTable("save", "bag", kCounts);

} // namespace

void Bag::checkCounts(const Nml::Element& element, Nml::NumberCheck& check)
{
    for (int32_t i = 0; i < element.attributeCount(); ++i) {
        check.read(element.attribute(i), kCountTable.at(element.attribute(i)->nameText()));
    }
}

bool Bag::load(const Nml::Element& element, String& problem)
{
    // Every attribute is checked before the bag changes, so a refused save
    // leaves the bag in play whole.
    const Database::ToolTable& tools = Database::instance()->tools();
    const int32_t n = element.attributeCount();
    std::vector<int32_t> counts(static_cast<std::size_t>(n));
    Nml::NumberCheck check("bag");
    for (int32_t i = 0; i < n; ++i) {
        const Nml::Attribute& attribute = *element.attribute(i);
        if (tools.indexOf(attribute.nameText()) < 0) {
            problem.assign((std::string("the bag names no tool: \"") + attribute.nameText() + "\"").c_str());
            return false;
        }
        counts[static_cast<std::size_t>(i)] = check.read(&attribute, kCountTable.at(attribute.nameText()));
    }
    if (!check.passed()) {
        problem.assign(check.problem().c_str());
        return false;
    }
    clear();
    for (int32_t i = 0; i < n; ++i) {
        const Database::Tool* tool = tools.at(tools.indexOf(element.attribute(i)->nameText()));
        // A tool named twice may already stand at the largest count.
        Entry* entry = find(tool);
        (entry ? entry : add(tool))->count = counts[static_cast<std::size_t>(i)];
    }
    return true;
}
