#include "TourGame.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "Tarvik/Scene/Font.h"
#include "Tarvik/Scene/PrimitiveRenderer.h"
#include "Tarvik/Scene/StringRenderer.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Sound/Player.h"
#include "Tarvik/Sound/Wave.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "ToneSynth.h"
#include "WavBuilder.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// One run of the real engine, as a game uses it: the window, the paced loop,
// files from a plain folder and from three packed archives, lit and textured
// geometry, primitives and text in a screenshot, the keyboard and a joystick,
// a wave and a streamed tone heard in the disk driver's output, and a fatal
// error that ends the program with its message.
namespace {

namespace fs = std::filesystem;
using Tarvik::Framework;
using testing::HasSubstr;

std::string utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string bytesOf(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string repeatedText()
{
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "<unit name=\"slime" + std::to_string(i % 7) + "\"/>\n";
    }
    return text;
}

// Sign changes from one sample to the next.
int crossings(const std::int16_t* samples, int count)
{
    int changes = 0;
    for (int i = 1; i < count; ++i) {
        changes += (samples[i - 1] < 0) != (samples[i] < 0);
    }
    return changes;
}

// The strongest stretch of output that holds a steady tone of `frequency`
// (both halves of a 100 ms window at that pitch): its peak.
int peakAt(const std::vector<std::int16_t>& mix, int frequency)
{
    const int window = 4410;
    const int expected = frequency / 10; // crossings in half the window
    int best = 0;
    for (std::size_t start = 0; start + window <= mix.size(); start += window / 4) {
        const std::int16_t* at = mix.data() + start;
        if (std::abs(crossings(at, window / 2) - expected) > 2 ||
            std::abs(crossings(at + window / 2, window / 2) - expected) > 2) {
            continue;
        }
        for (int i = 0; i < window; ++i) {
            best = std::max(best, std::abs(static_cast<int>(at[i])));
        }
    }
    return best;
}

// A 2x2 TGA of one colour (bytes B, G, R, A), as an image held in memory.
std::string solidTga(unsigned char b, unsigned char g, unsigned char r)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x20;
    for (int i = 0; i < 4; ++i) {
        tga += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), '\xff'};
    }
    return tga;
}

// What is drawn in the tour's one picture, on a 320x240 back buffer cleared
// black:
// - a textured square lit per vertex, over the middle half of the screen
//   (pixels 80..240 x 60..180): ambient 0.25 and one point light of 0.75
//   straight in front of its centre, so that every corner gets the same
//   incidence d = D / (2h^2 + D^2) = 1 / (0.5 + 1) with h = 0.5 and D = 1;
// - a rectangle from (10, 30) to (40, 60) shading from white at its top to
//   green at its bottom;
// - a line of text at (200, 200);
// and over it all the debug screen's frame rate in its bitmap font, at the
// top left.
class TourPicture {
public:
    TourPicture()
    {
        std::string tga = solidTga(64, 128, 255);
        mTexture = Tarvik::Graphics::Texture::create(tga.data(), static_cast<int>(tga.size()));
        mSquare = Tarvik::Graphics::VertexBuffer::create(6);
        Tarvik::Graphics::Vertex* v = mSquare.lock();
        const float corners[6][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f},
                                     {0.5f, 0.5f},  {0.5f, -0.5f}, {-0.5f, -0.5f}};
        for (int i = 0; i < 6; ++i) {
            float x = corners[i][0], y = corners[i][1];
            v[i] = Tarvik::Graphics::Vertex{x, y, 0.5f, 1.f, 0.f, 0.f, -1.f, 0xffffffffu, x + 0.5f, 0.5f - y};
        }
        mSquare.unlock(&v);
        mRectangles = Tarvik::Scene::PrimitiveRenderer::create(64, 8);
        mFont = Tarvik::Scene::Font::create("ＭＳ ゴシック", 16, false, false, false, true, 512, 512);
        mText = Tarvik::Scene::StringRenderer::create(64, 4);
        mText.setFont(mFont);
    }

    void draw()
    {
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        Tarvik::Math::Matrix44 identity;
        identity.setIdentity();
        Tarvik::Math::Matrix34 world;
        world.setIdentity();
        graphics.setProjectionViewMatrix(identity);
        graphics.setWorldMatrix(world);
        graphics.enablePixelShader(Tarvik::Graphics::LIGHTING_PER_VERTEX);
        graphics.setAmbientColor(Tarvik::Math::Vector3(0.25f, 0.25f, 0.25f));
        graphics.setDiffuseColor(Tarvik::Math::Vector3(1.f, 1.f, 1.f));
        graphics.setLightPosition(0, Tarvik::Math::Vector3(0.f, 0.f, -0.5f));
        graphics.setLightColor(0, Tarvik::Math::Vector3(0.75f, 0.75f, 0.75f));
        graphics.setLightIntensity(0, 1.f);
        graphics.setBlendMode(Tarvik::Graphics::BLEND_OPAQUE);
        graphics.setCullMode(Tarvik::Graphics::CULL_NONE);
        graphics.setTexture(mTexture);
        graphics.setVertexBuffer(mSquare);
        graphics.draw(0, 2, Tarvik::Graphics::PRIMITIVE_TRIANGLE);
        graphics.enablePixelShader(Tarvik::Graphics::LIGHTING_NONE);

        mRectangles.addRectangle(Tarvik::Math::Vector2(10.f, 30.f), Tarvik::Math::Vector2(40.f, 60.f), 0xff00ff00u,
                                 0.f);
        mRectangles.draw();
        mText.add(200, 200, "ソルマリカ", 0xffffffffu, false, 0.f);
        mText.draw();
    }

