#include "picture/container/DocumentProblems.h"

#include "Tarvik/Base/DebugStream.h"

namespace Picture {

namespace {

std::string gFirstProblem;

} // namespace

void reportDocumentProblem(const std::string& line)
{
    if (gFirstProblem.empty()) {
        gFirstProblem = line;
    }
    if (gDebugStream.isCreated()) {
        gDebugStream << line << Tarvik::endl;
    }
}

const std::string& firstDocumentProblem()
{
    return gFirstProblem;
}

void clearDocumentProblems()
{
    gFirstProblem.clear();
}

} // namespace Picture
