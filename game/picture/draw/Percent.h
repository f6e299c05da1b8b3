#pragma once

#include "Tarvik/Math/Vector.h"

namespace Nml {
class Element;
} // namespace Nml

namespace Picture {

class DocumentTable;

// A vector attribute of percentages as fractions: three values give x, y,
// z, one gives all three, any other count leaves out as it was, and so does a
// value the table's declaration refuses. False when the element has no such
// attribute.
bool readPercentVector(const Nml::Element& element, const char* name, const DocumentTable& table,
                       Tarvik::Math::Vector3& out);

} // namespace Picture
