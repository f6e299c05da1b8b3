#include "flow/play/Party.h"

#include "database/PassiveList.h"
#include "database/ShellTable.h"
#include "database/Tool.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/String.h"
#include "member/Member.h"

#include "Tarvik/Base/Assert.h"

#include <cstring>
#include <string>

namespace {

void setProblem(String& problem, const std::string& text)
{
    problem.assign(text.c_str());
}

std::string quoted(const char* name)
{
    return std::string("\"") + (name ? name : "") + "\"";
}

// A member's cell of the formation grid, after its name.
constexpr Nml::NumberDeclaration kSlotNumbers[] = {
    {"member", 1, 0, Party::kRowCount - 1, 0, "a member's row of the formation grid"},
    {"member", 2, 0, Party::kColumnCount - 1, 0, "a member's column of the formation grid"},
};
const Nml::NumberTable kSlotTable("save", "party", kSlotNumbers);

} // namespace

// Out of line, where Member is complete, as the roster's clean-up needs.
Party::Party() = default;

Party::~Party() = default;

void Party::reset()
{
    for (Slot& slot : mSlots) {
        slot = Slot();
    }
    mRoster.clear();
}

int32_t Party::memberCount() const
{
    int32_t n = 0;
    for (const Slot& slot : mSlots) {
        if (slot.member) {
            ++n;
        }
    }
    return n;
}

Party::Slot* Party::slotAt(int32_t row, int32_t column)
{
    for (Slot& slot : mSlots) {
        if (slot.member && slot.row == row && slot.column == column) {
            return &slot;
        }
    }
    return nullptr;
}

Member* Party::memberAt(int32_t row, int32_t column) const
{
    for (const Slot& slot : mSlots) {
        if (slot.member && slot.row == row && slot.column == column) {
            return slot.member;
        }
    }
    return nullptr;
}

Member* Party::memberByName(const char* name) const
{
    for (const Slot& slot : mSlots) {
        if (slot.member && slot.member->name().equals(name)) {
            return slot.member;
        }
    }
    return nullptr;
}

Member* Party::findInRoster(const char* fullName) const
{
    for (List<Member>::Iterator it(mRoster); !it.atEnd(); it.next()) {
        if (it.current()->fullName().equals(fullName)) {
            return it.current();
        }
    }
    return nullptr;
}

Member& Party::addMember(const char* fullName)
{
    Member* member = findInRoster(fullName);
    if (!member) {
        const Database::Shell* shell = Database::instance()->shells().find(fullName);
        ASSERT(shell && "addMember: no shell has the full name");
        // The newcomer starts with three quarters of the party's mean
        // experience (exact in integers: the product is truncated).
        const int32_t experience = static_cast<int32_t>(static_cast<int64_t>(averageExperience()) * 3 / 4);
        member = mRoster.addNew();
        member->setUpFromShell(*shell, experience);
    }
    Slot* empty = nullptr;
    for (Slot& slot : mSlots) {
        if (slot.member == member) {
            return *member;
        }
        if (!slot.member && !empty) {
            empty = &slot;
        }
    }
    if (!empty) {
        return *member;
    }
    // The first column that no member uses in any row; with at most four
    // other members one is always free.
    int32_t column = 0;
    for (; column < kColumnCount; ++column) {
        bool used = false;
        for (const Slot& slot : mSlots) {
            used = used || (slot.member && slot.column == column);
        }
        if (!used) {
            break;
        }
    }
    empty->member = member;
    empty->row = 0;
    empty->column = column;
    return *member;
}

void Party::removeByName(const char* name)
{
    for (int32_t i = 0; i < kSlotCount; ++i) {
        if (mSlots[i].member && mSlots[i].member->name().equals(name)) {
            removeSlot(i);
            return;
        }
    }
}

void Party::removeSlot(int32_t index)
{
    if (index < 0 || index >= kSlotCount) {
        return;
    }
    mSlots[index].member = nullptr;
    for (int32_t i = 0; i + 1 < kSlotCount; ++i) {
        if (!mSlots[i].member) {
            mSlots[i] = mSlots[i + 1];
            mSlots[i + 1].member = nullptr;
        }
    }
}

int32_t Party::averageExperience() const
{
    int64_t total = 0;
    const int32_t n = memberCount();
    for (const Slot& slot : mSlots) {
        if (slot.member) {
            total += slot.member->experience;
        }
    }
    return n > 0 ? static_cast<int32_t>(total / n) : 0;
}

namespace {

int32_t countWorn(const Member& member, const Database::Tool* tool)
{
    int32_t n = 0;
    for (const Database::Tool* worn : member.equipment) {
        if (worn == tool) {
            ++n;
        }
    }
    return n;
}

} // namespace

int32_t Party::equippedCount(const Database::Tool* tool) const
{
    int32_t n = 0;
    for (const Slot& slot : mSlots) {
        if (slot.member) {
            n += countWorn(*slot.member, tool);
        }
    }
    return n;
}

int32_t Party::rosterEquippedCount(const Database::Tool* tool) const
{
    int32_t n = 0;
    for (List<Member>::Iterator it(mRoster); !it.atEnd(); it.next()) {
        n += countWorn(*it.current(), tool);
    }
    return n;
}

bool Party::unequip(const Database::Tool* tool)
{
    for (const Slot& slot : mSlots) {
        if (!slot.member) {
            continue;
        }
        for (const Database::Tool*& worn : slot.member->equipment) {
            if (worn == tool) {
                worn = nullptr;
                return true;
            }
        }
    }
    return false;
}

