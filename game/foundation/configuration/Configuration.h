#pragma once

#include "foundation/configuration/ConfigOption.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/configuration/KeyBinding.h"
#include "foundation/text/String.h"

#include "Tarvik/Framework/Framework.h"

#include <cstdint>

// The player's options and the joystick buttons of seven logical buttons, kept
// in "config.ini" beside the program. One global configuration lives for the
// whole run (instance); the options screen edits a copy of its own and assigns
// it back. Main thread only.
class Configuration {
public:
    static constexpr int32_t kOptionCount = 13;
    static constexpr int32_t kBindingCount = 7;
    static constexpr const char* kFileName = "config.ini";

    // The defaults, with the bindings taken from the logical buttons' joystick
    // map as it stands.
    Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    ~Configuration() = default;

    static Configuration& instance();

    void setDefaults();
    // "config.ini" read leniently over the defaults: what cannot be read keeps
    // its default, and a missing file gives the defaults alone.
    void read();
    // Writes "config.ini" whole or not at all (the previous file stays when the
    // write fails); true when it was written.
    bool write() const;
    // The document text of "config.ini": read over the current values, and
    // written in its pretty form.
    void readText(const char* text);
    void toText(String& out) const;
    // Texture filter, fonts, sound-effect and music volume, key bindings.
    void apply() const;
    void assign(const Configuration& other);

    // The window the running program opened: the size read at start-up, which
    // a later change of the option does not move.
    int32_t screenWidth() const;
    int32_t screenHeight() const;
    int32_t windowSizeInEffect() const { return mWindowSizeInEffect; }

    ConfigOption* option(int32_t slot) { return mOptions.element(slot); }
    const ConfigOption* option(int32_t slot) const { return mOptions.element(slot); }
    KeyBinding* binding(int32_t index) { return mBindings.element(index); }
    const KeyBinding* binding(int32_t index) const { return mBindings.element(index); }

    // -100 dB halved once per step of the SEVolume setting, truncated.
    static int32_t soundEffectDecibels(int32_t setting);

private:
    FixedArray<ConfigOption, kOptionCount> mOptions;
    FixedArray<KeyBinding, kBindingCount> mBindings;
    int32_t mWindowSizeInEffect;

public:
    // The options by their keys in "config.ini", in the file's order.
    ConfigOption& windowSize;
    ConfigOption& BGM;
    ConfigOption& BGMVolume;
    ConfigOption& SEVolume;
    ConfigOption& antialias;
    ConfigOption& textAntialias;
    ConfigOption& textureFilter;
    ConfigOption& VSync;
    ConfigOption& fullScreen;
    ConfigOption& pad;
    ConfigOption& FPS;
    ConfigOption& pixelShader;
    ConfigOption& omit;
};
