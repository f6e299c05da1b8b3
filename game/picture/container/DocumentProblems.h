#pragma once

#include <string>

namespace Picture {

// What a picture document holds that the game leaves out and plays on
// without: a shape too large or missing a parameter, an include cycle, an
// include chain too deep. Each line is logged, and the first since the last
// clear is kept, so that a checker refuses the document. Main thread only.
void reportDocumentProblem(const std::string& line);
// Empty when nothing was reported.
const std::string& firstDocumentProblem();
void clearDocumentProblems();

} // namespace Picture
