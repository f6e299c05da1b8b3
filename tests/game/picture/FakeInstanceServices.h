#pragma once

#include <vector>

namespace Picture {
class Model;
}

// The instance pools' side of a deleted model, as the tests watch it.
namespace FakeInstanceServices {

// The models whose instances were released, in order; cleared by reset.
const std::vector<const Picture::Model*>& releasedModels();
void reset();

} // namespace FakeInstanceServices
