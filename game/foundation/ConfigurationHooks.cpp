/*
 * Defines the configuration hooks object and a sound effect volume starting at 0.
 */
#include "foundation/ConfigurationHooks.h"

ConfigurationHooks gConfigurationHooks;
int32_t gSoundEffectVolume = 0;
