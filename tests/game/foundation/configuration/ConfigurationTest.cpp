#include "ConfigurationTestSupport.h"
#include "SpecialFiles.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/ConfigOption.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/NpFile.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using ConfigurationTest::readFile;
using ConfigurationTest::writeFile;

struct OptionValues {
    int32_t values[Configuration::kOptionCount];
};

constexpr OptionValues kDefaults = {{1, 1, 3, 3, 1, 1, 1, 1, 0, 1, 1, 1, 0}};
constexpr int32_t kDefaultJoystick[Configuration::kBindingCount] = {0, 1, 2, 4, 5, 6, 7};

// What apply hands to the parts above the foundation.
struct HookLog {
    std::vector<std::string> calls;
    int32_t textureFilter = -1;
    int32_t musicVolume = -1;
};
HookLog gHooks;

// Each test in its own working folder, with the buttons' defaults set as at
// start-up, the load thread running (writes go through it), and the hooks
// recording.
class ConfigurationFile : public testing::Test {
protected:
    void SetUp() override
    {
        gDebugStream.create();
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Buttons::setDefaults();
        gHooks = HookLog();
        gConfigurationHooks.setTextureFilter = [](int32_t filter) {
            gHooks.calls.push_back("textureFilter");
            gHooks.textureFilter = filter;
        };
        gConfigurationHooks.createFonts = [] { gHooks.calls.push_back("fonts"); };
        gConfigurationHooks.setMusicVolume = [](int32_t volume) {
            gHooks.calls.push_back("music");
            gHooks.musicVolume = volume;
        };
        gConfigurationHooks.playSavedSound = [] { gHooks.calls.push_back("saved"); };
    }
    void TearDown() override
    {
        gConfigurationHooks = ConfigurationHooks();
        gSoundEffectVolume = 0;
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        gDebugStream.destroy();
    }

    static void expectOptions(const Configuration& c, const OptionValues& expected, const char* what)
    {
        for (int32_t i = 0; i < Configuration::kOptionCount; ++i) {
            EXPECT_EQ(c.option(i)->value(), expected.values[i]) << what << ": " << c.option(i)->name();
        }
    }

    ConfigurationTest::WorkingFolder folder;
};

TEST_F(ConfigurationFile, TheDefaultsAreWrittenByteForByte)
{
    Configuration c;
    EXPECT_TRUE(c.write());
    EXPECT_EQ(readFile(Configuration::kFileName), readFile(TARVIK_CONFIG_GOLDEN));
    EXPECT_EQ(gHooks.calls, std::vector<std::string>{"saved"});
}

// Missing, or anything but a regular file of a configuration's size, the
// file is not there: the defaults stay, and what was refused is named.
TEST_F(ConfigurationFile, NoPlainFileGivesTheDefaults)
{
    for (const SpecialFiles::Row& row : SpecialFiles::kRows) {
        SCOPED_TRACE(row.name);
        SpecialFiles::plant(Configuration::kFileName, row.kind, NpFile::kLargestText + 1);
        Configuration c;
        c.windowSize.setValue(3);
        c.binding(0)->setJoystick(9);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(SpecialFiles::endsInTime(Configuration::kFileName, [&] { c.read(); }));
        const std::string log = testing::internal::GetCapturedStderr();
        expectOptions(c, kDefaults, row.name);
        for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
            EXPECT_EQ(c.binding(i)->joystick(), kDefaultJoystick[i]) << i;
        }
        EXPECT_EQ(c.screenWidth(), 800);
        EXPECT_EQ(c.screenHeight(), 600);
        EXPECT_EQ(log.find("( config.ini )") != std::string::npos, row.kind != SpecialFiles::Kind::Missing) << log;
        // Written, the file replaces what was there, but for a folder,
        // which stays; neither waits on the pipe.
        bool written = false;
        ASSERT_TRUE(SpecialFiles::endsInTime(Configuration::kFileName, [&] { written = c.write(); }));
        const bool folder = row.kind == SpecialFiles::Kind::Folder;
        EXPECT_EQ(written, !folder);
        EXPECT_EQ(std::filesystem::is_regular_file(Configuration::kFileName), !folder);
    }
}

