#include "ManagerImpl.h"
#include "Tarvik/Base/DebugStream.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/Vertex.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "platform/window/Window.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/OpenGLDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

using Tarvik::Graphics::Manager;

namespace {

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

// A windowed 64 x 48 frame that presents at once.
platform::gpu::PresentParameters smallFrame()
{
    platform::gpu::PresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 48;
    parameters.vsync = false;
    return parameters;
}

// A 64 x 48 window with the OpenGL system on it; `system` is null when either
// cannot be made. Devices made on it go first.
struct SmallWindow {
    platform::Window window;
    std::unique_ptr<platform::gpu::System> system;
    SmallWindow()
    {
        if (window.create("test", 64, 48, false, ignoreMessages)) {
            system = platform::gpu::createOpenGLSystem(window);
        }
    }
    ~SmallWindow()
    {
        system.reset();
        window.destroy();
    }
};

// A triangle over most of a 64 x 48 frame, grey.
Tarvik::Graphics::VertexBuffer smallTriangle()
{
    using Tarvik::Graphics::Vertex;
    Tarvik::Graphics::VertexBuffer vertices = Tarvik::Graphics::VertexBuffer::create(3);
    Vertex* written = vertices.lock();
    for (int i = 0; i < 3; ++i) {
        written[i] = Vertex{i == 1 ? 60.f : 4.f, i == 2 ? 40.f : 4.f, 0.5f, 1.f, 0.f, 0.f, 1.f, 0xff808080u, 0.f, 0.f};
    }
    vertices.unlock(&written);
    return vertices;
}

} // namespace

// The OpenGL device on SDL's offscreen driver: frames run, and a window that
// enters full screen under the device loses it until the device follows.
TEST(OpenGLDevice, FramesRunAndAFullScreenSwitchIsALostDevice)
{
    platform::Window window;
    ASSERT_TRUE(window.create("test", 320, 240, false, ignoreMessages));
    gDebugStream.create();
    // The worker pool is not running here.
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    Manager::create(Tarvik::windowHandle(&window), 320, 240, false, false, true);
    Manager graphics = Manager::instance();
    for (int i = 0; i < 3; ++i) {
        graphics.beginDraw();
        graphics.endDraw();
    }
    EXPECT_TRUE(graphics.canRender());
    EXPECT_EQ(graphics.frameId(), 3);

    window.enterFullScreen();
    if (window.isFullScreen()) {
        graphics.beginDraw();
        graphics.endDraw();
        EXPECT_FALSE(graphics.canRender());
        graphics.enableFullScreen(true);
        graphics.restore();
        EXPECT_TRUE(graphics.canRender());
        graphics.beginDraw();
        graphics.endDraw();
        EXPECT_TRUE(graphics.canRender());
    }
    Manager::destroy();
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    window.destroy();
}

