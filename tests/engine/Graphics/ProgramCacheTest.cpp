#include "platform/gpu/OpenGLDevice.h"
#include "platform/gpu/ProgramCache.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using platform::gpu::opengl::ProgramCache;
namespace fs = std::filesystem;

namespace {

// A folder of the test's own, gone afterwards.
struct CacheFolder {
    fs::path path = fs::temp_directory_path() / ("program-cache-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CacheFolder() { fs::remove_all(path); }
    ~CacheFolder() { fs::remove_all(path); }
};

ProgramCache::Binary binaryOf(std::vector<std::uint8_t> bytes)
{
    ProgramCache::Binary binary;
    binary.format = 7;
    binary.bytes = std::move(bytes);
    return binary;
}

std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void skipMessages(platform::Window&, const platform::Message&)
{
}

} // namespace

// What one run keeps, the next of the same driver finds; another driver's
// cache is another file; nothing changed writes nothing, and a save leaves
// only the file itself in the folder (its temporary file took its place).
TEST(ProgramCache, KeepsProgramsBetweenRunsOfOneDriver)
{
    CacheFolder folder;
    const std::uint64_t program = ProgramCache::combine(ProgramCache::key("vertex"), ProgramCache::key("pixel"));
    const std::uint64_t shader = ProgramCache::key("pixel");
    EXPECT_NE(program, ProgramCache::combine(ProgramCache::key("pixel"), ProgramCache::key("vertex")));
    {
        ProgramCache cache("driver A\n", folder.path.string());
        EXPECT_EQ(cache.find(program), nullptr);
        EXPECT_FALSE(cache.compiles(shader));
        cache.save();
        EXPECT_FALSE(fs::exists(folder.path)) << "nothing to keep";
        cache.store(program, binaryOf({1, 2, 3}));
        cache.markCompiles(shader);
        cache.save();
    }
    ASSERT_TRUE(fs::is_directory(folder.path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);

    ProgramCache again("driver A\n", folder.path.string());
    ASSERT_NE(again.find(program), nullptr);
    EXPECT_EQ(again.find(program)->format, 7u);
    EXPECT_EQ(again.find(program)->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(again.compiles(shader));
    EXPECT_EQ(again.find(shader), nullptr) << "a shader known to compile has no binary";
    const auto written = fs::last_write_time(again.path());
    again.save();
    EXPECT_EQ(fs::last_write_time(again.path()), written) << "nothing changed";

    ProgramCache other("driver B\n", folder.path.string());
    EXPECT_NE(other.path(), again.path());
    EXPECT_EQ(other.find(program), nullptr);
    // A file of driver A under B's name is refused as well.
    fs::copy_file(again.path(), other.path());
    EXPECT_EQ(ProgramCache("driver B\n", folder.path.string()).find(program), nullptr);
}

// A damaged file counts as empty, whatever the damage, and is replaced whole
// at the next save.
TEST(ProgramCache, ADamagedFileCountsAsEmpty)
{
    CacheFolder folder;
    const std::uint64_t program = ProgramCache::key("program");
    std::string path;
    {
        ProgramCache cache("driver\n", folder.path.string());
        cache.store(program, binaryOf(std::vector<std::uint8_t>(64, 0xab)));
        cache.save();
        path = cache.path();
    }
    const std::vector<char> good = fileBytes(path);
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Damage> damages = {
        {"empty", {}},
        {"cut short", std::vector<char>(good.begin(), good.end() - 1)},
        {"cut in the binary", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size()) / 2)},
        {"one byte more", good},
        {"a byte changed", good},
        {"another magic", good},
    };
    damages[3].bytes.push_back(0);
    damages[4].bytes[good.size() / 2] ^= 0x10;
    damages[5].bytes[0] = 'X';
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(damage.bytes.data(), static_cast<std::streamsize>(damage.bytes.size()));
        }
        ProgramCache cache("driver\n", folder.path.string());
        EXPECT_EQ(cache.find(program), nullptr);
        cache.store(program, binaryOf({9}));
        cache.save();
        ProgramCache again("driver\n", folder.path.string());
        ASSERT_NE(again.find(program), nullptr);
        EXPECT_EQ(again.find(program)->bytes, (std::vector<std::uint8_t>{9}));
    }
}

// A program is linked from its binary without compiling anything once the
// cache has it, and compiled again when the driver refuses the binary.
TEST(ProgramCache, LinksFromTheBinaryAndCompilesWhenTheDriverRefusesIt)
{
    namespace opengl = platform::gpu::opengl;
    CacheFolder folder;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, skipMessages));
    std::unique_ptr<platform::gpu::System> system = platform::gpu::createOpenGLSystem(window);
    ASSERT_TRUE(system);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) {
        GTEST_SKIP() << "the driver keeps no program binaries";
    }
    const std::string vertexText = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    const std::string pixelText = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";
    int compiled = 0;
    auto stage = [&compiled](const std::string& text, GLenum type) {
        return opengl::StageSource{ProgramCache::key(text),
                                   [&compiled, &text, type] {
                                       ++compiled;
                                       GLuint shader = glCreateShader(type);
                                       const char* source = text.c_str();
                                       glShaderSource(shader, 1, &source, nullptr);
                                       glCompileShader(shader);
                                       return shader;
                                   },
                                   true};
    };
    const opengl::StageSource vertex = stage(vertexText, GL_VERTEX_SHADER);
    const opengl::StageSource pixel = stage(pixelText, GL_FRAGMENT_SHADER);
    const std::uint64_t key = ProgramCache::combine(vertex.key, pixel.key);
    auto linkStatus = [](GLuint program) {
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        return status;
    };

    ProgramCache cache("test driver\n", folder.path.string());
    GLuint program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    ASSERT_NE(program, 0u);
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 2);
    ASSERT_NE(cache.find(key), nullptr) << "the binary is kept";
    const std::vector<std::uint8_t> kept = cache.find(key)->bytes;
    glDeleteProgram(program);

    program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 2) << "nothing compiled";
    glDeleteProgram(program);

    cache.store(key, binaryOf(std::vector<std::uint8_t>(kept.size(), 0x5a)));
    program = opengl::linkStages(&cache, vertex, pixel, "test: does not link");
    EXPECT_EQ(linkStatus(program), GL_TRUE);
    EXPECT_EQ(compiled, 4) << "a refused binary is compiled again";
    ASSERT_NE(cache.find(key), nullptr);
    EXPECT_NE(cache.find(key)->bytes, std::vector<std::uint8_t>(kept.size(), 0x5a)) << "and replaced";
    glDeleteProgram(program);
    system.reset();
    window.destroy();
}
