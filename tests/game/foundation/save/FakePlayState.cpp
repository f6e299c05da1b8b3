/*
 * Answers the saves' calls with a FakePlayState: writePlayState lays it out as elements under the
 * root, and newPlayState takes back the play time alone, so a loaded state has loop 0 and an empty
 * log.
 */
#include "FakePlayState.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/save/SaveServices.h"

namespace SaveServices {

void writePlayState(const PlayState& handle, Nml::Element& root)
{
    const FakePlayState& state = FakePlayState::of(handle);
    // Elements are written in the order they are added; SaveFileTest expects "system" and then
    // "flag" right after the head.
    state.time.write(*root.addChild("system"), "count");
    Nml::Element* flag = root.addChild("flag");
    flag->addChild("integer")->addAttribute("loop", state.loop);
    flag->addChild("string");
    flag->addChild("boolean");
    Nml::Element* log = root.addChild("log");
    for (const std::string& entry : state.log) {
        log->addAttribute(entry.c_str());
    }
    root.addChild("party");
    root.addChild("bag");
    root.addChild("field");
}

PlayState* newPlayState(const Nml::Element& root)
{
    if (root.findAttribute("refused")) {
        return nullptr;
    }
    FakePlayState* state = new FakePlayState;
    const Nml::Element* system = root.findChild("system");
    if (system && system->findAttribute("count")) {
        Nml::NumberCheck check;
        state->time.read(*system->findAttribute("count"), check);
    }
    // The object was made non-const above; handle() added the const that is taken off here.
    return const_cast<PlayState*>(state->handle());
}

bool isPlayable(const Nml::Element& root)
{
    return root.findChild("field") != nullptr;
}

} // namespace SaveServices