// Every program a draw can select is linked with the manager's creation,
// before its first frame: each lighting mode's pair, with a texture or none
// (the white stage), with the lights on or all off (the pixel shader's short
// form). No draw after it links one, whatever it draws with.
TEST(OpenGLDevice, NoDrawLinksAProgramThatTheCreationDidNotPrepare)
{
    using namespace Tarvik::Graphics;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, ignoreMessages));
    gDebugStream.create();
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    Manager::create(Tarvik::windowHandle(&window), 64, 48, false, false, true);
    const std::uint64_t linkedBefore = platform::gpu::programsLinkedByDraws();
    Manager graphics = Manager::instance();
    VertexBuffer vertices = smallTriangle();
    Texture texture = Texture::create(2, 2, false);
    unsigned* texels = nullptr;
    int pitch = 0;
    texture.lock(&texels, &pitch, 0, 0, 2, 2);
    for (int i = 0; i < 4; ++i) {
        texels[(i / 2) * (pitch / 4) + i % 2] = 0xff20c040u;
    }
    texture.unlock(&texels);

    struct Case {
        int mode;
        bool textured;
        bool lit;
    };
    std::vector<Case> cases;
    for (int mode : {LIGHTING_NONE, LIGHTING_PER_VERTEX, LIGHTING_PER_PIXEL}) {
        for (bool textured : {false, true}) {
            for (bool lit : {false, true}) {
                cases.push_back({mode, textured, lit});
            }
        }
    }
    graphics.beginDraw();
    graphics.setVertexBuffer(vertices);
    for (const Case& c : cases) {
        graphics.enablePixelShader(c.mode);
        graphics.setTexture(c.textured ? texture : Texture());
        graphics.setLightPosition(0, Tarvik::Math::Vector3(0.f, 0.f, -1.f));
        graphics.setLightColor(0, Tarvik::Math::Vector3(1.f, 1.f, 1.f));
        graphics.setLightIntensity(0, c.lit ? 1.f : 0.f);
        graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
        EXPECT_EQ(platform::gpu::programsLinkedByDraws(), linkedBefore)
            << "mode " << c.mode << (c.textured ? ", textured" : "") << (c.lit ? ", lit" : ", lights off");
    }
    graphics.endDraw();
    graphics.setVertexBuffer(VertexBuffer());
    graphics.setTexture(Texture());
    vertices.release();
    texture.release();
    Manager::destroy();
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    window.destroy();
}

// Every set of states a draw through the manager can meet is one the manager
// has the device prepare for the driver: each blend mode, the depth test and
// writes on and off, a texture repeated or clamped, with or without its mip
// levels or none, under each lighting mode, lit or not. Drawing is skipped:
// what the device sees of each draw is all that counts, and no frame here
// has the driver generate code.
TEST(OpenGLDevice, NoDrawMeetsStatesThatTheManagerDidNotPrepare)
{
    using namespace Tarvik::Graphics;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, ignoreMessages));
    gDebugStream.create();
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    platform::gpu::setDrawingSkipped(true);
    Manager::create(Tarvik::windowHandle(&window), 64, 48, false, false, true);
    Manager graphics = Manager::instance();
    graphics.prepareStates();
    VertexBuffer vertices = smallTriangle();
    Texture chained = Texture::create(4, 4, true);
    Texture single = Texture::create(4, 4, false);
    const Texture* textures[] = {nullptr, &chained, &single};

    const std::uint64_t unpreparedBefore = platform::gpu::statesUnpreparedByDraws();
    graphics.beginDraw();
    graphics.setVertexBuffer(vertices);
    for (int mode : {LIGHTING_NONE, LIGHTING_PER_VERTEX, LIGHTING_PER_PIXEL}) {
        graphics.enablePixelShader(mode);
        for (bool lit : {false, true}) {
            graphics.setLightIntensity(0, lit ? 1.f : 0.f);
            for (int blend = BLEND_OPAQUE; blend <= BLEND_PREMULTIPLIED_ALPHA; ++blend) {
                graphics.setBlendMode(blend);
                for (int depth = 0; depth < 4; ++depth) {
                    graphics.enableDepthTest((depth & 1) != 0);
                    graphics.enableDepthWrite((depth & 2) != 0);
                    for (int address : {TEXTURE_ADDRESS_WRAP, TEXTURE_ADDRESS_CLAMP}) {
                        graphics.setTextureAddress(address);
                        for (const Texture* texture : textures) {
                            graphics.setTexture(texture != nullptr ? *texture : Texture());
                            graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
                            ASSERT_EQ(platform::gpu::statesUnpreparedByDraws(), unpreparedBefore)
                                << "mode " << mode << (lit ? ", lit" : "") << ", blend " << blend << ", depth "
                                << depth << ", address " << address << ", texture " << (texture - textures[0]);
                        }
                    }
                }
            }
        }
    }
    graphics.endDraw();
    graphics.setVertexBuffer(VertexBuffer());
    graphics.setTexture(Texture());
    vertices.release();
    chained.release();
    single.release();
    Manager::destroy();
    platform::gpu::setDrawingSkipped(false);
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    window.destroy();
}

