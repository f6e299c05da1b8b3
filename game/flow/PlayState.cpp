/*
 * Remembers only whether it came from a save; update and save do nothing.
 */
#include "flow/PlayState.h"

PlayState::PlayState() : mLoaded(false) {}

PlayState::PlayState(const Nml::Element& saveRoot) : mLoaded(true)
{
    (void)saveRoot;
}

PlayState::~PlayState() = default;

void PlayState::update() {}

void PlayState::save(Nml::Element& root) const
{
    (void)root;
}
