/*
 * Owns the one music object: create() picks its kind from the configuration once, so a changed
 * option counts only after destroy() and create().
 */
#include "interface/music/BGM.h"

#include "interface/music/OggBGM.h"

#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/ConfigurationHooks.h"

namespace {

BGM* gBGM = nullptr;

void setMusicVolume(int32_t volume)
{
    if (gBGM) {
        gBGM->setVolume(volume);
    }
}

} // namespace

BGM::~BGM() = default;

void BGM::create()
{
    if (gBGM) {
        return;
    }
    if (Configuration::instance().BGM.value() != 0) {
        gBGM = new OggBGM();
    } else {
        gBGM = new DummyBGM();
    }
    gConfigurationHooks.setMusicVolume = setMusicVolume;
}

BGM* BGM::instance()
{
    return gBGM;
}

void BGM::destroy()
{
    // Cleared only while it is still this function, so a hook set by other code survives.
    if (gConfigurationHooks.setMusicVolume == setMusicVolume) {
        gConfigurationHooks.setMusicVolume = nullptr;
    }
    delete gBGM;
    gBGM = nullptr;
}