// The driver's draws prepared on contexts of their own are made once for
// the driver's cache: a device that prepares them ends with a file there
// that tells the next device with the same programs and states, which then
// sets no context to work.
TEST(OpenGLDevice, PreparedStatesAreMadeOnceForTheDriversCache)
{
    using namespace Tarvik::Graphics;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, ignoreMessages));
    const std::filesystem::path folder = window.driverCache();
    if (folder.empty()) {
        GTEST_SKIP() << "the driver keeps no cache here";
    }
    auto marks = [&folder] {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename().string().rfind("prepared-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    // An earlier run's mark would spare this one the work.
    for (const std::filesystem::path& mark : marks()) {
        std::filesystem::remove(mark);
    }
    gDebugStream.create();
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    // One set: opaque, the depth test and writes on, a texture repeated.
    platform::gpu::DrawStates states;
    const std::uint64_t startedBefore = platform::gpu::preparationsStarted();
    for (int start = 0; start < 2; ++start) {
        Manager::create(Tarvik::windowHandle(&window), 64, 48, false, false, true);
        Manager graphics = Manager::instance();
        ASSERT_EQ(gManagerImpl->mDevice->prepareStates(&states, 1), platform::gpu::OK);
        EXPECT_EQ(platform::gpu::preparationsStarted(), startedBefore + 1) << "start " << start;
        EXPECT_EQ(platform::gpu::preparationsUnderWay(), start == 0 ? 1u : 0u) << "start " << start;
        // The device looks at the preparation once a frame; a slow machine
        // takes long, but the draws are few.
        auto seconds = [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        const double deadline = seconds() + 120.0;
        // Under way until every draw is made and the programs that made
        // code of their own have new objects, a frame after the mark at
        // the latest here.
        while (start == 0 && (marks().empty() || platform::gpu::preparationsUnderWay() != 0) &&
               seconds() < deadline) {
            graphics.beginDraw();
            graphics.endDraw();
        }
        EXPECT_EQ(marks().size(), 1u) << "start " << start;
        EXPECT_EQ(platform::gpu::preparationsUnderWay(), 0u) << "start " << start;
        Manager::destroy();
    }
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    window.destroy();
}

// The back buffer holds rows top first and clears cover only the viewport, so
// a rectangle cleared at (10, 20) reads back there, multisampled or not.
TEST(OpenGLDevice, ClearsAViewportAndReadsItBackTopFirst)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::System>& system = small.system;
    for (bool multisample : {false, true}) {
        gpu::PresentParameters parameters = smallFrame();
        parameters.multisample = multisample;
        std::unique_ptr<gpu::Device> device;
        ASSERT_EQ(system->createDevice(true, parameters, &device), gpu::OK);
        ASSERT_EQ(device->beginScene(), gpu::OK);
        ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, 0xff102030u, 1.f, 0), gpu::OK);
        ASSERT_EQ(device->setViewport({10, 20, 5, 3, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff00ff00u, 1.f, 0), gpu::OK);
        EXPECT_EQ(device->setViewport({60, 0, 5, 3, 0.f, 1.f}), gpu::INVALID_CALL) << "outside the back buffer";
        std::vector<std::uint32_t> pixels;
        ASSERT_EQ(device->readBackBuffer(&pixels), gpu::OK);
        ASSERT_EQ(pixels.size(), 64u * 48u);
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 64 + x]; };
        EXPECT_EQ(at(10, 20), 0xff00ff00u) << multisample;
        EXPECT_EQ(at(14, 22), 0xff00ff00u) << multisample;
        EXPECT_EQ(at(9, 20), 0xff102030u) << multisample;
        EXPECT_EQ(at(10, 23), 0xff102030u) << multisample;
        EXPECT_EQ(at(0, 0), 0xff102030u) << multisample;
        ASSERT_EQ(device->endScene(), gpu::OK);
        EXPECT_EQ(device->present(), gpu::OK);
    }
}

