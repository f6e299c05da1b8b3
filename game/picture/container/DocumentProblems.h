#pragma once

#include <string>

namespace Picture {

// What a picture document holds that the game leaves out and plays on
// without: a shape too large or missing a parameter, an include cycle, an
// include chain too deep. Each line is logged, and the first since the last
// clear is kept, so that a checker refuses the document. Main thread only.
void reportDocumentProblem(const std::string& line);
// A line of what the game reads past without a fault of the document's
// (a shape cut to what it holds): logged under the same bound, not kept.
void logDocumentLine(const std::string& line);
// Empty when nothing was reported.
const std::string& firstDocumentProblem();
void clearDocumentProblems();

// Between these, while a document and its includes load, the log gets the
// first of their problems, and at the end one line counting the rest.
// Nested pairs count with the outermost.
void beginDocumentProblems(const std::string& document);
void endDocumentProblems(const std::string& document);
// The innermost document between the pairs, for the lines of its readers;
// empty outside them.
const char* documentBeingRead();

} // namespace Picture
