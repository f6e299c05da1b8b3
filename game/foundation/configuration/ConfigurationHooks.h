#pragma once

#include <cstdint>

// What applying and saving the configuration reaches above the foundation,
// installed by the part of the game that owns each piece once it exists; an
// empty hook does nothing. Kept as plain slots so that the graphics, text,
// music and sound-effect owners each install their own without knowing of one
// another.
struct ConfigurationHooks {
    // Tarvik::Graphics::Manager::setTextureFilter: 1 best, 0 point.
    void (*setTextureFilter)(int32_t filter) = nullptr;
    // Picture::TextWriter::createFonts, which reads the textAntialias option.
    void (*createFonts)() = nullptr;
    // BGM::setVolume on the music singleton: 0 .. 100.
    void (*setMusicVolume)(int32_t volume) = nullptr;
    // The system sound effect "saved", once "config.ini" has been written.
    void (*playSavedSound)() = nullptr;
};

extern ConfigurationHooks gConfigurationHooks;

// The volume of every sound effect in decibels (0 full, -100 silent): 0 at
// start, set by Configuration::apply, read by each sound-effect play.
extern int32_t gSoundEffectVolume;
