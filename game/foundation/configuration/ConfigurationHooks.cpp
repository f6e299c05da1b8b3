/*
 * Defines the shared hooks and volume, constant-initialised before any constructor runs.
 */
#include "foundation/configuration/ConfigurationHooks.h"

ConfigurationHooks gConfigurationHooks;
int32_t gSoundEffectVolume = 0;
