#include "foundation/configuration/Configuration.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Reader.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstring>

namespace {

struct OptionDefault {
    const char* name;
    int32_t choices;
    int32_t value;
};

// In slot order, which is also the order of the lines in "config.ini". The
// window size's default is the size in effect when the defaults are set.
// clang-format off
constexpr OptionDefault kOptionDefaults[Configuration::kOptionCount] = {
    {"windowSize", 4, 1},
    {"BGM", 2, 1},
    {"BGMVolume", 11, 3},
    {"SEVolume", 11, 3},
    {"antialias", 2, 1},
    {"textAntialias", 2, 1},
    {"textureFilter", 2, 1},
    {"VSync", 2, 1},
    {"fullScreen", 2, 0},
    {"pad", 2, 1},
    {"FPS", 2, 1},
    {"pixelShader", 2, 1},
    {"omit", 2, 0},
};
// clang-format on

constexpr int32_t kBoundButtons[Configuration::kBindingCount] = {
    Buttons::kSkip,       Buttons::kDecide,       Buttons::kCancel,   Buttons::kFastForward,
    Buttons::kScreenshot, Buttons::kPagePrevious, Buttons::kPageNext,
};

constexpr int32_t kDefaultWindowSize = 1;
constexpr int32_t kScreenWidths[] = {640, 800, 1024, 1280};
constexpr int32_t kScreenHeights[] = {480, 600, 768, 960};

constexpr int32_t kKeyNameCapacity = 16;

// The global configuration is made before the program's entry, when the
// buttons' maps are still empty; the read at start-up takes the real defaults.
Configuration gConfiguration;

} // namespace

Configuration::Configuration()
    : mWindowSizeInEffect(kDefaultWindowSize), windowSize(*mOptions.element(0)), BGM(*mOptions.element(1)),
      BGMVolume(*mOptions.element(2)), SEVolume(*mOptions.element(3)), antialias(*mOptions.element(4)),
      textAntialias(*mOptions.element(5)), textureFilter(*mOptions.element(6)), VSync(*mOptions.element(7)),
      fullScreen(*mOptions.element(8)), pad(*mOptions.element(9)), FPS(*mOptions.element(10)),
      pixelShader(*mOptions.element(11)), omit(*mOptions.element(12))
{
    setDefaults();
}

Configuration& Configuration::instance()
{
    return gConfiguration;
}

void Configuration::setDefaults()
{
    mWindowSizeInEffect = kDefaultWindowSize;
    for (int32_t i = 0; i < kOptionCount; ++i) {
        const OptionDefault& d = kOptionDefaults[i];
        mOptions.element(i)->set(d.name, d.choices, i == 0 ? mWindowSizeInEffect : d.value);
    }
    for (int32_t i = 0; i < kBindingCount; ++i) {
        mBindings.element(i)->set(kBoundButtons[i]);
    }
}

void Configuration::readText(const char* text)
{
    // A player's editor may head the file with a byte-order mark, which a data
    // document refuses whole; here it would cost every setting, so it is
    // stepped over and said once.
    if (text && std::strncmp(text, Nml::kUtf8ByteOrderMark, 3) == 0) {
        gDebugStream << "Configuration : a UTF-8 byte-order mark heads the file, passed over ( " << kFileName << " )"
                     << Tarvik::endl;
        text += 3;
    }
    // A player's file: what parsed before a fault is kept.
    Nml::Document document;
    document.setSourceName(kFileName);
    document.parse(text, false);

    for (int32_t i = 0; i < kOptionCount; ++i) {
        mOptions.element(i)->read(document.root());
    }
    mWindowSizeInEffect = windowSize.value();

    const Nml::Element* keys = document.root().findChild("key");
    if (!keys) {
        return;
    }
    String name(kKeyNameCapacity);
    for (int32_t i = 0; i < kBindingCount; ++i) {
        KeyBinding* binding = mBindings.element(i);
        Buttons::keyName(name, binding->button());
        int32_t joystick = 0;
        // A number outside the pad's buttons is refused like any other bad
        // value: the binding keeps its default.
        if (readConfigNumber(*keys, name.text(), joystick)) {
            binding->setJoystick(joystick);
        }
    }
}

void Configuration::toText(String& out) const
{
    Nml::Document document;
    for (int32_t i = 0; i < kOptionCount; ++i) {
        mOptions.element(i)->write(document.root());
    }
    Nml::Element* keys = document.root().addChild("key");
    String name(kKeyNameCapacity);
    for (int32_t i = 0; i < kBindingCount; ++i) {
        const KeyBinding* binding = mBindings.element(i);
        Buttons::keyName(name, binding->button());
        keys->addAttribute(name.text(), binding->joystick());
    }
    document.toText(out, true);
}

void Configuration::apply() const
{
    if (gConfigurationHooks.setTextureFilter) {
        gConfigurationHooks.setTextureFilter(textureFilter.value() != 0 ? 1 : 0);
    }
    if (gConfigurationHooks.createFonts) {
        gConfigurationHooks.createFonts();
    }
    gSoundEffectVolume = soundEffectDecibels(SEVolume.value());
    if (gConfigurationHooks.setMusicVolume) {
        gConfigurationHooks.setMusicVolume(BGMVolume.value() * 10);
    }
    for (int32_t i = 0; i < kBindingCount; ++i) {
        mBindings.element(i)->apply();
    }
}

void Configuration::assign(const Configuration& other)
{
    for (int32_t i = 0; i < kBindingCount; ++i) {
        *mBindings.element(i) = *other.mBindings.element(i);
    }
    for (int32_t i = 0; i < kOptionCount; ++i) {
        *mOptions.element(i) = *other.mOptions.element(i);
    }
    mWindowSizeInEffect = other.mWindowSizeInEffect;
}

int32_t Configuration::screenWidth() const
{
    return kScreenWidths[mWindowSizeInEffect];
}

int32_t Configuration::screenHeight() const
{
    return kScreenHeights[mWindowSizeInEffect];
}

int32_t Configuration::soundEffectDecibels(int32_t setting)
{
    float decibels = -100.0f;
    for (int32_t i = 0; i < setting; ++i) {
        decibels /= 2.0f;
    }
    return static_cast<int32_t>(decibels);
}
