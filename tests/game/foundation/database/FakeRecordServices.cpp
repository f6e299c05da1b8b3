/*
 * Replaces random draws with a scripted, repeating list of fractions and counts them, so tests can
 * predict each pick; faces are made on first request and kept, so the same name gives the same
 * pointer.
 */
#include "FakeRecordServices.h"

#include "foundation/database/RecordServices.h"

#include <map>
#include <memory>
#include <vector>

namespace {

std::vector<float> gFractions;
size_t gNext = 0;
int32_t gDraws = 0;
std::map<std::string, std::unique_ptr<Face>> gFaces;

} // namespace

namespace DatabaseServices {

float randomFloat(float x)
{
    ++gDraws;
    if (gFractions.empty()) {
        return 0.0f;
    }
    const float fraction = gFractions[gNext];
    gNext = (gNext + 1) % gFractions.size();
    return fraction * x;
}

// The walk of WeightedChoice::pick, over the fake float draws.
int32_t weightedPick(const float* weights, int32_t count)
{
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        total += weights[i];
    }
    for (int32_t attempt = 0; attempt < 1024; ++attempt) {
        // With weights 1 and 3 and fraction 0.5, r is 2; the first weight leaves 1, and 3 exceeds
        // that, so index 1 wins. If all weights are zero, nothing exceeds r, and 0 is returned
        // after 1024 counted draws.
        float r = randomFloat(total);
        for (int32_t i = 0; i < count; ++i) {
            if (weights[i] > r) {
                return i;
            }
            r -= weights[i];
        }
    }
    return 0;
}

const Face* findFace(const char* name)
{
    if (!name || !name[0]) {
        return nullptr;
    }
    std::unique_ptr<Face>& face = gFaces[name];
    if (!face) {
        face = std::make_unique<Face>();
        face->name = name;
    }
    return face.get();
}

} // namespace DatabaseServices

void FakeServices::setRandomFractions(std::initializer_list<float> fractions)
{
    gFractions.assign(fractions);
    gNext = 0;
    gDraws = 0;
}

int32_t FakeServices::floatDraws()
{
    return gDraws;
}
