/*
 * Builds the surroundings an interface test runs in and takes them down again: input devices,
 * logical buttons and a picture manager for each test, plus the file layer and resource cache for
 * a test that asks for a folder. Keys enter through press and release, and step carries them on,
 * sampling the devices first and updating the buttons from them. Panel drawings are recorded in
 * one list shared by the whole process.
 */
#include "InterfaceFixture.h"

#include "KeyFeed.h"
#include "SeamDoubles.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/files/ResourceCache.h"
#include "picture/manager/Manager.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <unistd.h>

namespace {

std::vector<InterfaceDoubles::PanelCall> gPanelCalls;

// The window's focus never arrives without a screen.
class ActiveWindow : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return true; }
    int mouseWheel() override { return 0; }
    Tarvik::WindowHandle window() override { return nullptr; }
};

ActiveWindow gWindow;

} // namespace

void InterfaceDoubles::RecordingPanel::drawPanel(int32_t x, int32_t y, bool withFrame, bool focused) const
{
    // The entry keeps the panel's address, not a copy, so it is of use only while that panel
    // lives.
    gPanelCalls.push_back({this, x, y, withFrame, focused});
}

std::vector<InterfaceDoubles::PanelCall>& InterfaceDoubles::panelCalls()
{
    return gPanelCalls;
}

void InterfaceTest::SetUp()
{
    RecordingManager::SetUp();
    create();
    Tarvik::Input::Manager::create(&gWindow);
    Buttons::setDefaults();
    step();
    Buttons::create();
    ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
    SeamDoubles::setSequenceCount(0);
    // The list outlives a test, so drawings recorded by an earlier one would be counted in this
    // one.
    gPanelCalls.clear();
}

void InterfaceTest::TearDown()
{
    Picture::Manager::destroy();
    if (mDataTree) {
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }
    Tarvik::Input::Manager::destroy();
    RecordingManager::TearDown();
}

void InterfaceTest::useDataTree()
{
    useTree(TARVIK_DATA_TREE);
}

void InterfaceTest::useTree(const std::string& folder)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    mPrevious = here;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // Set only once the folder has changed, so that TearDown destroys the managers below and
    // returns to mPrevious only when there is something to undo.
    mDataTree = true;
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    ResourceCache::create();
}

void InterfaceTest::press(int key)
{
    feedKey(key, true);
}

void InterfaceTest::release(int key)
{
    feedKey(key, false);
}

void InterfaceTest::step()
{
    Tarvik::Input::Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f));
    Buttons::update();
}

void InterfaceTest::tap(int key)
{
    press(key);
    step();
    release(key);
}