// A depth clear keeps the stencil, also where it clears the two together (the
// stencil holding one value everywhere); a stencil cleared to another value in
// part stays as it is.
TEST(OpenGLDevice, ADepthClearKeepsTheStencil)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(small.system->createDevice(true, smallFrame(), &device), gpu::OK);
    auto stencilAt = [](int x, int y) {
        std::uint8_t value = 0xee;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
        return static_cast<int>(value);
    };
    auto depthAt = [](int x, int y) {
        float value = -1.f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
        return value;
    };
    const gpu::Viewport whole{0, 0, 64, 48, 0.f, 1.f}, part{10, 20, 5, 3, 0.f, 1.f};
    ASSERT_EQ(device->beginScene(), gpu::OK);
    ASSERT_EQ(device->setViewport(whole), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_STENCIL, 0, 1.f, 5), gpu::OK);
    ASSERT_EQ(device->setViewport(part), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_ZBUFFER, 0, 0.5f, 0), gpu::OK);
    EXPECT_EQ(stencilAt(11, 21), 5);
    EXPECT_EQ(stencilAt(0, 0), 5);
    EXPECT_FLOAT_EQ(depthAt(11, 21), 0.5f);
    ASSERT_EQ(device->clear(gpu::CLEAR_STENCIL, 0, 1.f, 7), gpu::OK);
    ASSERT_EQ(device->setViewport(whole), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, 0, 1.f, 0), gpu::OK);
    EXPECT_EQ(stencilAt(11, 21), 7);
    EXPECT_EQ(stencilAt(0, 0), 5);
    EXPECT_FLOAT_EQ(depthAt(11, 21), 1.f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(device->endScene(), gpu::OK);
}

// Shown texel for pixel, the window gets the back buffer upright (its row 0 at
// the top), and a multisampled pixel shows the mean of its samples, in the
// window as in a read-back. Half the samples of the left half are drawn white
// over black through a sample mask, which a clear cannot do.
TEST(OpenGLDevice, PresentsUprightWithTheSamplesResolved)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::System>& system = small.system;
    auto stage = [](GLenum type, const char* code) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &code, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint white = glCreateProgram();
    glAttachShader(white, stage(GL_VERTEX_SHADER, "#version 330 core\nvoid main() { gl_Position = vec4(float("
                                                  "(gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), "
                                                  "0.0, 1.0); }\n"));
    glAttachShader(white, stage(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 color;\n"
                                                    "void main() { color = vec4(1.0); }\n"));
    glLinkProgram(white);
    GLint linked = GL_FALSE;
    glGetProgramiv(white, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    for (bool multisample : {false, true}) {
        SCOPED_TRACE(multisample ? "multisampled" : "one sample");
        gpu::PresentParameters parameters = smallFrame();
        parameters.multisample = multisample;
        parameters.multisampleQuality = 1;
        std::unique_ptr<gpu::Device> device;
        ASSERT_EQ(system->createDevice(true, parameters, &device), gpu::OK);
        ASSERT_EQ(device->beginScene(), gpu::OK);
        ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, 0xff000000u, 1.f, 0), gpu::OK);
        ASSERT_EQ(device->setViewport({48, 0, 16, 12, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff00ff00u, 1.f, 0), gpu::OK);
        // Samples 0 and 1 of every pixel of columns 0 to 31.
        GLint program = 0, samples = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_SAMPLES, &samples);
        ASSERT_EQ(samples > 1, multisample);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glViewport(0, 0, 64, 48);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 32, 48);
        glEnable(GL_SAMPLE_MASK);
        glSampleMaski(0, 0x3u);
        glUseProgram(white);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUseProgram(static_cast<GLuint>(program));
        glDisable(GL_SAMPLE_MASK);
        glDisable(GL_SCISSOR_TEST);
        ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->endScene(), gpu::OK);

        // 4 samples: 2 of them white, 2 black.
        const std::uint32_t half = multisample ? 0x80u : 0xffu;
        auto near = [](std::uint32_t rgb, std::uint32_t level) {
            for (int shift = 0; shift < 24; shift += 8) {
                int channel = static_cast<int>((rgb >> shift) & 0xffu);
                if (std::abs(channel - static_cast<int>(level)) > 1) {
                    return false;
                }
            }
            return true;
        };
        std::vector<std::uint32_t> pixels;
        ASSERT_EQ(device->readBackBuffer(&pixels), gpu::OK);
        EXPECT_TRUE(near(pixels[10 * 64 + 10] & 0xffffffu, half)) << std::hex << pixels[10 * 64 + 10];
        EXPECT_EQ(pixels[10 * 64 + 40], 0xff000000u);
        EXPECT_EQ(pixels[2 * 64 + 60], 0xff00ff00u);

        ASSERT_EQ(device->present(), gpu::OK);
        auto shown = [](int x, int row) {
            std::uint8_t bgra[4] = {};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(x, 47 - row, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
            return static_cast<std::uint32_t>(bgra[0] | bgra[1] << 8 | bgra[2] << 16);
        };
        EXPECT_TRUE(near(shown(10, 10), half)) << std::hex << shown(10, 10);
        EXPECT_EQ(shown(40, 10), 0u);
        EXPECT_EQ(shown(60, 2), 0x00ff00u) << "the top-right corner";
        EXPECT_EQ(shown(60, 40), 0u) << "the bottom-right corner";
    }
    glDeleteProgram(white);
}

