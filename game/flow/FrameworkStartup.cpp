/*
 * Passes the start-up settings to the framework in a fixed order: button defaults first, then the
 * configuration is read, and only then are the window values taken from it, which would otherwise
 * be the ones from before the read.
 */
#include "flow/FrameworkStartup.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"

void GameFrame::configureFramework(Tarvik::Framework::Configuration framework)
{
    // The bindings take the buttons' default joystick map as their defaults.
    Buttons::setDefaults();
    Configuration& configuration = Configuration::instance();
    configuration.read();

    framework.enableAntiAlias(configuration.antialias.value() != 0);
    framework.enableVSync(configuration.VSync.value() != 0);
    framework.setWidth(configuration.screenWidth());
    framework.setHeight(configuration.screenHeight());
    framework.setTitle("ソルマリカ ver1.00");
    Tarvik::Framework::instance().enableFullScreen(configuration.fullScreen.value() != 0);
    framework.forbidFullScreen(false);
    // Three archives match the name indices 0 to 2 below; another archive needs both changed.
    framework.setArchiveNumber(3);
    framework.setArchiveName(0, "qempatch.dat");
    framework.setArchiveName(1, "qeme.dat");
    framework.setArchiveName(2, "qemebgm.dat");
    // Plain files before the archives.
    framework.setLoadMode(1);
    framework.setExtraThreadNumber(1);
    Tarvik::Framework::instance().setFrameRate(60);
}
