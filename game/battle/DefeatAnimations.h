#pragma once

#include "foundation/containers/List.h"
#include "picture/container/Container.h"

#include <cstdint>

class Battle;
class Unit;

// The fallen enemies on their way out: each owns its unit until its
// animation has played. Ordinary defeats go down together in 16 frames, then
// the bosses in 181.
class DefeatAnimations {
public:
    static constexpr const char* kPicturePath = "src/picture/animation/common/destroy.txt";
    static constexpr int32_t kNormalFrames = 16;
    static constexpr int32_t kBossFrames = 180;

    explicit DefeatAnimations(Battle& owner) : battle(&owner), count(0) {}
    DefeatAnimations(const DefeatAnimations&) = delete;
    DefeatAnimations& operator=(const DefeatAnimations&) = delete;

    // The picture of the ordinary defeat.
    void load();
    // Takes a fallen enemy out of the fight by its defeat style (0 ordinary,
    // 1 boss, any other stays where it fell), counts its spoils and the
    // materials it leaves.
    void add(Unit* unit);
    // One frame: 1 when nothing is being animated, else 0.
    int32_t update();

    Battle* battle;
    int32_t count;
    List<Unit> normal;
    List<Unit> boss;
    // Units that stay on the field as they fell until the battle ends.
    List<Unit> remaining;
    Picture::Container picture;

private:
    void updateNormal();
    void updateBoss();
    // The camera looks at the average position of the units.
    void focusOn(const List<Unit>& units) const;
};
