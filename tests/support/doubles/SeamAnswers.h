#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the tests set for the doubles, shared by their sources.
namespace SeamAnswers {

struct Answers {
    std::vector<int32_t> random;
    std::vector<int32_t> draws;
    std::vector<float> fractions;
    std::size_t nextFraction = 0;
    int32_t floatDraws = 0;
    int32_t liveExpressions = 0;
    bool everyNameFound = false;
    int32_t sequenceCount = 0;
};

Answers& answers();

} // namespace SeamAnswers
