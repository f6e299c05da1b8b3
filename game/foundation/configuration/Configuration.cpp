#include "foundation/configuration/Configuration.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/Nml/Reader.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstring>

namespace {

// The options, each a choice 0 .. choices - 1 with its default, in slot
// order, which is also the order of the lines in "config.ini". The window
// size's default is the size in effect when the defaults are set.
// clang-format off
constexpr Nml::NumberDeclaration kOptionNumbers[Configuration::kOptionCount] = {
    {"windowSize", 0, 0, 3, 1, "the window's size: 640, 800, 1024 or 1280 wide"},
    {"BGM", 0, 0, 1, 1, "a switch for the music"},
    {"BGMVolume", 0, 0, 10, 3, "the music's volume in tenths"},
    {"SEVolume", 0, 0, 10, 3, "the sound effects' volume, in halvings of -100 dB"},
    {"antialias", 0, 0, 1, 1, "a switch for smoothed edges"},
    {"textAntialias", 0, 0, 1, 1, "a switch for smoothed text"},
    {"textureFilter", 0, 0, 1, 1, "a switch for filtered textures"},
    {"VSync", 0, 0, 1, 1, "a switch for waiting on the screen's refresh"},
    {"fullScreen", 0, 0, 1, 0, "a switch for the full screen"},
    {"pad", 0, 0, 1, 1, "a switch for the joystick"},
    {"FPS", 0, 0, 1, 1, "a switch for the frame rate shown"},
    {"pixelShader", 0, 0, 1, 1, "a switch for the pixel shaders"},
    {"omit", 0, 0, 1, 0, "a switch for leaving out what a slow machine cannot draw"},
};
const Nml::NumberTable kOptionTable("config.ini", "", kOptionNumbers);

// Every key of "key" is a logical button's name.
constexpr Nml::NumberDeclaration kBindingNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, KeyBinding::kFirst, KeyBinding::kLast, KeyBinding::kFirst,
     "the pad button a logical button is bound to"},
};
const Nml::NumberTable kBindingTable("config.ini", "key", kBindingNumbers);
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
        const Nml::NumberDeclaration& d = kOptionNumbers[i];
        mOptions.element(i)->set(d, i == 0 ? mWindowSizeInEffect : d.fallback);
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
        if (gDebugStream.isCreated()) {
            gDebugStream << "Configuration : a UTF-8 byte-order mark heads the file, passed over ( " << kFileName
                         << " )" << Tarvik::endl;
        }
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
        if (readConfigNumber(*keys, name.text(), kBindingNumbers[0], joystick)) {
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
