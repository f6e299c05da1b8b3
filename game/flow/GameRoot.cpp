#include "flow/GameRoot.h"

#include "database/Database.h"
#include "database/values/TermTable.h"
#include "flow/Sequence.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/NpFile.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/text/ScratchString.h"
#include "interface/gui/GuiPictures.h"
#include "interface/gui/Palette.h"
#include "interface/gui/SystemPictures.h"
#include "interface/music/BGM.h"
#include "interface/sound/SoundEffect.h"
#include "interface/sound/SoundEffectQueue.h"
#include "interface/talk/FaceManager.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"
#include "terrain/MapBuildQueue.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/NativePath.h"
#include "Tarvik/Framework/Framework.h"
#include "Tarvik/Graphics/Manager.h"

#include <algorithm>
#include <cstdio>

namespace {

GameRoot* gRoot = nullptr;

void setTextureFilter(int32_t filter)
{
    Tarvik::Graphics::Manager::instance().setTextureFilter(filter);
}

void createPictureManager()
{
    const Configuration& configuration = Configuration::instance();
    Picture::Manager::create(configuration.screenWidth(), configuration.screenHeight());
    // The configuration reaches the device's texture filter from here on.
    gConfigurationHooks.setTextureFilter = setTextureFilter;
}

void destroyPictureManager()
{
    gConfigurationHooks.setTextureFilter = nullptr;
    Picture::Manager::destroy();
}

// The system sound of that name as a fresh voice after `delay` frames, when
// the list has it.
void playSystemSound(const char* name, int32_t delay)
{
    SystemPictures* pictures = SystemPictures::instance();
    SoundEffect* sound = pictures ? pictures->sounds().find(name) : nullptr;
    if (sound) {
        sound->play(delay, true);
    }
}

void playSavedSound()
{
    playSystemSound("saved", 0);
}

// Frames between the "saved" of screenshots whose files were written in one
// step, so that each is heard.
constexpr int32_t kSavedGap = 8;

void createSystemPictures()
{
    SystemPictures::create();
    // The options page's save sounds "saved" from here on.
    gConfigurationHooks.playSavedSound = playSavedSound;
}

void destroySystemPictures()
{
    gConfigurationHooks.playSavedSound = nullptr;
    SystemPictures::destroy();
}

// The singletons in the order the root makes them; each needs only those
// before it. The database's loaders reach the term table, the faces and the
// GUI pictures through their instances. The sequence is made by the first
// sub-step, and goes right after the scratch string.
const GameRoot::Singleton kSingletons[] = {
    {"ResourceCache", ResourceCache::create, ResourceCache::destroy},
    {"Picture::Manager", createPictureManager, destroyPictureManager},
    {"Buttons", Buttons::create, nullptr},
    {"GameRandom", [] { GameRandom::create(); }, GameRandom::destroy},
    {"MapBuildQueue", MapBuildQueue::create, MapBuildQueue::destroy},
    {"BGM", BGM::create, BGM::destroy},
    {"SoundEffectQueue", SoundEffectQueue::create, SoundEffectQueue::destroy},
    {"InstancePool registry", Picture::InstancePool::createRegistry, Picture::InstancePool::destroyRegistry},
    {"SystemPictures", createSystemPictures, destroySystemPictures},
    {"FaceManager", FaceManager::create, FaceManager::destroy},
    {"TermTable", TermTable::create, TermTable::destroy},
    {"GuiPictures", GuiPictures::create, GuiPictures::destroy},
    {"Database", Database::create, Database::destroy},
    {"Sequence", nullptr, Sequence::destroy},
    {"ScratchString", ScratchString::create, ScratchString::destroy},
};

constexpr int32_t kSingletonCount = static_cast<int32_t>(sizeof(kSingletons) / sizeof(kSingletons[0]));

const char* const kShotFolder = "snapshot";

} // namespace

void GameRoot::create()
{
    if (!gRoot) {
        gRoot = new GameRoot();
    }
}

GameRoot* GameRoot::instance()
{
    return gRoot;
}

void GameRoot::destroy()
{
    delete gRoot;
    gRoot = nullptr;
}

int32_t GameRoot::singletonCount()
{
    return kSingletonCount;
}

const GameRoot::Singleton& GameRoot::singletonAt(int32_t index)
{
    return kSingletons[index];
}

GameRoot::GameRoot()
    : mShotNumber(findFreeShot(0)), mShotsAwaited(0), mFastForward(false), mFrameCounter(0), mQuitRequested(false)
{
    if (mShotNumber < 0) {
        gDebugStream << "GameRoot : every screenshot name is taken; screenshots are off" << Tarvik::endl;
    }
    for (int32_t i = 0; i < kSingletonCount; ++i) {
        if (kSingletons[i].create) {
            kSingletons[i].create();
        }
        // The placeholder takes the sequence's place right after the picture
        // manager, as the first thing the frame runs.
        if (kSingletons[i].create == createPictureManager) {
            mBoot.reset(new BootScreen());
        }
    }
    registerLayers();
}