private:
    Tarvik::Graphics::Texture mTexture;
    Tarvik::Graphics::VertexBuffer mSquare;
    Tarvik::Scene::PrimitiveRenderer mRectangles;
    Tarvik::Scene::Font mFont;
    Tarvik::Scene::StringRenderer mText;
};

// A 24-bit bottom-up BMP as rows of 0xRRGGBB, top row first.
std::vector<std::vector<std::uint32_t>> readBmp(const std::string& bytes, int* width, int* height)
{
    std::vector<std::vector<std::uint32_t>> rows;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) {
        return rows;
    }
    auto word = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    *width = static_cast<int>(word(18));
    *height = static_cast<int>(word(22));
    std::size_t rowSize = (static_cast<std::size_t>(*width) * 3 + 3) / 4 * 4;
    if (bytes.size() < 54 + rowSize * *height) {
        return rows;
    }
    for (int y = *height - 1; y >= 0; --y) {
        std::vector<std::uint32_t> row;
        const char* at = bytes.data() + 54 + rowSize * y;
        for (int x = 0; x < *width; ++x) {
            auto channel = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(at[x * 3 + i])); };
            row.push_back(channel(2) << 16 | channel(1) << 8 | channel(0));
        }
        rows.push_back(row);
    }
    return rows;
}

int channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xff);
}

// What the stand-in game saw while it ran.
struct Seen {
    std::string title;
    int width = 0;
    int height = 0;
    std::uint32_t firstTime = 0;
    std::uint32_t lastTime = 0;
    std::vector<std::string> files;
    bool keyOn = false;
    bool joystickOn = false;
    bool waveReady = false;
    bool streamWritten = false;
};

// The files the tour reads: one plain, one in each archive, one in both the
// plain folder and an archive, and one packed with the LZ coder.
const char* const kTourFiles[] = {"plain.txt", "one.txt", "two.txt", "three.txt", "shared.txt", "data\\long.txt"};