TEST_F(ConfigurationFile, APartialFileChangesOnlyWhatItHolds)
{
    writeFile(Configuration::kFileName, "BGMVolume 7;\r\n");
    Configuration c;
    c.read();
    OptionValues expected = kDefaults;
    expected.values[2] = 7;
    expectOptions(c, expected, "BGMVolume 7");
    c.apply();
    EXPECT_EQ(gHooks.musicVolume, 70);
}

// A player's editor may write a byte-order mark: the settings behind it are
// read, with one line saying it was passed over. A mark further in is no
// head, and the reader takes what stood before it as ever.
TEST_F(ConfigurationFile, ALeadingByteOrderMarkIsSteppedOverWithOneLine)
{
    writeFile(Configuration::kFileName, "\xEF\xBB\xBFwindowSize 2;\r\nBGMVolume 7;\r\n");
    testing::internal::CaptureStderr();
    Configuration c;
    c.read();
    const std::string log = testing::internal::GetCapturedStderr();
    OptionValues expected = kDefaults;
    expected.values[0] = 2;
    expected.values[2] = 7;
    expectOptions(c, expected, "headed by a mark");
    EXPECT_EQ(log, "Configuration : a UTF-8 byte-order mark heads the file, passed over ( config.ini )\n");

    writeFile(Configuration::kFileName, "BGMVolume 7;\r\n");
    testing::internal::CaptureStderr();
    Configuration plain;
    plain.read();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expected.values[0] = kDefaults.values[0];
    expectOptions(plain, expected, "no mark");
}

// The file is read up to a megabyte, the largest text the game reads whole,
// and not a byte beyond it.
TEST_F(ConfigurationFile, AFileOfExactlyTheLargestSizeIsReadAndOneByteMoreIsNot)
{
    constexpr int64_t kLargest = 1 << 20;
    const std::string line = "BGMVolume 7;\r\n";
    for (const int64_t size : {kLargest, kLargest + 1}) {
        SCOPED_TRACE(size);
        writeFile(Configuration::kFileName, line + std::string(size - line.size(), ' '));
        Configuration c;
        testing::internal::CaptureStderr();
        c.read();
        const std::string log = testing::internal::GetCapturedStderr();
        const bool read = size == kLargest;
        EXPECT_EQ(c.BGMVolume.value(), read ? 7 : kDefaults.values[2]);
        EXPECT_EQ(log.find("larger than its reader takes") == std::string::npos, read) << log;
    }
}

TEST_F(ConfigurationFile, JunkAndOutOfRangeValuesKeepTheDefault)
{
    struct Case {
        const char* text;
        int32_t slot;
        int32_t value;
    } cases[] = {
        {"windowSize 2;", 0, 2},
        {"windowSize 4;", 0, 1},
        {"windowSize -1;", 0, 1},
        {"windowSize junk;", 0, 1},
        {"windowSize ;", 0, 1},
        {"windowSize;", 0, 1},
        {"windowSize 0,3;", 0, 0},
        {"fullScreen 2;", 8, 0},
        {"SEVolume 10;", 3, 10},
        {"SEVolume 11;", 3, 3},
        // A division by zero is no number, nor a spelling that would read
        // as another (4294967299 as 3).
        {"BGMVolume 1/0;", 2, 3},
        {"windowSize 4294967299;", 0, 1},
        {"windowSize 0x3;", 0, 3},
        {"BGMVolume 99999999999999999999;", 2, 3},
        {"\x01\xff{{;}}}garbage", 2, 3},
        // What was read before the reader gave up stays.
        {"omit 1;\r\nkey{\r\n\tc 3;\r\n", 12, 1},
    };
    for (const Case& c : cases) {
        writeFile(Configuration::kFileName, c.text);
        Configuration configuration;
        configuration.read();
        EXPECT_EQ(configuration.option(c.slot)->value(), c.value) << c.text;
        for (int32_t i = 0; i < Configuration::kOptionCount; ++i) {
            if (i != c.slot) {
                EXPECT_EQ(configuration.option(i)->value(), kDefaults.values[i]) << c.text << ": " << i;
            }
        }
    }
}

