#include "battle/Member.h"

// What the menus ask of the battle, which is not built yet: no menu shows a
// member's panel, defense box or figure until the battle layer gives the
// member its own.

void Member::drawPanel(int32_t, int32_t, bool, bool) const {}

void Member::drawDefense(int32_t, int32_t) const {}

void Member::drawModel(int32_t, int32_t) const {}
