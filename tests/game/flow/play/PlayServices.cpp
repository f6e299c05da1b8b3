#include "member/Member.h"

// The member rows of the windows, which the battle layer draws; these tests
// show none. What the lower layers ask of the battle, the faces, the
// sequence and the terrains is answered by the seams' doubles
// (tests/support/doubles).
void Member::drawPanel(int32_t, int32_t, bool, bool) const {}
