#include "GLDrawing.h"

#include <epoxy/gl.h>

#include <map>
#include <vector>

namespace drawing {
namespace {

class Textures : public GLDrawingTest {
protected:
    std::unique_ptr<gpu::Texture> makeTexture(int width, int height, unsigned levels)
    {
        std::unique_ptr<gpu::Texture> texture;
        EXPECT_EQ(mDevice->createTexture(width, height, levels, &texture), gpu::OK);
        return texture;
    }

    // Fills a rectangle of a level with one colour, or texel by texel.
    template <typename Color>
    void fill(gpu::Texture& texture, unsigned level, const gpu::Rect* rect, Color color)
    {
        gpu::LockedRect locked;
        ASSERT_EQ(texture.lockRect(level, rect, &locked), gpu::OK);
        int levelWidth = std::max(1, texture.width() >> level), levelHeight = std::max(1, texture.height() >> level);
        gpu::Rect r = rect != nullptr ? *rect : gpu::Rect{0, 0, levelWidth, levelHeight};
        for (int y = 0; y < r.bottom - r.top; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.bits) + y * locked.pitch);
            for (int x = 0; x < r.right - r.left; ++x) {
                row[x] = color(r.left + x, r.top + y);
            }
        }
        ASSERT_EQ(texture.unlockRect(level), gpu::OK);
    }

    // Ends the scene, resets the device for the same frame and begins a new
    // scene: every binding and state is back at its default.
    void resetDevice()
    {
        ASSERT_EQ(mDevice->endScene(), gpu::OK);
        gpu::PresentParameters parameters;
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        parameters.vsync = false;
        ASSERT_EQ(mDevice->reset(parameters), gpu::OK);
        ASSERT_EQ(mDevice->beginScene(), gpu::OK);
    }
};

std::uint32_t texel(int x, int y)
{
    return 0xff000000u | static_cast<std::uint32_t>(x * 60 + 20) << 16 | static_cast<std::uint32_t>(y * 60 + 20) << 8 |
           0x10u;
}

// Row 0 is the top and v = 0; a locked rectangle uploads only itself; the
// stage multiplies the texture by the colour; no texture samples white; and
// textures survive a reset that forgets every binding and state.
TEST_F(Textures, TexelsLandTopRowFirstAndSurviveAReset)
{
    std::unique_ptr<gpu::Texture> texture = makeTexture(4, 4, 1);
    fill(*texture, 0, nullptr, texel);
    const gpu::Rect two{1, 2, 3, 3};
    fill(*texture, 0, &two, [](int, int) { return 0xffff00ffu; });
    auto expected = [](int x, int y) { return y == 2 && (x == 1 || x == 2) ? 0xffff00ffu : texel(x, y); };

    ASSERT_EQ(mDevice->setTexture(0, texture.get()), gpu::OK);
    drawRectangle(8, 8, 12, 12, 0.5f, 0xffffffffu);
    drawRectangle(20, 8, 24, 12, 0.5f, 0x80808080u);
    ASSERT_EQ(mDevice->setTexture(0, nullptr), gpu::OK);
    drawRectangle(30, 8, 34, 12, 0.5f, 0xc0336699u);
    {
        // A texture destroyed while bound leaves the stage white.
        std::unique_ptr<gpu::Texture> black = makeTexture(1, 1, 1);
        ASSERT_EQ(mDevice->setTexture(0, black.get()), gpu::OK);
    }
    drawRectangle(40, 8, 44, 12, 0.5f, 0xff204060u);

    std::vector<std::uint32_t> pixels = readBack();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(pixels, 8 + x, 8 + y), expected(x, y)) << "texel " << x << ", " << y;
            std::uint32_t modulated = at(pixels, 20 + x, 8 + y);
            EXPECT_NEAR(red(modulated), red(expected(x, y)) * 128 / 255.0, 1.0);
            EXPECT_NEAR(blue(modulated), blue(expected(x, y)) * 128 / 255.0, 1.0);
            EXPECT_NEAR(alpha(modulated), 128, 1.0);
        }
    }
    EXPECT_EQ(at(pixels, 31, 9), 0xc0336699u);
    EXPECT_EQ(at(pixels, 41, 9), 0xff204060u);

    // A reset keeps the texture and drops the bindings and states: an alpha
    // test that would remove everything is off again.
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHATESTENABLE, 1), gpu::OK);
    ASSERT_EQ(mDevice->setRenderState(gpu::RS_ALPHAFUNC, gpu::CMP_NEVER), gpu::OK);
    resetDevice();
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 0, 2), gpu::INVALID_CALL) << "nothing is bound";
    applyEngineStates();
    clear(0xff000000u);
    ASSERT_EQ(mDevice->setTexture(0, texture.get()), gpu::OK);
    drawRectangle(8, 8, 12, 12, 0.5f, 0xffffffffu);
    pixels = readBack();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(pixels, 8 + x, 8 + y), expected(x, y)) << "after the reset, texel " << x << ", " << y;
        }
    }
}

