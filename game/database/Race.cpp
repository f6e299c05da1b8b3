/*
 * Reads the enemies of a race, picks one by strength, and draws a race from the ring. The enemy
 * table must be loaded before read(), which stores pointers found by name. read() leaves the ring
 * alone; it must be filled before randomRingRace().
 */
#include "database/Race.h"

#include "database/EnemyTable.h"
#include "database/RecordServices.h"
#include "database/Services.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void Database::Race::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    const EnemyTable& enemies = Database::instance()->enemies();
    const int32_t n = element.attributeCount("member");
    // A race without members would divide by zero in every pick.
    if (n == 0) {
        DataContext::fail("a race needs at least one member:", name.text());
    }
    members.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        const char* member = element.findAttribute("member", k)->value(0);
        const Enemy* enemy = enemies.find(member);
        if (!enemy) {
            DataContext::fail("no enemy has the member name", member);
        }
        *members.element(k) = enemy;
    }
}

const Database::Enemy* Database::Race::pickMember(float x, float* offset, float* fraction) const
{
    const int32_t n = members.count();
    // Four members stand at about 0, 0.37, 0.73 and 1.1. For x = 0.7 a lift of 0.05 gives the
    // limit 0.75 and picks member 2; without a lift it would be member 1.
    const float step = 1.1f / static_cast<float>(n - 1);
    // Member 0 sits at 0 even when a single member makes the step infinite.
    auto position = [step](int32_t i) { return i == 0 ? 0.0f : step * static_cast<float>(i); };
    const float limit = x + DatabaseServices::randomFloat(0.1f);
    int32_t b = 0;
    // Searches from the strongest down, and member 0 remains when no other lies below the limit.
    for (int32_t i = n - 1; i > 0; --i) {
        if (position(i) < limit) {
            b = i;
            break;
        }
    }
    if (offset) {
        *offset = x - step;
    }
    // Measured from x without the lift, so it is negative when only the lift reached the member.
    if (fraction) {
        *fraction = (x - position(b)) * 2.0f;
    }
    return *members.element(b);
}

const Database::Race* Database::Race::randomRingRace() const
{
    return *ring.element(DatabaseServices::randomInt(ring.count()));
}
