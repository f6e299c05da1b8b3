/*
 * Runs the whole game from a test, off screen and in a copy of its tree, with keys, hooks and
 * screenshots planned by frame number. A test plans them and then calls run(), which sets gDriver
 * and starts the framework; the framework's configure() and update(), defined here, find the
 * driver there and wrap the game's own. Each update takes the current frame's shot and calls its
 * hooks after the game's step, then sends the keys and waits for the loads of the next frame.
 * Results are read back from the run folder as files or images.
 */
#include "GameDriver.h"
#include "KeyFeed.h"
#include "PendingLoads.h"

#include "flow/GameFrame.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Framework/Framework.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "platform/gpu/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The callbacks get no argument that could carry the driver, so run() sets this for its span; the
// callbacks use it without a check.
GameDriver* gDriver = nullptr;
int gRunCount = 0;

// The default keyboard key of each logical button: the arrows, c x z a,
// Control, space, q w s d, Escape, F1 to F9.
const int kKeys[24] = {
    Key::kUp,      Key::kRight,   Key::kDown,    Key::kLeft,    'C',           'X',           'Z',
    'A',           Key::kControl, ' ',           'Q',           'W',           'S',           'D',
    Key::kEscape,  Key::kF1,      Key::kF1 + 1,  Key::kF1 + 2,  Key::kF1 + 3,  Key::kF1 + 4,  Key::kF1 + 5,
    Key::kF1 + 6,  Key::kF1 + 7,  Key::kF1 + 8,
};

void pushKey(int32_t button, bool down)
{
    feedKey(kKeys[button], down);
}

// Without a screen no window manager gives the window the focus, and the
// engine reads no keys for a window that is not active.
void focusWindow()
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

