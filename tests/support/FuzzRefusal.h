#pragma once

#include "Tarvik/Base/Assert.h"

#include <stdexcept>

// For the fuzz programs over data the game stops on when it is damaged (data
// documents, picture documents): a failed check inside refusable() is thrown
// back to it instead of ending the process, so that the data's designed end
// (its check, its message) is told from a crash, a sanitizer report or a hang,
// which remain findings. What the check interrupted may be left half made and
// is not used again: the game would have ended there.
namespace FuzzRefusal {

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when body ran to its end, false when a check refused the input.
template <class Body>
bool refusable(Body&& body)
{
    Tarvik::setAssertionHandler([](const char* message, Tarvik::Failure) { throw Refused(message); });
    bool ran = true;
    try {
        body();
    } catch (const Refused&) {
        ran = false;
    }
    Tarvik::setAssertionHandler(nullptr);
    return ran;
}

} // namespace FuzzRefusal