// Minified four times, a texture shows level 2 when mipmapped, the last level
// it has when its chain is short, and level 0 with the mip filter NONE;
// magnification filters point or linear.
// A stage holding one white texel is drawn without sampling; one texel of
// any other colour, or one that stops being white, is sampled.
TEST_F(Textures, OneTexelTexturesGiveTheirTexel)
{
    std::unique_ptr<gpu::Texture> texel = makeTexture(1, 1, 1);
    ASSERT_EQ(mDevice->setTexture(0, texel.get()), gpu::OK);
    const std::uint32_t colours[] = {0xff336699u, 0xffffffffu, 0xffc02010u};
    for (int i = 0; i < 3; ++i) {
        fill(*texel, 0, nullptr, [&](int, int) { return colours[i]; });
        drawRectangle(8 + 10 * i, 8, 12 + 10 * i, 12, 0.5f, 0xffffffffu);
    }
    std::vector<std::uint32_t> pixels = readBack();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(pixels, 9 + 10 * i, 9), colours[i]) << "draw " << i;
    }
}

TEST_F(Textures, FiltersChooseLevelsAndBlend)
{
    const std::uint32_t levelColors[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu};
    struct Case {
        unsigned levels;
        gpu::FilterValue mip;
        std::uint32_t expected;
    };
    for (Case c : {Case{3, gpu::TEXF_NONE, levelColors[0]}, Case{3, gpu::TEXF_POINT, levelColors[2]},
                   Case{2, gpu::TEXF_POINT, levelColors[1]}}) {
        std::unique_ptr<gpu::Texture> texture = makeTexture(4, 4, c.levels);
        ASSERT_EQ(texture->levelCount(), c.levels);
        for (unsigned level = 0; level < c.levels; ++level) {
            fill(*texture, level, nullptr, [&](int, int) { return levelColors[level]; });
        }
        ASSERT_EQ(mDevice->setTexture(0, texture.get()), gpu::OK);
        ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_MIPFILTER, c.mip), gpu::OK);
        drawRectangle(30, 30, 31, 31, 0.5f, 0xffffffffu);
        EXPECT_EQ(at(readBack(), 30, 30), c.expected) << c.levels << " levels, mip filter " << c.mip;
    }

    std::unique_ptr<gpu::Texture> ramp = makeTexture(2, 1, 1);
    fill(*ramp, 0, nullptr, [](int x, int) { return x == 0 ? 0xff000000u : 0xffffffffu; });
    ASSERT_EQ(mDevice->setTexture(0, ramp.get()), gpu::OK);
    for (gpu::FilterValue magnification : {gpu::TEXF_POINT, gpu::TEXF_LINEAR}) {
        ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_MAGFILTER, magnification), gpu::OK);
        drawRectangle(0, 40, 16, 41, 0.5f, 0xffffffffu);
        // Pixel 7 samples a quarter texel left of the two texels' border, pixel 8
        // a quarter texel right of it.
        std::vector<std::uint32_t> pixels = readBack();
        bool linear = magnification == gpu::TEXF_LINEAR;
        EXPECT_NEAR(red(at(pixels, 7, 40)), linear ? 112 : 0, 3) << magnification;
        EXPECT_NEAR(red(at(pixels, 8, 40)), linear ? 143 : 255, 3) << magnification;
    }

    std::unique_ptr<gpu::Texture> refused;
    EXPECT_EQ(mDevice->createTexture(4, 4, 4, &refused), gpu::INVALID_CALL) << "a 4 x 4 chain has three levels";
    EXPECT_EQ(mDevice->createTexture(0, 4, 1, &refused), gpu::INVALID_CALL);
    EXPECT_EQ(mDevice->setSamplerState(0, gpu::SAMP_MINFILTER, 9), gpu::INVALID_CALL);
}

// A picture magnified with linear filtering samples half a texel beyond its
// top edge in its top row: a repeating texture blends in its bottom row
// there, a clamped one its top row alone. A reset repeats again.
TEST_F(Textures, ClampedAddressingKeepsTheOppositeEdgeOut)
{
    std::unique_ptr<gpu::Texture> texture = makeTexture(1, 2, 1);
    fill(*texture, 0, nullptr, [](int, int y) { return y == 0 ? 0xffffffffu : 0xffff0000u; });
    struct Case {
        unsigned address;
        double green;
    } cases[] = {{gpu::TADDRESS_WRAP, 143}, {gpu::TADDRESS_CLAMP, 255}};
    for (const Case& c : cases) {
        ASSERT_EQ(mDevice->setTexture(0, texture.get()), gpu::OK);
        ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_MAGFILTER, gpu::TEXF_LINEAR), gpu::OK);
        ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_ADDRESSU, c.address), gpu::OK);
        ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_ADDRESSV, c.address), gpu::OK);
        drawRectangle(0, 30, 1, 46, 0.5f, 0xffffffffu);
        std::vector<std::uint32_t> pixels = readBack();
        EXPECT_NEAR(green(at(pixels, 0, 30)), c.green, 3) << "address " << c.address;
        EXPECT_EQ(red(at(pixels, 0, 45)), 255) << "address " << c.address;
        EXPECT_LT(green(at(pixels, 0, 45)), 120) << "address " << c.address;
    }
    EXPECT_EQ(mDevice->setSamplerState(0, gpu::SAMP_ADDRESSU, 2), gpu::INVALID_CALL) << "mirroring is not offered";

    resetDevice();
    applyEngineStates();
    clear(0xff000000u);
    ASSERT_EQ(mDevice->setTexture(0, texture.get()), gpu::OK);
    ASSERT_EQ(mDevice->setSamplerState(0, gpu::SAMP_MAGFILTER, gpu::TEXF_LINEAR), gpu::OK);
    drawRectangle(0, 30, 1, 46, 0.5f, 0xffffffffu);
    EXPECT_NEAR(green(at(readBack(), 0, 30)), 143, 3) << "after the reset";
}