// A binding holds one of the pad buttons 0..9 that the key-layout window
// assigns; anything else (none, the hat, a button past them, no number)
// keeps the default, like a bad option value.
TEST_F(ConfigurationFile, BindingsOutsideThePadButtonsKeepTheirDefaults)
{
    writeFile(Configuration::kFileName, "key{\r\n\tc 999;\r\n\tx -2;\r\n\tz 131;\r\n\tcontrol -1;\r\n\tspace junk;\r\n"
                                        "\tq 99;\r\n\tw 9;\r\n\ta 3;\r\n}\r\n");
    Configuration c;
    c.read();
    const int32_t expected[Configuration::kBindingCount] = {0, 1, 2, 4, 5, 6, 9};
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        EXPECT_EQ(c.binding(i)->joystick(), expected[i]) << i;
    }
    EXPECT_FALSE(c.binding(0)->setJoystick(10));
    EXPECT_EQ(c.binding(0)->joystick(), 0);
    c.apply();
    EXPECT_EQ(Buttons::joystickButton(Buttons::kSkip), 0);
    EXPECT_EQ(Buttons::joystickButton(Buttons::kCancel), 2);
    EXPECT_EQ(Buttons::joystickButton(Buttons::kFastForward), 4);
    EXPECT_EQ(Buttons::joystickButton(Buttons::kPageNext), 9);
    // Button 7 ('a') is no binding: its joystick button stays.
    EXPECT_EQ(Buttons::joystickButton(7), 3);
}

TEST_F(ConfigurationFile, WrittenAndReadBackRestoresEverything)
{
    Configuration written;
    const OptionValues values = {{3, 0, 10, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}};
    for (int32_t i = 0; i < Configuration::kOptionCount; ++i) {
        written.option(i)->setValue(values.values[i]);
    }
    const int32_t joysticks[Configuration::kBindingCount] = {9, 8, 7, 0, 1, 2, 3};
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        written.binding(i)->setJoystick(joysticks[i]);
    }
    ASSERT_TRUE(written.write());

    Configuration read;
    read.read();
    expectOptions(read, values, "read back");
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        EXPECT_EQ(read.binding(i)->joystick(), joysticks[i]) << i;
    }
    EXPECT_EQ(read.screenWidth(), 1280);
    EXPECT_EQ(read.screenHeight(), 960);
}

TEST_F(ConfigurationFile, TheWindowSizeInEffectIsTheOneReadAtStartUp)
{
    writeFile(Configuration::kFileName, "windowSize 2;\r\n");
    Configuration global;
    global.read();
    EXPECT_EQ(global.screenWidth(), 1024);
    EXPECT_EQ(global.screenHeight(), 768);

    // The options screen: a copy changed, assigned back, applied and saved.
    Configuration working;
    working.assign(global);
    EXPECT_EQ(working.screenWidth(), 1024);
    working.windowSize.setValue(0);
    global.assign(working);
    global.apply();
    ASSERT_TRUE(global.write());
    EXPECT_EQ(global.screenWidth(), 1024);
    EXPECT_NE(readFile(Configuration::kFileName).find("windowSize 0;\r\n"), std::string::npos);

    // Its default row: a fresh configuration.
    Configuration fresh;
    working.assign(fresh);
    expectOptions(working, kDefaults, "default row");
    EXPECT_EQ(working.screenWidth(), 800);
}