// Reads four bytes, lowest first, so 36 00 00 00 in hexadecimal gives 54. The caller makes sure
// that at + 3 lies inside bytes.
uint32_t word(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

// The framework's callbacks while a driver runs: the game's own, with the
// driver's player around them.
struct GameDriverCallbacks {
    static void configure(Tarvik::Framework framework, Tarvik::Framework::Configuration configuration)
    {
        GameFrame::configure(framework, configuration);
        // After the game's own configure, so that this rate replaces one set there.
        if (!gDriver->mPaced) {
            framework.setFrameRate(1000);
        }
    }

    static void update(Tarvik::Framework framework)
    {
        GameDriver& driver = *gDriver;
        const int frame = ++driver.mFrame;
        if (frame == 1) {
            // The root keeps a generator that exists when it is made.
            GameRandom::createSeeded(driver.mSeed);
        }
        // The rest of this frame still runs after the request. A game that has already asked to
        // end does not count as having hit the limit.
        if (frame >= driver.mFrameLimit && !framework.isEndRequested()) {
            driver.mHitLimit = true;
            framework.requestEnd();
        }
        auto shot = driver.mShots.find(frame);
        // Chosen anew in every frame: with mDrawnOnlyForShots set, a frame without a shot still
        // runs the game's step but skips the drawing.
        platform::gpu::setDrawingSkipped(driver.mDrawnOnlyForShots && shot == driver.mShots.end());
        GameFrame::update(framework);
        if (frame == 1) {
            focusWindow();
        }
        if (shot != driver.mShots.end()) {
            Tarvik::Graphics::Manager::instance().captureScreen(shot->second.c_str());
        }
        auto hooks = driver.mHooks.find(frame);
        if (hooks != driver.mHooks.end()) {
            for (const std::function<void()>& hook : hooks->second) {
                hook();
            }
        }
        for (const std::function<void(int)>& hook : driver.mEveryFrame) {
            hook(frame);
        }
        // Keys go out at the end of the frame before the one they are planned for, so that they
        // are waiting when it begins. Nothing is sent ahead of frame 1, which is why hold() starts
        // at 2.
        driver.pressKeysFor(frame + 1);
        auto next = driver.mShots.find(frame + 1);
        if (next != driver.mShots.end()) {
            driver.settleLoads(next->second, frame + 1);
        }
    }
};

// These are the framework's own members, so a program linked with this definition cannot also link
// another one.
void Tarvik::Framework::configure(Configuration configuration)
{
    GameDriverCallbacks::configure(*this, configuration);
}

void Tarvik::Framework::update()
{
    GameDriverCallbacks::update(*this);
}

GameDriver::GameDriver() : mDown(24, false)
{
    mPrevious = fs::current_path();
    // The process number keeps test programs running side by side apart, the count the drivers
    // within one process. A folder left under the same name is cleared before the copy.
    mFolder = fs::temp_directory_path() /
              ("game-driver-" + std::to_string(getpid()) + "-" + std::to_string(++gRunCount));
    fs::remove_all(mFolder);
    fs::copy(GAME_RUN_TREE, mFolder, fs::copy_options::recursive);
    fs::current_path(mFolder);
    // The same screen and sound for every run, whatever the caller's
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

GameDriver::~GameDriver()
{
    // The run folder must not be the working folder any more when it is removed.
    fs::current_path(mPrevious);
    // GAME_DRIVER_KEEP=1 keeps the folder (screenshots, config.ini, saves)
    // to look at after the test.
    const char* keep = std::getenv("GAME_DRIVER_KEEP");
    if (keep && keep[0] == '1') {
        std::fprintf(stderr, "GameDriver: the run folder stays at %s\n", mFolder.c_str());
        return;
    }
    std::error_code error;
    fs::remove_all(mFolder, error);
}

int32_t GameDriver::seedFromEnvironment(int32_t otherwise)
{
    const char* text = std::getenv("TARVIK_STORY_SEED");
    if (!text || !*text) {
        return otherwise;
    }
    char* end = nullptr;
    errno = 0;
    const long long seed = std::strtoll(text, &end, 10);
    // strtoll stops at the first character it cannot use, so 12x leaves end at the x and is
    // refused. errno tells of a number too big for long long, the comparisons of one too big for
    // 32 bits, such as 2147483648.
    if (*end != '\0' || errno != 0 || seed < INT32_MIN || seed > INT32_MAX) {
        throw std::invalid_argument(std::string("GameDriver: TARVIK_STORY_SEED is no 32-bit number: ") + text);
    }
    return static_cast<int32_t>(seed);
}

// hold(4, 10, 2) marks frames 10 and 11; the press goes out at the end of frame 9 and the release
// at the end of frame 11. Holds of one button that overlap or touch become one long press, since
// pressKeysFor() sends only changes.
void GameDriver::hold(int32_t button, int from, int frames)
{
    if (button < 0 || button >= 24 || from < 2) {
        throw std::invalid_argument("GameDriver::hold: a logical button 0..23 from frame 2 on");
    }
    for (int f = from; f < from + frames; ++f) {
        mHeld[f].push_back(button);
    }
}

// The gap counts from start to start: from 20, count 3 and gap 10 press in frames 20, 30 and 40.
// It has to be longer than one press, or the presses run together.
void GameDriver::pressRepeatedly(int32_t button, int from, int count, int gap)
{
    for (int i = 0; i < count; ++i) {
        press(button, from + i * gap);
    }
}

void GameDriver::at(int frame, std::function<void()> hook)
{
    mHooks[frame].push_back(std::move(hook));
}

void GameDriver::everyFrame(std::function<void(int)> hook)
{
    mEveryFrame.push_back(std::move(hook));
}

void GameDriver::screenshot(int frame, const std::string& name)
{
    mShots[frame] = name;
}

void GameDriver::settleLoads(const std::string& shot, int frame)
{
    // Within the frame before the shot, so that the game's state at the
    // shot is the one a quiet machine reaches: frames spent waiting would
    // move the game on, and the keys already held on.
    if (waitForPendingLoads()) {
        return;
    }
    const std::string line = shot + " at frame " + std::to_string(frame) + " with " +
                             std::to_string(Tarvik::FileIO::Manager::pendingLoads()) + " loads pending after " +
                             std::to_string(kLoadWaitSteps) + " waits of 1 ms";
    std::fprintf(stderr, "GameDriver: %s\n", line.c_str());
    // The shot is still taken; run() throws at its end with all these lines.
    mUnsettled.push_back(line);
}

void GameDriver::pressKeysFor(int frame)
{
    std::vector<bool> wanted(24, false);
    auto held = mHeld.find(frame);
    if (held != mHeld.end()) {
        for (int32_t button : held->second) {
            wanted[static_cast<std::size_t>(button)] = true;
        }
    }
    for (int32_t button = 0; button < 24; ++button) {
        if (wanted[static_cast<std::size_t>(button)] != mDown[static_cast<std::size_t>(button)]) {
            pushKey(button, wanted[static_cast<std::size_t>(button)]);
            mDown[static_cast<std::size_t>(button)] = wanted[static_cast<std::size_t>(button)];
        }
    }
}

void GameDriver::writeFile(const std::string& relative, const std::string& bytes) const
{
    const fs::path path = mFolder / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, as an empty file does; exists() tells the
// two apart.
std::string GameDriver::readFile(const std::string& relative) const
{
    std::ifstream in(mFolder / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameDriver::exists(const std::string& relative) const
{
    return fs::exists(mFolder / relative);
}

GameDriver::Image GameDriver::readImage(const std::string& relative) const
{
    Image image;
    const std::string bytes = readFile(relative);
    // The size check also covers every word() read from the header below. Anything but 24 bits a
    // pixel gives the empty image.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || (word(bytes, 28) & 0xffff) != 24) {
        return image;
    }
    const int width = static_cast<int>(word(bytes, 18));
    const int rawHeight = static_cast<int>(word(bytes, 22));
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const std::size_t offset = word(bytes, 10);
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || bytes.size() < offset + rowSize * static_cast<std::size_t>(height)) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int stored = bottomUp ? height - 1 - y : y;
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(bytes.data()) + offset + rowSize * static_cast<std::size_t>(stored);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + x * 3;
            image.pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        }
    }
    return image;
}

// Averages each block of factor by factor pixels into one, colour by colour and rounded down.
// Columns and rows left over at the right and bottom are dropped: 803 by 600 at factor 4 gives 200
// by 150.
GameDriver::Image GameDriver::Image::shrunk(int factor) const
{
    Image small;
    if (factor < 1 || width < factor || height < factor) {
        return small;
    }
    small.width = width / factor;
    small.height = height / factor;
    for (int by = 0; by < small.height; ++by) {
        for (int bx = 0; bx < small.width; ++bx) {
            uint32_t sum[3] = {0, 0, 0};
            for (int y = by * factor; y < (by + 1) * factor; ++y) {
                for (int x = bx * factor; x < (bx + 1) * factor; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += (at(x, y) >> (16 - 8 * c)) & 0xff;
                    }
                }
            }
            const uint32_t n = static_cast<uint32_t>(factor * factor);
            small.pixels.push_back((sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n);
        }
    }
    return small;
}

int GameDriver::Image::differingPixels(const Image& other, int tolerance) const
{
    if (width != other.width || height != other.height) {
        // One more than the number of pixels, so that a difference in size outranks the worst
        // result for images of equal size.
        return width * height + 1;
    }
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const int a = static_cast<int>((pixels[i] >> shift) & 0xff);
            const int b = static_cast<int>((other.pixels[i] >> shift) & 0xff);
            if (std::abs(a - b) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// Reads what writePpm() writes. A header that does not fit or pixels that run out give an empty
// image, not a half filled one.
GameDriver::Image GameDriver::Image::readPpm(const std::string& path)
{
    Image image;
    std::ifstream in(path);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> image.width >> image.height >> maximum) || magic != "P3" || maximum != 255) {
        return Image();
    }
    for (int i = 0; i < image.width * image.height; ++i) {
        uint32_t r = 0, g = 0, b = 0;
        if (!(in >> r >> g >> b)) {
            return Image();
        }
        image.pixels.push_back(r << 16 | g << 8 | b);
    }
    return image;
}

void GameDriver::Image::writePpm(const std::string& path) const
{
    std::ofstream out(path);
    out << "P3\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = at(x, y);
            out << ((p >> 16) & 0xff) << " " << ((p >> 8) & 0xff) << " " << (p & 0xff) << (x + 1 < width ? " " : "\n");
        }
    }
}

int GameDriver::run()
{
    if (gDriver) {
        throw std::logic_error("GameDriver::run: another driver is running");
    }
    gDriver = this;
    // The planned keys, hooks and shots are not cleared here, so a second run() plays them again
    // from frame 1.
    mFrame = 0;
    mHitLimit = false;
    mUnsettled.clear();
    const int code = Tarvik::WindowCreator::run();
    gDriver = nullptr;
    platform::gpu::setDrawingSkipped(false);
    // The engine's keyboard starts with no key held when it opens again.
    mDown.assign(24, false);
    // Thrown only after gDriver and the keys are reset, so that a test that catches it can run a
    // driver again.
    if (!mUnsettled.empty()) {
        std::string shots;
        for (const std::string& line : mUnsettled) {
            shots += "\n  " + line;
        }
        throw std::runtime_error("GameDriver::run: shots taken before the files they show had loaded:" + shots);
    }
    return code;
}
