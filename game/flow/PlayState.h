#pragma once

namespace Nml {
class Element;
}

// The game in progress. Its modes (field, camp menu, destination choice,
// battle) are not here yet: a play state is so far a black screen that the
// sequence leaves for the title on button 23. A new game and a game loaded
// from a save both start that way.
class PlayState {
public:
    // A new game.
    PlayState();
    // A game from the root of a save document.
    explicit PlayState(const Nml::Element& saveRoot);
    ~PlayState();
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    // One frame.
    void update();
    // Adds the game's elements to the root of a save document.
    void save(Nml::Element& root) const;

    // Whether it was made from a save.
    bool isLoaded() const { return mLoaded; }

private:
    bool mLoaded;
};
