#include "menu/UnitStatusWindow.h"

#include "battle/Unit.h"
#include "foundation/configuration/Buttons.h"
#include "member/Member.h"

namespace {

// Both buttons act on their first frame and then every 4 frames once held
// past the repeat delay.
constexpr int32_t kRepeatPeriod = 4;

// The camp's status screen owns the window it asked for; the window owns
// the unit it shows.
class CampStatusWindow : public Intermission::StatusWindow {
public:
    explicit CampStatusWindow(Member& member) : mUnit(&member, nullptr), mWindow(mUnit) {}
    bool update() override { return mWindow.update(); }

private:
    Unit mUnit;
    UnitStatusWindow mWindow;
};

} // namespace

UnitStatusWindow::UnitStatusWindow(Unit& unit) : mUnit(unit), mPage(false)
{
    mUnit.recompute();
    mUnit.clampPoints();
    mEquipment.fill(nullptr, *mUnit.member);
    mEquipment.setPosition(kEquipmentLeft, kEquipmentTop);
    Member::Abilities learnt;
    mUnit.member->learnableAbilities(learnt);
    mAbilities.build(learnt, &mUnit, true, 0);
    mAbilities.setPosition(kLeft, kTop);
}

bool UnitStatusWindow::update()
{
    mUnit.drawFace();
    if (mPage) {
        mAbilities.draw();
        mAbilities.update();
    } else {
        const Member& member = *mUnit.member;
        mUnit.status.drawComparison(kLeft, kTop, member.status);
        member.skills.draw(kLeft, kSkillsTop);
        mEquipment.update(false);
    }
    if (Buttons::isRepeated(Buttons::kDecide, kRepeatPeriod)) {
        mPage = !mPage;
    }
    return Buttons::isRepeated(Buttons::kCancel, kRepeatPeriod);
}

Intermission::StatusWindow* UnitStatusWindow::makeForCamp(Member& member)
{
    return new CampStatusWindow(member);
}
