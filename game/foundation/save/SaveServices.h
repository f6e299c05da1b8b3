#pragma once

class PlayState;
namespace Nml {
class Element;
}

// What the saves need of the game in progress, which the flow layer above
// owns. Declared here and defined by that layer; tests link small fakes.
namespace SaveServices {

// PlayState::write: adds the play state's elements ("system", "flag", "log",
// "party", "bag", "field") to the save's root.
void writePlayState(const PlayState& state, Nml::Element& root);
// A new play state built from a save's root (the load constructor), owned by
// the caller; null when the save names what the game does not have.
PlayState* newPlayState(const Nml::Element& root);
// False for a save that the load would refuse at sight, whatever its names:
// one holding a number beyond the bound of what it stands for, or without the
// field of a game that has field sites. The save list shows it as a file that
// does not read.
bool isPlayable(const Nml::Element& root);

} // namespace SaveServices