TEST_F(ConfigurationFile, ApplyReachesEachPartInOrder)
{
    Configuration c;
    c.textureFilter.setValue(0);
    c.SEVolume.setValue(3);
    c.BGMVolume.setValue(10);
    c.binding(1)->setJoystick(8);
    c.apply();
    EXPECT_EQ(gHooks.calls, (std::vector<std::string>{"textureFilter", "fonts", "music"}));
    EXPECT_EQ(gHooks.textureFilter, 0);
    EXPECT_EQ(gHooks.musicVolume, 100);
    EXPECT_EQ(gSoundEffectVolume, -12);
    EXPECT_EQ(Buttons::joystickButton(Buttons::kDecide), 8);

    // Without the parts above installed, apply still does its own share.
    gConfigurationHooks = ConfigurationHooks();
    c.SEVolume.setValue(0);
    c.apply();
    EXPECT_EQ(gSoundEffectVolume, -100);
}

TEST_F(ConfigurationFile, AFailedWriteLeavesThePreviousFileWhole)
{
    const std::string previous = "BGMVolume 9;\r\n";
    writeFile(Configuration::kFileName, previous);

    // Files of this process may not grow past 16 bytes for the span of the
    // write, so the load thread's write fails part-way.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small = {16, limit.rlim_max};
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Configuration c;
    const bool written = c.write();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(gHooks.calls.empty()) << "no \"saved\" for a file that was not written";
    EXPECT_EQ(readFile(Configuration::kFileName), previous);
    c.read();
    EXPECT_EQ(c.BGMVolume.value(), 9);
}

TEST(ConfigOption, SetValueWrapsRound)
{
    Configuration c;
    struct Case {
        int32_t given, stored;
    } cases[] = {{11, 0}, {-1, 10}, {10, 10}, {0, 0}, {5, 5}, {100, 0}, {-100, 10}};
    for (const Case& k : cases) {
        c.BGMVolume.setValue(k.given);
        EXPECT_EQ(c.BGMVolume.value(), k.stored) << k.given;
    }
    c.fullScreen.setValue(2);
    EXPECT_EQ(c.fullScreen.value(), 0);
    c.fullScreen.setValue(-1);
    EXPECT_EQ(c.fullScreen.value(), 1);
}

TEST(ConfigOption, SoundEffectVolumeTable)
{
    const int32_t expected[11] = {-100, -50, -25, -12, -6, -3, -1, 0, 0, 0, 0};
    for (int32_t setting = 0; setting <= 10; ++setting) {
        EXPECT_EQ(Configuration::soundEffectDecibels(setting), expected[setting]) << setting;
    }
}

TEST(ConfigOption, TheOptionsInTheirSlotsWithTheirChoices)
{
    Configuration c;
    struct Case {
        const ConfigOption* option;
        const char* name;
        int32_t choices;
    } cases[] = {
        {&c.windowSize, "windowSize", 4},
        {&c.BGM, "BGM", 2},
        {&c.BGMVolume, "BGMVolume", 11},
        {&c.SEVolume, "SEVolume", 11},
        {&c.antialias, "antialias", 2},
        {&c.textAntialias, "textAntialias", 2},
        {&c.textureFilter, "textureFilter", 2},
        {&c.VSync, "VSync", 2},
        {&c.fullScreen, "fullScreen", 2},
        {&c.pad, "pad", 2},
        {&c.FPS, "FPS", 2},
        {&c.pixelShader, "pixelShader", 2},
        {&c.omit, "omit", 2},
    };
    for (int32_t slot = 0; slot < Configuration::kOptionCount; ++slot) {
        EXPECT_EQ(cases[slot].option, c.option(slot)) << slot;
        EXPECT_STREQ(cases[slot].option->name(), cases[slot].name) << slot;
        EXPECT_EQ(cases[slot].option->choices(), cases[slot].choices) << slot;
    }
}

} // namespace
