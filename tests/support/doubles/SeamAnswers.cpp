/*
 * Holds the one set of answers that the tests write through these setters and the doubles read. It
 * lives as long as the program, so a value set by one test stays until it is set again.
 */
#include "SeamAnswers.h"

#include "SeamDoubles.h"

SeamAnswers::Answers& SeamAnswers::answers()
{
    static Answers answers;
    return answers;
}

void SeamDoubles::setRandom(std::vector<int32_t> values)
{
    // Clearing the log also restarts the list, since randomInt picks by the number of logged
    // draws.
    SeamAnswers::answers().random = std::move(values);
    SeamAnswers::answers().draws.clear();
}

const std::vector<int32_t>& SeamDoubles::randomDraws()
{
    return SeamAnswers::answers().draws;
}

void SeamDoubles::setRandomFractions(std::initializer_list<float> fractions)
{
    SeamAnswers::Answers& answers = SeamAnswers::answers();
    answers.fractions.assign(fractions);
    // A cursor left over from a longer list could point past the end of the new one.
    answers.nextFraction = 0;
    answers.floatDraws = 0;
}

int32_t SeamDoubles::floatDraws()
{
    return SeamAnswers::answers().floatDraws;
}

int32_t SeamDoubles::liveExpressions()
{
    return SeamAnswers::answers().liveExpressions;
}

void SeamDoubles::setEveryNameFound(bool found)
{
    SeamAnswers::answers().everyNameFound = found;
}

void SeamDoubles::setSequenceCount(int32_t count)
{
    SeamAnswers::answers().sequenceCount = count;
}