// Textures and buffers start all zero, in GL and in what a lock hands out, and
// a lock of part of a level leaves the rest of it as it was. Creation and
// unlocking leave the object bound for uploads (a texture on the unit after
// the draw stages), where GL reads it back.
TEST(OpenGLDevice, TexturesAndBuffersStartAtZero)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::System>& system = small.system;
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(system->createDevice(true, smallFrame(), &device), gpu::OK);
    constexpr unsigned kUploadUnit = 8;
    auto glLevel = [](int level, std::size_t count) {
        std::vector<std::uint32_t> texels(count, 0xdeadbeefu);
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        return texels;
    };

    std::unique_ptr<gpu::Texture> texture;
    ASSERT_EQ(device->createTexture(8, 4, 2, &texture), gpu::OK);
    EXPECT_EQ(glLevel(0, 32), std::vector<std::uint32_t>(32, 0u));
    EXPECT_EQ(glLevel(1, 8), std::vector<std::uint32_t>(8, 0u));
    gpu::Rect part{2, 1, 4, 3};
    gpu::LockedRect locked;
    ASSERT_EQ(texture->lockRect(0, &part, &locked), gpu::OK);
    auto* row = static_cast<std::uint32_t*>(locked.bits);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1], 0u);
    row[1] = 0xff112233u;
    ASSERT_EQ(texture->unlockRect(0), gpu::OK);
    std::vector<std::uint32_t> expected(32, 0u);
    expected[1 * 8 + 3] = 0xff112233u;
    EXPECT_EQ(glLevel(0, 32), expected);
    ASSERT_EQ(texture->lockRect(0, nullptr, &locked), gpu::OK);
    const auto* whole = static_cast<const std::uint32_t*>(locked.bits);
    EXPECT_EQ(std::vector<std::uint32_t>(whole, whole + 32), expected) << "the copy a lock hands out";
    ASSERT_EQ(texture->unlockRect(0), gpu::OK);

    std::unique_ptr<gpu::VertexBuffer> buffer;
    ASSERT_EQ(device->createVertexBuffer(48, &buffer), gpu::OK);
    std::vector<unsigned char> stored(48, 0xee);
    glGetBufferSubData(GL_COPY_WRITE_BUFFER, 0, 48, stored.data());
    EXPECT_EQ(stored, std::vector<unsigned char>(48, 0));
    void* bytes = nullptr;
    ASSERT_EQ(buffer->lock(&bytes), gpu::OK);
    const auto* first = static_cast<const unsigned char*>(bytes);
    EXPECT_EQ(std::vector<unsigned char>(first, first + 48), std::vector<unsigned char>(48, 0));
    ASSERT_EQ(buffer->unlock(), gpu::OK);
    buffer.reset();
    texture.reset();
    device.reset();
}

