/*
 * Records each released model's address in a list that lives across tests until reset; the
 * pointers serve for comparison only and are not followed here.
 */
#include "FakeInstanceServices.h"

#include "picture/model/InstanceServices.h"

namespace {

std::vector<const Picture::Model*> gReleased;

} // namespace

namespace Picture::InstanceServices {

void releaseModel(const Model* model)
{
    gReleased.push_back(model);
}

} // namespace Picture::InstanceServices

const std::vector<const Picture::Model*>& FakeInstanceServices::releasedModels()
{
    return gReleased;
}

void FakeInstanceServices::reset()
{
    gReleased.clear();
}
