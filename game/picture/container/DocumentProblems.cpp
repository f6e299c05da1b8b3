/*
 * Logs problems met while documents load, under one bound for the whole nest, and keeps the first
 * for a later query. Begin and end calls must pair up, since they move the depth and the stack of
 * document names together.
 */
#include "picture/container/DocumentProblems.h"

#include "foundation/text/LineBound.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstdint>
#include <vector>

namespace Picture {

namespace {

std::string gFirstProblem;
LineBound gLines;
int32_t gDepth = 0;
std::vector<std::string> gDocuments;

void log(const std::string& line)
{
    if (gDebugStream.isCreated()) {
        gDebugStream << line << Tarvik::endl;
    }
}

} // namespace

void reportDocumentProblem(const std::string& line)
{
    // Kept before the bound is asked, so a line the log drops can still become the first problem.
    if (gFirstProblem.empty()) {
        gFirstProblem = line;
    }
    if (gDepth == 0 || gLines.admit()) {
        log(line);
    }
}

void logDocumentLine(const std::string& line)
{
    if (gDepth == 0 || gLines.admit()) {
        log(line);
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

void beginDocumentProblems(const std::string& document)
{
    ++gDepth;
    gDocuments.push_back(document);
}

// The pointer holds only until the next begin or end call, which may move or destroy the string.
const char* documentBeingRead()
{
    return gDocuments.empty() ? "" : gDocuments.back().c_str();
}

void endDocumentProblems(const std::string& document)
{
    if (!gDocuments.empty()) {
        gDocuments.pop_back();
    }
    if (--gDepth == 0) {
        const std::string rest = gLines.finish("Picture", document);
        if (!rest.empty()) {
            log(rest);
        }
    }
}

} // namespace Picture
