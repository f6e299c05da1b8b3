/*
 * Checks the window and framework settings that startup arrives at without a config.ini, with a
 * valid one and with values it cannot read. The two Framework members defined here pass configure
 * on to GameFrame and leave update empty. A test writes its config.ini first, if it wants one,
 * then calls configure(), then compares window() and settings(). Both read global objects, which
 * TearDown discards so that each test starts anew.
 */
#include "ConfigurationTestSupport.h"

#include "flow/FrameworkStartup.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"

#include "Framework/src/Impl.h"
#include "Tarvik/Framework/Framework.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "WindowCreator/src/Impl.h"

#include <gtest/gtest.h>

#include <string>

// The game's configure as the program has it; no frame runs here.
void Tarvik::Framework::configure(Configuration configuration)
{
    GameFrame::configureFramework(configuration);
}

void Tarvik::Framework::update()
{
}

namespace {

using ConfigurationTest::writeFile;
using Tarvik::Framework;
using Tarvik::WindowCreator;

class ConfigureFramework : public testing::Test {
protected:
    void SetUp() override
    {
        Tarvik::gWindowCreatorImpl = new WindowCreator::Impl();
        // Another test may have rebound or cleared the map.
        for (int32_t b = 0; b < Buttons::kCount; ++b) {
            // 99 differs from the values the tests expect, such as 128 for kUp, so a match proves
            // that configure() set the button and not an earlier test.
            Buttons::setJoystickButton(b, 99);
        }
    }
    void TearDown() override
    {
        // A test that never reached configure() may have no framework to destroy.
        if (Tarvik::gFrameworkImpl != nullptr) {
            Framework::destroy();
        }
        delete Tarvik::gWindowCreatorImpl;
        Tarvik::gWindowCreatorImpl = nullptr;
        // The configuration is one shared instance, so values read from one test's file would
        // otherwise carry over into the next test.
        Configuration::instance().setDefaults();
    }

    // As the window creator's entry does, before the window exists.
    static void configure()
    {
        WindowCreator creator;
        creator.configure(WindowCreator::Configuration());
    }
    static const WindowCreator::Impl& window() { return *Tarvik::gWindowCreatorImpl; }

    // SetUp makes only the window creator's object, so call this after configure(), not before.
    static const Framework::Impl& settings() { return *Tarvik::gFrameworkImpl; }

    // As a member it is built before SetUp and removed after TearDown, so the whole test runs
    // inside the fresh folder.
    ConfigurationTest::WorkingFolder folder;
};

TEST_F(ConfigureFramework, NoConfigIniStartsOnTheDefaults)
{
    configure();
    const Framework::Impl& s = settings();
    EXPECT_EQ(window().mWidth, 800);
    EXPECT_EQ(window().mHeight, 600);
    EXPECT_STREQ(window().mTitle, "ソルマリカ ver1.00");
    EXPECT_TRUE(s.mAntiAlias);
    EXPECT_TRUE(s.mVSync);
    EXPECT_FALSE(s.mFullScreen);
    EXPECT_FALSE(s.mFullScreenForbidden);
    // The title is game text, in CP932.
    EXPECT_EQ(s.mTitle, "ソルマリカ ver1.00");
    // Spelled as bytes, the expected title does not depend on how the compiler encodes the literal
    // above: five two-byte characters, then plain ASCII.
    EXPECT_EQ(s.mTitle, std::string("\x83\x5c\x83\x8b\x83\x7d\x83\x8a\x83\x4a ver1.00"));
    ASSERT_EQ(s.mArchiveNumber, 3);
    EXPECT_EQ(s.mArchiveNames[0], "qempatch.dat");
    EXPECT_EQ(s.mArchiveNames[1], "qeme.dat");
    EXPECT_EQ(s.mArchiveNames[2], "qemebgm.dat");
    EXPECT_EQ(s.mLoadMode, 1);
    EXPECT_EQ(s.mExtraThreadNumber, 1);
    EXPECT_EQ(s.mFrameInterval, 16);

    // The buttons' defaults came first, so the bindings took them.
    EXPECT_EQ(Buttons::joystickButton(Buttons::kUp), 128);
    EXPECT_EQ(Buttons::joystickButton(Buttons::kQuit), -1);
    EXPECT_EQ(Configuration::instance().binding(3)->joystick(), 4);
}

TEST_F(ConfigureFramework, TheWindowAndSwitchesComeFromConfigIni)
{
    writeFile(Configuration::kFileName, "windowSize 2;\r\nantialias 0;\r\nVSync 0;\r\nfullScreen 1;\r\n"
                                        "key{\r\n\tspace 8;\r\n}\r\n");
    configure();
    const Framework::Impl& s = settings();
    EXPECT_EQ(window().mWidth, 1024);
    EXPECT_EQ(window().mHeight, 768);
    EXPECT_TRUE(window().mFullScreen);
    EXPECT_FALSE(s.mAntiAlias);
    EXPECT_FALSE(s.mVSync);
    EXPECT_TRUE(s.mFullScreen);
    EXPECT_EQ(Configuration::instance().binding(4)->joystick(), 8);
    // Bindings reach the buttons only when the configuration is applied.
    EXPECT_EQ(Buttons::joystickButton(Buttons::kScreenshot), 5);
}

TEST_F(ConfigureFramework, AnUnreadableWindowSizeOpensTheDefaultWindow)
{
    // Size 2 gives 1024 by 768, but 9 must fall back to 800 by 600, and the division by zero must
    // not keep configure() from finishing.
    writeFile(Configuration::kFileName, "windowSize 9;\r\nBGMVolume 1/0;\r\n");
    configure();
    EXPECT_EQ(window().mWidth, 800);
    EXPECT_EQ(window().mHeight, 600);
}

} // namespace
