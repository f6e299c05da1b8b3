/*
 * Answers random draws from lists the tests set, so that outcomes repeat, and keeps track of the
 * draws made. Integer draws find their value by the length of their log, float draws by a cursor,
 * and the weighted pick gets its randomness from the float draws.
 */
#include "SeamAnswers.h"

#include "database/RecordServices.h"
#include "database/Services.h"

namespace DatabaseServices {

int32_t randomInt(int32_t n)
{
    SeamAnswers::Answers& answers = SeamAnswers::answers();
    answers.draws.push_back(n);
    const std::vector<int32_t>& values = answers.random;
    // This draw is already in the log, hence the minus 1: with values {5, 7}, the third draw takes
    // index 2 % 2 = 0, which is 5.
    const int32_t value = values.empty() ? 0 : values[(answers.draws.size() - 1) % values.size()];
    return n > 0 ? value % n : 0;
}

float randomFloat(float x)
{
    SeamAnswers::Answers& answers = SeamAnswers::answers();
    ++answers.floatDraws;
    if (answers.fractions.empty()) {
        return 0.0f;
    }
    const float fraction = answers.fractions[answers.nextFraction];
    answers.nextFraction = (answers.nextFraction + 1) % answers.fractions.size();
    return fraction * x;
}

// The walk of WeightedChoice::pick, over the float draws above.
int32_t weightedPick(const float* weights, int32_t count)
{
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        total += weights[i];
    }
    // With weights {1, 3} and a fraction of 0.5, r starts at 2; 1 is not above it, r drops to 1,
    // and 3 is, so index 1 is picked. A walk that picks nothing, as when all weights are 0, draws
    // again, and the bound keeps that from running for ever.
    for (int32_t attempt = 0; attempt < 1024; ++attempt) {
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

} // namespace DatabaseServices
