/*
 * Runs a symbol's step between two cells, or the wait before it, as frame counters. start() sets
 * the cells and the length, advance() uses up the wait first and then counts the step, and
 * position() turns count and time into a point between the two cell centres. The counters and
 * cells are the whole saved state; the point is worked out anew from the terrain on each call.
 */
#include "field/site/SymbolMotion.h"

#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"

#include <algorithm>
#include <cstdint>

using Tarvik::Math::Vector3;

namespace {

Vector3 centreOf(const MapTerrain& terrain, int32_t x, int32_t y)
{
    const MapCell* cell = terrain.cell(x, y);
    return cell ? cell->centre() : Vector3(0.0f, 0.0f, 0.0f);
}

// The cells must lie on the map, which the field checks after.
constexpr Nml::NumberDeclaration kMotionNumbers[] = {
    {"goal", 0, 0, INT32_MAX, 0, "the column a step goes to", true},
    {"goal", 1, 0, INT32_MAX, 0, "the row a step goes to", true},
    {"start", 0, 0, INT32_MAX, 0, "the column a step comes from", true},
    {"start", 1, 0, INT32_MAX, 0, "the row a step comes from", true},
    {"count", 0, 0, INT32_MAX, 0, "frames of the step gone by"},
    {"time", 0, 1, INT32_MAX, 0, "frames the step takes"},
    // Saves of a game that queued negative waits hold one, which reads as none.
    {"wait", 0, INT32_MIN, INT32_MAX, 0, "frames left to wait"},
    {"jump", 0, 0, 1, 0, "whether the step is a jump"},
};
const Nml::NumberTable kMotionTable("save", "field.symbol.symbol.move", kMotionNumbers);

void addPair(Nml::Element& element, const char* name, int32_t a, int32_t b)
{
    Nml::Attribute* attribute = element.addAttribute(name, a);
    attribute->addValue(b);
}

} // namespace

void SymbolMotion::start(int32_t stepTime, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool jumping)
{
    // The wait is left as it is, so frames still waiting delay the new step.
    count = 0;
    // A step of no frames still takes one, so that its arrival is seen.
    time = stepTime > 0 ? stepTime : 1;
    startX = fromX;
    startY = fromY;
    goalX = toX;
    goalY = toY;
    jump = jumping;
}

void SymbolMotion::addWait(int32_t frames)
{
    // Summed in 64 bits, because two large 32-bit values would overflow before the limits could be
    // tested.
    const int64_t sum = int64_t(wait) + frames;
    wait = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}

void SymbolMotion::advance()
{
    // With a wait of 2 and a step of 8, the first two calls use up the wait and the tenth brings
    // count to time.
    if (wait > 0) {
        --wait;
    } else if (count < INT32_MAX) {
        ++count;
    }
}

Vector3 SymbolMotion::position() const
{
    const MapTerrain& terrain = owner->site()->terrain();
    const Vector3 from = centreOf(terrain, startX, startY);
    const Vector3 to = centreOf(terrain, goalX, goalY);
    // A loaded or fresh motion may read time 0: such a step is over.
    float t = time > 0 ? static_cast<float>(count) / static_cast<float>(time) : 1.0f;
    // A motion that has run past its end, such as the fresh 16 of 8, stays on the goal cell.
    if (t > 1.0f) {
        t = 1.0f;
    }
    Vector3 point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    if (jump) {
        // t * (1 - t) * 4 is 0 at both ends and 1 half way, so the jump starts and lands on the
        // cells' own heights. For a time of 8 the rise is 18 units at count 2 and 24 at count 4.
        point.z += t * (1.0f - t) * 4.0f * static_cast<float>(time) * 3.0f;
    }
    return point;
}

void SymbolMotion::save(Nml::Element& element) const
{
    addPair(element, "goal", goalX, goalY);
    addPair(element, "start", startX, startY);
    element.addAttribute("count", count);
    element.addAttribute("time", time);
    element.addAttribute("wait", wait);
    element.addAttribute("jump", jump ? 1 : 0);
}

void SymbolMotion::read(const Nml::Element& element, Nml::NumberCheck& check)
{
    goalX = check.read(element, kMotionTable.at("goal", 0));
    goalY = check.read(element, kMotionTable.at("goal", 1));
    startX = check.read(element, kMotionTable.at("start", 0));
    startY = check.read(element, kMotionTable.at("start", 1));
    count = check.read(element, kMotionTable.at("count"));
    time = check.read(element, kMotionTable.at("time"));
    // The table lets a negative wait through so that the load does not fail, and it becomes 0
    // here.
    wait = std::max(check.read(element, kMotionTable.at("wait")), 0);
    jump = check.read(element, kMotionTable.at("jump")) != 0;
}