// A texture written after a draw of the frame sampled it gets another store,
// new or one let go frames before and filled again: either holds the whole of
// the texture, every earlier write included.
TEST(OpenGLDevice, AStoreReplacedInTheFrameHoldsTheWholeTexture)
{
    namespace gpu = platform::gpu;
    namespace opengl = platform::gpu::opengl;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(small.system->createDevice(true, smallFrame(), &device), gpu::OK);
    std::unique_ptr<gpu::Texture> texture;
    ASSERT_EQ(device->createTexture(8, 2, 1, &texture), gpu::OK);
    auto* glDevice = static_cast<opengl::OpenGLDevice*>(device.get());
    auto* glTexture = static_cast<opengl::GLTexture*>(texture.get());
    std::vector<std::uint32_t> expected(16, 0u);
    std::vector<GLuint> names = {glTexture->name()};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        glTexture->markDrawn(glDevice->frameNumber());
        gpu::Rect texel{round, round % 2, round + 1, round % 2 + 1};
        gpu::LockedRect locked;
        ASSERT_EQ(texture->lockRect(0, &texel, &locked), gpu::OK);
        *static_cast<std::uint32_t*>(locked.bits) = 0xff000001u + static_cast<std::uint32_t>(round);
        ASSERT_EQ(texture->unlockRect(0), gpu::OK);
        expected[static_cast<std::size_t>((round % 2) * 8 + round)] = 0xff000001u + static_cast<std::uint32_t>(round);
        EXPECT_NE(glTexture->name(), names.back()) << "another store";
        names.push_back(glTexture->name());
        std::vector<std::uint32_t> stored(16, 0xdeadbeefu);
        glActiveTexture(GL_TEXTURE0 + opengl::kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, glTexture->name());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, stored.data());
        EXPECT_EQ(stored, expected);
        ASSERT_EQ(device->beginScene(), gpu::OK);
        ASSERT_EQ(device->endScene(), gpu::OK);
        ASSERT_EQ(device->present(), gpu::OK);
    }
    std::sort(names.begin(), names.end());
    EXPECT_LT(std::unique(names.begin(), names.end()) - names.begin(), 9) << "stores are filled again";
    texture.reset();
}

// The back buffer stands for one without alpha: whatever alpha was drawn into
// it, the window gets alpha 1, or a compositing desktop would show the game
// translucent. The window's surface is asked for with alpha, as a compositing
// desktop may hand out; the offscreen driver's surface keeps what present
// composed readable after it.
TEST(OpenGLDevice, PresentsWithAlphaOne)
{
    namespace gpu = platform::gpu;
    // Attributes hold only while video runs, and a window's surface takes
    // them when the window is made.
    struct Video {
        Video() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    platform::Window window;
    bool created = window.create("test", 64, 48, false, ignoreMessages);
    std::unique_ptr<gpu::System> system = created ? gpu::createOpenGLSystem(window) : nullptr;
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    ASSERT_TRUE(system);
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    if (alphaBits == 0) {
        GTEST_SKIP() << "the window's surface keeps no alpha";
    }
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(system->createDevice(true, smallFrame(), &device), gpu::OK);
    ASSERT_EQ(device->beginScene(), gpu::OK);
    ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0x20336699u, 1.f, 0), gpu::OK);
    ASSERT_EQ(device->endScene(), gpu::OK);
    ASSERT_EQ(device->present(), gpu::OK);
    std::uint8_t pixel[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(10, 10, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[3], 255) << "alpha";
    EXPECT_EQ(pixel[2], 0x33) << "red stays";
    EXPECT_EQ(pixel[0], 0x99) << "blue stays";
}

