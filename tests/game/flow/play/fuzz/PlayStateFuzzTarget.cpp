#include "PlayStateFuzzTarget.h"

#include "flow/play/PlayState.h"
#include "foundation/Nml/Document.h"
#include "foundation/save/SaveServices.h"

#include <cstdio>
#include <memory>
#include <string>

bool playStateFuzzOneInput(const uint8_t* data, size_t size)
{
    // A decoded save is read up to its first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Nml::Document save;
    if (!save.parse(text.c_str(), false)) {
        return true;
    }
    std::unique_ptr<PlayState> state(SaveServices::newPlayState(save.root()));
    if (!state) {
        return true;
    }
    // What was taken is what the game would save next: it must read again.
    Nml::Document again;
    SaveServices::writePlayState(*state, again.root());
    std::unique_ptr<PlayState> reread(SaveServices::newPlayState(again.root()));
    if (!reread) {
        std::fprintf(stderr, "a save that was taken, written back, is refused\n");
        return false;
    }
    return true;
}