void Party::refillEP()
{
    for (const Slot& slot : mSlots) {
        if (slot.member) {
            slot.member->addEP(65536);
        }
    }
}

void Party::collectPassives(Database::PassiveList& list) const
{
    list.clear();
    for (const Slot& slot : mSlots) {
        if (!slot.member) {
            continue;
        }
        for (const Database::Tool* tool : slot.member->equipment) {
            if (tool) {
                list.merge(tool->passive);
            }
        }
    }
}

void Party::save(Nml::Element& element) const
{
    for (const Slot& slot : mSlots) {
        if (!slot.member) {
            continue;
        }
        Nml::Attribute* attribute = element.addAttribute("member");
        attribute->addValue(slot.member->fullName().text());
        attribute->addValue(slot.row);
        attribute->addValue(slot.column);
    }
    for (List<Member>::Iterator it(mRoster); !it.atEnd(); it.next()) {
        it.current()->write(*element.addChild("ghost"));
    }
}

bool Party::load(const Nml::Element& element, String& problem)
{
    // Read aside, so that a refused save leaves the party in play whole.
    Party loaded;
    if (!loaded.loadInto(element, problem)) {
        return false;
    }
    reset();
    while (loaded.mRoster.count() > 0) {
        mRoster.add(loaded.mRoster.takeAt(0));
    }
    for (int32_t i = 0; i < kSlotCount; ++i) {
        mSlots[i] = loaded.mSlots[i];
    }
    return true;
}

bool Party::loadInto(const Nml::Element& element, String& problem)
{
    const int32_t ghostCount = element.childCount("ghost");
    for (int32_t k = 0; k < ghostCount; ++k) {
        Member* member = mRoster.addNew();
        if (!member->read(*element.findChild("ghost", k), problem)) {
            return false;
        }
        // Two roster entries of one character would both answer to its name.
        if (findInRoster(member->fullName().text()) != member) {
            setProblem(problem, "the roster holds the character twice: " + quoted(member->fullName().text()));
            return false;
        }
    }

    const int32_t memberCount = element.attributeCount("member");
    if (memberCount > kSlotCount) {
        setProblem(problem, "more than five member slots");
        return false;
    }
    const Database::ShellTable& shells = Database::instance()->shells();
    int32_t filled = 0;
    for (int32_t i = 0; i < memberCount; ++i) {
        const Nml::Attribute& attribute = *element.findAttribute("member", i);
        const char* fullName = attribute.value(0);
        if (!shells.find(fullName)) {
            setProblem(problem, "a member slot names no shell: " + quoted(fullName));
            return false;
        }
        Member* member = findInRoster(fullName);
        if (!member) {
            // A character the roster lacks leaves its slot empty, and the
            // slots behind it close up so that the filled ones stay first.
            continue;
        }
        int32_t row = 0;
        int32_t column = i;
        if (!readCell(attribute, row, column, problem)) {
            return false;
        }
        for (int32_t j = 0; j < filled; ++j) {
            if (mSlots[j].member == member) {
                setProblem(problem, "the character stands in two slots: " + quoted(fullName));
                return false;
            }
            // The formation grid holds one unit per cell.
            if (mSlots[j].row == row && mSlots[j].column == column) {
                setProblem(problem, "two members stand on one cell: " + quoted(fullName));
                return false;
            }
        }
        mSlots[filled].member = member;
        mSlots[filled].row = row;
        mSlots[filled].column = column;
        ++filled;
    }
    // With no one to fight, every battle would be lost before its first turn.
    if (filled == 0) {
        setProblem(problem, "the party has no member");
        return false;
    }
    return true;
}

bool Party::readCell(const Nml::Attribute& attribute, int32_t& row, int32_t& column, String& problem)
{
    // A slot written without its cell stands on the front row, by its place
    // in the list.
    if (attribute.valueCount() <= 1) {
        return true;
    }
    Nml::NumberCheck check("party");
    row = check.read(&attribute, kSlotTable.at("member", 1));
    column = check.read(&attribute, kSlotTable.at("member", 2));
    if (!check.passed()) {
        setProblem(problem, "a member stands off the formation grid: " + quoted(attribute.value(0)) + " (" +
                                check.problem() + ")");
        return false;
    }
    return true;
}

void Party::checkSaved(const Nml::Element& element, Nml::NumberCheck& check)
{
    const std::string place = check.place();
    const int32_t ghostCount = element.childCount("ghost");
    for (int32_t k = 0; k < ghostCount; ++k) {
        const Nml::Element& ghost = *element.findChild("ghost", k);
        const Nml::Attribute* name = ghost.findAttribute("name");
        check.setPlace(Member::savedPlace(name ? name->value(0) : nullptr));
        Member::checkSaved(ghost, check);
    }
    check.setPlace(place);
    bool anyMember = false;
    const int32_t memberCount = element.attributeCount("member");
    for (int32_t i = 0; i < memberCount; ++i) {
        const Nml::Attribute& attribute = *element.findAttribute("member", i);
        if (attribute.valueCount() > 1) {
            check.read(&attribute, kSlotTable.at("member", 1));
            check.read(&attribute, kSlotTable.at("member", 2));
        }
        for (int32_t k = 0; k < ghostCount && !anyMember; ++k) {
            const Nml::Attribute* name = element.findChild("ghost", k)->findAttribute("name");
            anyMember =
                name && name->value(0) && attribute.value(0) && std::strcmp(name->value(0), attribute.value(0)) == 0;
        }
    }
    if (!anyMember) {
        check.fail("member", "names no character of the roster: the party has no member");
    }
}