// A back buffer of another shape than the window's is shown letterboxed: the
// bars are black whatever the window held before, the picture fills the rest.
TEST(OpenGLDevice, LetterboxBarsAreBlack)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::System>& system = small.system;
    struct Case {
        int width, height;  // of the back buffer
        int barX, barY;     // a point of a bar, GL rows from the bottom
        int otherX, otherY; // of the bar on the other side
    };
    const Case cases[] = {
        {32, 12, 30, 5, 30, 42},  // below and above a picture 64 x 24
        {16, 48, 10, 20, 50, 20}, // left and right of one 16 x 48
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        gpu::PresentParameters parameters = smallFrame();
        parameters.backBufferWidth = c.width;
        parameters.backBufferHeight = c.height;
        std::unique_ptr<gpu::Device> device;
        ASSERT_EQ(system->createDevice(true, parameters, &device), gpu::OK);
        for (int frame = 0; frame < 2; ++frame) {
            // What the window held: red.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(1.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            ASSERT_EQ(device->beginScene(), gpu::OK);
            ASSERT_EQ(device->setViewport({0, 0, c.width, c.height, 0.f, 1.f}), gpu::OK);
            ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff0000ffu, 1.f, 0), gpu::OK);
            ASSERT_EQ(device->endScene(), gpu::OK);
            ASSERT_EQ(device->present(), gpu::OK);
            auto pixel = [](int x, int y) {
                std::uint8_t bgra[4] = {};
                glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                glReadPixels(x, y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
                return static_cast<std::uint32_t>(bgra[0] | bgra[1] << 8 | bgra[2] << 16);
            };
            EXPECT_EQ(pixel(c.barX, c.barY), 0u) << "a bar";
            EXPECT_EQ(pixel(c.otherX, c.otherY), 0u) << "the other bar";
            EXPECT_EQ(pixel(32, 24), 0x0000ffu) << "the picture";
        }
    }
}

// Without a window manager a window never takes the size a switch to full
// screen asks for, while SDL reports that size; the offscreen driver's surface
// keeps its size the same way. Present follows the size the surface really
// has, so the whole picture shows: the back buffer's top-right corner lands in
// the surface's top-right corner, not outside it.
TEST(OpenGLDevice, PresentsIntoTheSizeTheSurfaceReallyHas)
{
    namespace gpu = platform::gpu;
    SmallWindow small;
    ASSERT_TRUE(small.system);
    std::unique_ptr<gpu::System>& system = small.system;
    platform::Window& window = small.window;
    gpu::PresentParameters parameters = smallFrame();
    std::unique_ptr<gpu::Device> device;
    ASSERT_EQ(system->createDevice(true, parameters, &device), gpu::OK);
    ASSERT_TRUE(window.enterFullScreen());
    int reportedWidth = 0, reportedHeight = 0;
    SDL_GL_GetDrawableSize(window.sdlWindow(), &reportedWidth, &reportedHeight);
    if (reportedWidth == 64 && reportedHeight == 48) {
        GTEST_SKIP() << "the window system gave the window the size it reports";
    }
    int width = 0, height = 0;
    window.clientSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    window.windowSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);

    parameters.windowed = false;
    ASSERT_EQ(device->reset(parameters), gpu::OK);
    ASSERT_EQ(device->beginScene(), gpu::OK);
    ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff0000ffu, 1.f, 0), gpu::OK);
    ASSERT_EQ(device->setViewport({48, 0, 16, 12, 0.f, 1.f}), gpu::OK);
    ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff00ff00u, 1.f, 0), gpu::OK);
    ASSERT_EQ(device->endScene(), gpu::OK);
    ASSERT_EQ(device->present(), gpu::OK);
    // GL rows count from the bottom: the surface's top row is row 47.
    std::uint8_t topRight[4] = {}, bottomLeft[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(60, 45, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, topRight);
    glReadPixels(2, 2, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bottomLeft);
    EXPECT_EQ(topRight[1], 0xff) << "the top-right corner is green";
    EXPECT_EQ(topRight[0], 0x00);
    EXPECT_EQ(bottomLeft[0], 0xff) << "the bottom-left corner is blue";
    device.reset();
}