// While it lives, the driver hands the name of a deleted texture to the next
// texture made, as drivers may (this one never does): the device sees names
// of this stand-in's, each for a name of the driver's own.
class RecycledTextureNames {
public:
    RecycledTextureNames()
    {
        sRecycled = 0;
        sGenerate = epoxy_glGenTextures;
        sDelete = epoxy_glDeleteTextures;
        sBind = epoxy_glBindTexture;
        sClear = epoxy_glClearTexImage;
        epoxy_glGenTextures = generate;
        epoxy_glDeleteTextures = remove;
        epoxy_glBindTexture = bind;
        epoxy_glClearTexImage = clear;
    }
    ~RecycledTextureNames()
    {
        epoxy_glGenTextures = sGenerate;
        epoxy_glDeleteTextures = sDelete;
        epoxy_glBindTexture = sBind;
        epoxy_glClearTexImage = sClear;
        sDriverName.clear();
        sFree.clear();
    }
    static inline int sRecycled = 0;

private:
    static GLuint driverName(GLuint name)
    {
        auto found = sDriverName.find(name);
        return found != sDriverName.end() ? found->second : name;
    }
    static void GLAPIENTRY generate(GLsizei count, GLuint* names)
    {
        sGenerate(count, names);
        for (GLsizei i = 0; i < count && !sFree.empty(); ++i) {
            sDriverName[sFree.back()] = names[i];
            names[i] = sFree.back();
            sFree.pop_back();
            ++sRecycled;
        }
    }
    static void GLAPIENTRY remove(GLsizei count, const GLuint* names)
    {
        for (GLsizei i = 0; i < count; ++i) {
            GLuint name = driverName(names[i]);
            sDelete(1, &name);
            sDriverName.erase(names[i]);
            if (names[i] != 0) {
                sFree.push_back(names[i]);
            }
        }
    }
    static void GLAPIENTRY bind(GLenum target, GLuint name) { sBind(target, driverName(name)); }
    static void GLAPIENTRY clear(GLuint texture, GLint level, GLenum format, GLenum type, const void* data)
    {
        sClear(driverName(texture), level, format, type, data);
    }

    static inline decltype(epoxy_glGenTextures) sGenerate = nullptr;
    static inline decltype(epoxy_glDeleteTextures) sDelete = nullptr;
    static inline decltype(epoxy_glBindTexture) sBind = nullptr;
    static inline decltype(epoxy_glClearTexImage) sClear = nullptr;
    static inline std::map<GLuint, GLuint> sDriverName;
    static inline std::vector<GLuint> sFree;
};

// A texture deleted while a stage holds it leaves nothing of its name at the
// stage: the next texture made may get that name, and the stage then samples
// it, not what the driver left bound in the deleted one's place (nothing,
// which samples black), as a new glyph page made for a deleted one would.
TEST_F(Textures, ATextureUnderADeletedOnesNameIsSampled)
{
    RecycledTextureNames recycled;
    auto first = makeTexture(2, 2, 1);
    fill(*first, 0, nullptr, [](int, int) { return 0xff336699u; });
    ASSERT_EQ(mDevice->setTexture(0, first.get()), gpu::OK);
    drawRectangle(8, 8, 12, 12, 0.5f, 0xffffffffu);
    first.reset();
    auto second = makeTexture(2, 2, 1);
    EXPECT_EQ(RecycledTextureNames::sRecycled, 1) << "the deleted texture's name";
    fill(*second, 0, nullptr, [](int, int) { return 0xffc02010u; });
    ASSERT_EQ(mDevice->setTexture(0, second.get()), gpu::OK);
    drawRectangle(20, 8, 24, 12, 0.5f, 0xffffffffu);
    const std::vector<std::uint32_t> pixels = readBack();
    EXPECT_EQ(at(pixels, 9, 9), 0xff336699u);
    EXPECT_EQ(at(pixels, 21, 9), 0xffc02010u);
    ASSERT_EQ(mDevice->setTexture(0, nullptr), gpu::OK);
    second.reset();
}

} // namespace
} // namespace drawing