GameRoot::~GameRoot()
{
    mBoot.reset();
    for (int32_t i = kSingletonCount - 1; i >= 0; --i) {
        if (kSingletons[i].destroy) {
            kSingletons[i].destroy();
        }
    }
}

bool GameRoot::update()
{
    Picture::Manager* pictures = Picture::Manager::instance();
    Tarvik::Framework framework = Tarvik::Framework::instance();
    const int32_t subSteps = mFastForward ? 2 : 1;
    int32_t frameRateSum = 0;
    for (int32_t i = 0; i < subSteps; ++i) {
        pictures->setSkipping(i < subSteps - 1);
        frameRateSum += framework.frameRate();
        if (!runSubStep()) {
            mQuitRequested = true;
            break;
        }
    }
    // A frame left early in a skipped sub-step is still drawn once.
    pictures->setSkipping(false);
    showFrameRate(frameRateSum);
    pictures->endFrame();
    mFastForward = Buttons::isOn(Buttons::kFastForward);
    return !(Buttons::isOn(Buttons::kQuit) || mQuitRequested);
}

bool GameRoot::runSubStep()
{
    Picture::Manager::instance()->beginFrame();
    Buttons::update();
    if (mBoot.isSet()) {
        mBoot->isFinished();
        Sequence::create();
        mBoot.reset();
    } else if (Sequence::instance()->update() != Sequence::kGoOn) {
        // The rest of the sub-step is left out; the frame still ends.
        return false;
    }
    Picture::Manager::instance()->queues().flushAll();
    MapBuildQueue::instance()->step();
    SoundEffectQueue::instance()->update();
    // Only the first sub-step of a press sees its first step, so one press
    // gives one screenshot however many sub-steps its frame runs.
    if (Buttons::isOn(Buttons::kScreenshot) && Buttons::count(Buttons::kScreenshot) == 1 && takeScreenshot()) {
        ++mShotsAwaited;
    }
    soundWrittenScreenshots();
    ++mFrameCounter;
    return true;
}

void GameRoot::soundWrittenScreenshots()
{
    // The engine captures at the end of the frame and the load thread writes
    // the file later, so "saved" waits for the file: a folder the game may
    // not write into must not sound like a screenshot taken. Several may be
    // in writing at once, and each one written sounds. The counts are read
    // every step, so that captures the root did not ask for are not taken for
    // its own later.
    const Tarvik::Graphics::ScreenshotCounts counts = Tarvik::Graphics::Manager::instance().screenshotCounts();
    const int32_t written = std::min(counts.written - mShotCounts.written, mShotsAwaited);
    mShotsAwaited -= written;
    const int32_t failed = std::min(counts.failed - mShotCounts.failed, mShotsAwaited);
    mShotsAwaited -= failed;
    mShotCounts = counts;
    for (int32_t i = 0; i < written; ++i) {
        playSystemSound("saved", i * kSavedGap);
    }
    for (int32_t i = 0; i < failed; ++i) {
        gDebugStream << "GameRoot : the screenshot was not written" << Tarvik::endl;
    }
}

void GameRoot::showFrameRate(int32_t frameRateSum)
{
    // Read whenever it is shown, so a saved change of the option acts at once.
    if (Configuration::instance().FPS.value() == 0) {
        return;
    }
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setColor(Palette::kWhite);
    text.setFont(0);
    text.setPosition(-384, -276);
    text.printNumber(frameRateSum);
}

bool GameRoot::takeScreenshot()
{
    if (mShotNumber < 0) {
        return false;
    }
    // The engine writes into the folder and makes none.
    if (!Tarvik::FileIO::makeFolder(kShotFolder)) {
        gDebugStream << "GameRoot : can't make the folder \"" << kShotFolder << "\"; no screenshot taken"
                     << Tarvik::endl;
        return false;
    }
    const int32_t number = findFreeShot(mShotNumber);
    if (number < 0) {
        gDebugStream << "GameRoot : every screenshot name is taken; screenshots are off" << Tarvik::endl;
        mShotNumber = -1;
        return false;
    }
    char name[32];
    shotName(name, number);
    Tarvik::Graphics::Manager::instance().captureScreen(name);
    mShotNumber = number + 1;
    return true;
}

void GameRoot::shotName(char* out, int32_t number)
{
    std::snprintf(out, 32, "%s%05d.bmp", kShotBaseName, static_cast<int>(number % kShotNameCount));
}

int32_t GameRoot::findFreeShot(int32_t start, int32_t tries)
{
    char name[32];
    for (int32_t tried = 0; tried < tries; ++tried) {
        const int32_t number = start + tried;
        shotName(name, number);
        if (!NpFile::isTaken(name)) {
            return number % kShotNameCount;
        }
    }
    return -1;
}
