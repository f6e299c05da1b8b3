#pragma once

namespace Picture {

class Model;

// What a model needs of the instance pools: when it is deleted, every live
// instance in the registered pools that plays it is released, so that no
// instance keeps drawing a deleted model. The instance pools define this.
namespace InstanceServices {

void releaseModel(const Model* model);

} // namespace InstanceServices

} // namespace Picture