// Runs the whole game from a fresh folder of data and archives.
class EngineTour : public testing::Test {
protected:
    void SetUp() override
    {
        mFolder = fs::temp_directory_path() / ("tarvik-tour-" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        writeFile(mFolder / "run/plain.txt", "plain file");
        writeFile(mFolder / "run/shared.txt", "the plain copy");
        writeFile(mFolder / "pack-a/one.txt", "first archive");
        writeFile(mFolder / "pack-a/shared.txt", "the archive copy");
        writeFile(mFolder / "pack-b/two.txt", "second archive");
        writeFile(mFolder / "pack-c/three.txt", "third archive");
        writeFile(mFolder / "pack-c/data/long.txt", repeatedText());
        const ToneSynth::Tone beep = test_sound::sineTone(1000, 300, 50);
        writeFile(mFolder / "run/tone.wav", bytesOf(ToneSynth::wavFile(beep, ToneSynth::synthesize(beep))));
        for (const char* name : {"a", "b", "c"}) {
            std::string command = std::string("'") + TARVIK_PACK + "' '" + (mFolder / "run" / name).string() +
                                  ".dat' '" + (mFolder / ("pack-" + std::string(name))).string() + "' > /dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        mPrevious = fs::current_path();
        fs::current_path(mFolder / "run");
        mMix = mFolder / "mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mMix.c_str(), 1);
        setenv("TARVIK_SHOW_FRAME_RATE", "1", 1);
        gTourGame = TourGame();
    }

    void TearDown() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("TARVIK_SHOW_FRAME_RATE");
        fs::current_path(mPrevious);
        fs::remove_all(mFolder);
    }

    static void configure(Framework framework, Framework::Configuration c)
    {
        c.setWidth(320);
        c.setHeight(240);
        c.setTitle("ソルマリカ ver1.00");
        c.setExtraThreadNumber(1);
        c.setLoadMode(1);
        c.setArchiveNumber(3);
        c.setArchiveName(0, "a.dat");
        c.setArchiveName(1, "b.dat");
        c.setArchiveName(2, "c.dat");
        framework.setFrameRate(60);
    }

    fs::path mFolder;
    fs::path mPrevious;
    fs::path mMix;
};

// SDL's virtual joystick, attached before the engine looks for devices.
class VirtualJoystick {
public:
    VirtualJoystick()
    {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
        mDriver = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~VirtualJoystick()
    {
        if (mDriver != nullptr) {
            SDL_JoystickClose(mDriver);
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    SDL_Joystick* driver() const { return mDriver; }

private:
    SDL_Joystick* mDriver;
};

void pushEvent(SDL_Event event)
{
    SDL_PushEvent(&event);
}

TEST_F(EngineTour, RunsEveryPartOfTheEngineTogether)
{
    VirtualJoystick joystick;
    ASSERT_NE(joystick.driver(), nullptr) << SDL_GetError();
    Seen seen;
    std::vector<Tarvik::FileIO::InFile> files;
    Tarvik::Sound::Wave wave;
    Tarvik::Sound::Player waveVoice;
    Tarvik::Sound::Player stream;
    int waveFrame = 0;
    std::unique_ptr<TourPicture> picture;

    gTourGame.configure = configure;
    gTourGame.update = [&](Framework framework) {
        const int frame = gTourGame.frame;
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (frame == 1) {
            seen.title = SDL_GetWindowTitle(window);
            SDL_GetWindowSize(window, &seen.width, &seen.height);
            seen.firstTime = Tarvik::WindowCreator().time();
            for (const char* name : kTourFiles) {
                files.push_back(Tarvik::FileIO::InFile::create(name));
            }
            wave = Tarvik::Sound::Wave::create("tone.wav");
            // The system's focus never arrives without a screen: the window
            // is told it is active as a window manager would.
            SDL_Event focus{};
            focus.type = SDL_WINDOWEVENT;
            focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            focus.window.windowID = SDL_GetWindowID(window);
            pushEvent(focus);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_a;
            key.key.keysym.scancode = SDL_SCANCODE_A;
            pushEvent(key);
            SDL_JoystickSetVirtualButton(joystick.driver(), 3, SDL_PRESSED);
        }
        if (frame == 11) {
            seen.lastTime = Tarvik::WindowCreator().time();
        }
        if (frame == 2) {
            picture = std::make_unique<TourPicture>();
        }
        if (frame >= 2 && frame <= 20) {
            picture->draw();
        }
        if (frame == 20) {
            Tarvik::Graphics::Manager::instance().captureScreen("tour.bmp");
        }
        if (!files.empty()) {
            bool finished = true;
            for (const Tarvik::FileIO::InFile& file : files) {
                finished = finished && file.isFinished();
            }
            if (finished) {
                for (const Tarvik::FileIO::InFile& file : files) {
                    seen.files.emplace_back(file.data(), static_cast<std::size_t>(file.size()));
                }
                files.clear();
            }
        }
        Tarvik::Input::Manager input = Tarvik::Input::Manager::instance();
        seen.keyOn = seen.keyOn || input.keyboard().isOn('A');
        seen.joystickOn = seen.joystickOn || (input.joystickNumber() > 0 && input.joystick(0).isOn(3));

        if (!waveVoice && wave && wave.isReady()) {
            seen.waveReady = !wave.isError();
            waveVoice = Tarvik::Sound::Player::create(wave);
            waveVoice.play(false);
            waveFrame = frame;
        }
        if (waveFrame != 0 && frame == waveFrame + 30) {
            // 250 Hz repeats whole periods in a ring of 0.2 s, so the looping
            // ring plays one steady tone.
            std::vector<unsigned char> ring = ToneSynth::synthesize(test_sound::sineTone(250, 200, 80));
            stream = Tarvik::Sound::Player::create(16, static_cast<int>(ring.size()), 44100, 1);
            seen.streamWritten = stream.write(0, ring.data(), static_cast<int>(ring.size()));
            stream.setVolume(-6);
            stream.play(true);
        }
        if (waveFrame != 0 && frame == waveFrame + 60) {
            stream.stop();
            stream.release();
            waveVoice.release();
            wave.release();
            picture.reset();
            framework.requestEnd();
        }
        if (frame > 600) {
            files.clear();
            picture.reset();
            framework.requestEnd();
        }
    };
    EXPECT_EQ(Tarvik::WindowCreator::run(), 0);
    files.clear();
    stream.release();
    waveVoice.release();
    wave.release();

    EXPECT_EQ(seen.title, utf8(u8"ソルマリカ ver1.00"));
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(seen.height, 240);
    EXPECT_GE(seen.lastTime - seen.firstTime, 10u * 16u) << "frames are paced to 16 ms";
    EXPECT_LT(gTourGame.frame, 600) << "the tour did not finish";

    EXPECT_THAT(seen.files, testing::ElementsAre("plain file", "first archive", "second archive", "third archive",
                                                 "the plain copy", repeatedText()));
    EXPECT_LT(fs::file_size("c.dat"), repeatedText().size()) << "the long text is stored packed";

    int width = 0, height = 0;
    std::vector<std::vector<std::uint32_t>> shot = readBmp(readFile("tour.bmp"), &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    // Texel (255, 128, 64) x (0.25 + 0.75 x 2 / 3) = (191, 96, 48).
    for (auto [x, y] : {std::pair{81, 61}, std::pair{160, 120}, std::pair{238, 178}}) {
        std::uint32_t pixel = shot[y][x];
        EXPECT_NEAR(channel(pixel, 16), 191, 3) << x << "," << y;
        EXPECT_NEAR(channel(pixel, 8), 96, 3) << x << "," << y;
        EXPECT_NEAR(channel(pixel, 0), 48, 3) << x << "," << y;
    }
    EXPECT_EQ(shot[59][160], 0u) << "above the square";
    EXPECT_EQ(shot[120][241], 0u) << "right of the square";
    // The rectangle: white at its top row, nearly green at its bottom.
    EXPECT_GE(channel(shot[30][25], 16), 240);
    EXPECT_GE(channel(shot[59][25], 8), 240);
    EXPECT_LE(channel(shot[59][25], 16), 24);
    EXPECT_EQ(shot[61][25], 0u);
    // The debug screen: "fps N" in 8x16 cells on the first row, its font drawn
    // texel for pixel, so its ink is pure white.
    int debugInk = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) {
            debugInk += shot[y][x] == 0xffffffu ? 1 : 0;
        }
    }
    EXPECT_GT(debugInk, 20);
    EXPECT_EQ(shot[20][20], 0u) << "below the debug screen's row";
    // The text: ink inside its line of five 16-pixel cells, none around it.
    int ink = 0, outside = 0;
    for (int y = 190; y < 230; ++y) {
        for (int x = 190; x < 300; ++x) {
            bool lit = channel(shot[y][x], 8) > 128;
            bool inLine = y >= 198 && y < 218 && x >= 198 && x < 202 + 5 * 16;
            (inLine ? ink : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 60);
    EXPECT_EQ(outside, 0);

    EXPECT_TRUE(seen.keyOn);
    EXPECT_TRUE(seen.joystickOn);

    ASSERT_TRUE(seen.waveReady);
    ASSERT_TRUE(seen.streamWritten);
    std::string raw = readFile(mMix);
    std::vector<std::int16_t> mix(raw.size() / 2);
    std::memcpy(mix.data(), raw.data(), mix.size() * 2);
    // The wave at full volume peaks at half of full scale; the stream's 80 %
    // at -6 dB (a gain of 0.501) nearly as high.
    EXPECT_NEAR(peakAt(mix, 1000), 32767 * 0.5, 400);
    EXPECT_NEAR(peakAt(mix, 250), 32767 * 0.8 * 0.501, 400);
}

// A file the game needs and cannot find ends the program: the file's log line
// and the assertion's box with its message stand on standard error. The box
// names the file and where it was looked for, a player's folder that may not
// be the game's, and its source file relative to the project, not as the
// machine that built it holds it.
TEST_F(EngineTour, AMissingFileEndsTheGameWithItsMessage)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            gTourGame.configure = configure;
            gTourGame.update = [](Framework) {
                static Tarvik::FileIO::InFile missing;
                if (gTourGame.frame == 1) {
                    missing = Tarvik::FileIO::InFile::create("missing.txt");
                }
                missing.isFinished();
            };
            Tarvik::WindowCreator::run();
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode),
        testing::AllOf(HasSubstr("FileIO : can't open file! ( missing.txt )\n"),
                       testing::ContainsRegex("\\[Critical Error!\\] engine/Modules/FileIO/src/Manager\\.cpp:[0-9]+ : "),
                       // The death test's own run has a folder of its own process.
                       testing::ContainsRegex("\"FileIO : can't open file! \\( missing\\.txt \\) looked for in the "
                                              "folder /[^ ]*/tarvik-tour-[0-9]+/run, a\\.dat, b\\.dat, c\\.dat\""),
                       testing::Not(HasSubstr("/engine/Modules/"))));
}

} // namespace
