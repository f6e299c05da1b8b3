/*
 * Checks the exact text and order of the device calls that the graphics object's state setters,
 * device creation and device reset produce. Each test brings the manager to a known state, empties
 * the recorder with takeCalls(), acts, and compares what was recorded since. The setters go
 * through a cache and send only values that differ from it, so an expected list depends on every
 * state set earlier in the same test. Creation and reset send the whole cache, whether or not a
 * value has changed.
 */
#include "RecordingManager.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;
using testing::ElementsAreArray;
namespace gpu = platform::gpu;
using namespace Tarvik::Graphics;

namespace {

using RenderStates = RecordingManager;

// The states every creation and reset sends, after the declaration and the
// unlit shaders, for a device with anisotropic filtering.
const std::vector<std::string> kCachedStates = {
    "SetRenderState ALPHAREF 128",
    "SetRenderState ALPHAFUNC 7",
    "SetTextureStageState 0 ALPHAOP 4",
    "SetTextureStageState 0 ALPHAARG2 0",
    "SetRenderState SRCBLEND 5",
    "SetSamplerState 0 MAXANISOTROPY 16",
    "SetRenderState CULLMODE 2",
    "SetRenderState ZENABLE 1",
    "SetRenderState ZWRITEENABLE 1",
    "SetRenderState ALPHABLENDENABLE 0",
    "SetRenderState DESTBLEND 1",
    "SetRenderState ALPHATESTENABLE 0",
};

// Takes the first list by value, so appending changes only the copy and a shared list such as
// kCachedStates can be passed safely.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(RenderStates, CreationSendsTheDefaultsThenTheBestFilters)
{
    // Calls Manager::create directly because the creation calls themselves are under test; after
    // the fixture's create() the record is already empty, as RepeatedStatesSendNothing relies on.
    Manager::create(nullptr, 800, 600, false, true, false);
    std::vector<std::string> calls = takeCalls();
    // Calls recorded before the vertex declaration are skipped. From there the comparison runs to
    // the end of the record, so an extra trailing call fails the test too.
    auto first = std::find(calls.begin(), calls.end(), "SetVertexDeclaration #1");
    ASSERT_NE(first, calls.end());
    std::vector<std::string> defaults(first, calls.end());
    // The cache starts at point filtering; the best filters follow it.
    EXPECT_THAT(defaults, ElementsAreArray(concat(concat({"SetVertexDeclaration #1", "SetVertexShader #2",
                                                          "SetPixelShader null"},
                                                         kCachedStates),
                                                  {"SetSamplerState 0 MINFILTER 1", "SetSamplerState 0 MAGFILTER 1",
                                                   "SetSamplerState 0 MIPFILTER 0", "SetSamplerState 0 ADDRESSU 1",
                                                   "SetSamplerState 0 ADDRESSV 1", "SetSamplerState 0 MINFILTER 3",
                                                   "SetSamplerState 0 MAGFILTER 3", "SetSamplerState 0 MIPFILTER 2"})));
}

// Each filter is picked from its own capability mask. Anisotropic gives 3, linear 2 and point 1;
// with an empty mask, minification and magnification still get 1, while the mip filter gets 0.
TEST_F(RenderStates, BestFiltersFollowTheCapabilities)
{
    struct Case {
        unsigned minCaps, magCaps, mipCaps;
        // Expected device values, kept as text because they are appended to the recorded call's
        // name.
        const char* min;
        const char* mag;
        const char* mip;
    } cases[] = {
        {gpu::FILTER_CAP_POINT | gpu::FILTER_CAP_LINEAR, gpu::FILTER_CAP_ANISOTROPIC, gpu::FILTER_CAP_POINT, "2", "3",
         "1"},
        {gpu::FILTER_CAP_POINT, gpu::FILTER_CAP_LINEAR, 0, "1", "2", "0"},
        {0, 0, gpu::FILTER_CAP_LINEAR, "1", "1", "2"},
    };
    for (const Case& c : cases) {
        // The capabilities must be in place before create(), so that the manager is created
        // against this case's device.
        sRecorder->capabilities.minFilterCaps = c.minCaps;
        sRecorder->capabilities.magFilterCaps = c.magCaps;
        sRecorder->capabilities.mipFilterCaps = c.mipCaps;
        create();
        // Creation leaves the best filters in the cache, so asking for them again would send
        // nothing. Going to point first gives a known start of 1, 1, 0, and the calls for that are
        // thrown away.
        graphics.setTextureFilter(TEXTURE_FILTER_POINT);
        takeCalls();
        graphics.setTextureFilter(TEXTURE_FILTER_BEST);
        std::vector<std::string> expected;
        for (auto [state, value] : {std::pair{"MINFILTER", c.min}, {"MAGFILTER", c.mag}, {"MIPFILTER", c.mip}}) {
            // Only what differs from point filtering is sent.
            std::string pointValue = std::string(state) == "MIPFILTER" ? "0" : "1";
            // In the second case the best filters are 1, 2, 0 against point's 1, 1, 0, so only
            // "MAGFILTER 2" is expected.
            if (pointValue != value) {
                expected.push_back(std::string("SetSamplerState 0 ") + state + " " + value);
            }
        }
        EXPECT_EQ(takeCalls(), expected) << c.min << c.mag << c.mip;
        // Ends this round's manager so that the next case can create one with other capabilities.
        Manager::destroy();
    }
}

TEST_F(RenderStates, RepeatedStatesSendNothing)
{
    create();
    // Each setter with the value the cache already holds, then a new value
    // twice: only the first new value reaches the device.
    graphics.enableDepthTest(true);
    // These values are the ones creation leaves behind: depth test and writes on, clockwise
    // culling, best filters and wrapped addressing.
    graphics.enableDepthWrite(true);
    graphics.setCullMode(CULL_CLOCKWISE);
    graphics.setTextureFilter(TEXTURE_FILTER_BEST);
    graphics.setTextureAddress(TEXTURE_ADDRESS_WRAP);
    EXPECT_TRUE(takeCalls().empty());
    for (int i = 0; i < 2; ++i) {
        graphics.enableDepthTest(false);
        graphics.enableDepthWrite(false);
        graphics.setCullMode(CULL_NONE);
        graphics.setBlendMode(BLEND_ADDITIVE);
        graphics.setTextureFilter(TEXTURE_FILTER_POINT);
        graphics.setTextureAddress(TEXTURE_ADDRESS_CLAMP);
    }
    // Ten calls for two passes, all from the first. Additive blending adds no SRCBLEND or
    // ALPHATESTENABLE call, since the cache already holds 5 and 0 from creation.
    EXPECT_THAT(takeCalls(), ElementsAre("SetRenderState ZENABLE 0", "SetRenderState ZWRITEENABLE 0",
                                         "SetRenderState CULLMODE 1", "SetRenderState ALPHABLENDENABLE 1",
                                         "SetRenderState DESTBLEND 2", "SetSamplerState 0 MINFILTER 1",
                                         "SetSamplerState 0 MAGFILTER 1", "SetSamplerState 0 MIPFILTER 0",
                                         "SetSamplerState 0 ADDRESSU 3", "SetSamplerState 0 ADDRESSV 3"));
    // An unknown address mode repeats the texture.
    graphics.setTextureAddress(5);
    // Both axes go from 3 back to 1, which shows that the unknown mode was applied and not
    // ignored.
    EXPECT_THAT(takeCalls(), ElementsAre("SetSamplerState 0 ADDRESSU 1", "SetSamplerState 0 ADDRESSV 1"));
}

// Within one change the order is blend enable, destination factor, source factor, alpha test.
// Starting from source 5, destination 1 and alpha test off, multiply leaves the destination alone
// and sends the other three.
TEST_F(RenderStates, BlendModesSendWhatDiffersInOrder)
{
    // Each step from the state the previous one left.
    struct Step {
        int mode;
        // Empty when the mode changes nothing, as for mode 7 right after additive.
        std::vector<std::string> sent;
    } steps[] = {
        {BLEND_MULTIPLY,
         {"SetRenderState ALPHABLENDENABLE 1", "SetRenderState SRCBLEND 9", "SetRenderState ALPHATESTENABLE 1"}},
        {BLEND_INVERSE_MULTIPLY, {"SetRenderState SRCBLEND 10"}},
        {BLEND_LINEAR,
         {"SetRenderState DESTBLEND 6", "SetRenderState SRCBLEND 5", "SetRenderState ALPHATESTENABLE 0"}},
        // Off with the alpha test on; the factors stay.
        {BLEND_OPAQUE, {"SetRenderState ALPHABLENDENABLE 0", "SetRenderState ALPHATESTENABLE 1"}},
        {BLEND_PREMULTIPLIED_ALPHA, {"SetRenderState ALPHABLENDENABLE 1", "SetRenderState SRCBLEND 2"}},
        {BLEND_ADDITIVE,
         {"SetRenderState DESTBLEND 2", "SetRenderState SRCBLEND 5", "SetRenderState ALPHATESTENABLE 0"}},
        // Unknown modes act as additive.
        {7, {}},
        {BLEND_LINEAR, {"SetRenderState DESTBLEND 6"}},
        {-1, {"SetRenderState DESTBLEND 2"}},
    };
    create();
    // The steps share one manager and cannot be reordered or removed alone: premultiplied alpha
    // sends no DESTBLEND only because linear left it at 6 and opaque kept it.
    for (const Step& step : steps) {
        graphics.setBlendMode(step.mode);
        EXPECT_EQ(takeCalls(), step.sent) << "mode " << step.mode;
    }
}

// Exactly one call is expected per case, so neighbouring cases must map to different values. The
// first must also differ from the clockwise culling set at creation, and each unknown mode follows
// a state other than none.
TEST_F(RenderStates, CullModesMapToTheDeviceAndUnknownIsNone)
{
    struct Case {
        int mode;
        unsigned sent;
    } cases[] = {{CULL_COUNTERCLOCKWISE, gpu::CULLMODE_CCW}, {5, gpu::CULLMODE_NONE}, {CULL_CLOCKWISE, gpu::CULLMODE_CW},
                 {-3, gpu::CULLMODE_NONE}, {CULL_CLOCKWISE, gpu::CULLMODE_CW}, {CULL_NONE, gpu::CULLMODE_NONE}};
    create();
    for (const Case& c : cases) {
        graphics.setCullMode(c.mode);
        EXPECT_THAT(takeCalls(), ElementsAre("SetRenderState CULLMODE " + std::to_string(c.sent))) << c.mode;
    }
}

TEST_F(RenderStates, UnknownFilterTurnsFilteringOff)
{
    create();
    graphics.setTextureFilter(2);
    // All three calls appear because creation left 3, 3 and 2. Off differs from point filtering in
    // the first two, which are 0 here and 1 there; the mip value is 0 in both.
    EXPECT_THAT(takeCalls(), ElementsAre("SetSamplerState 0 MINFILTER 0", "SetSamplerState 0 MAGFILTER 0",
                                         "SetSamplerState 0 MIPFILTER 0"));
}

TEST_F(RenderStates, ResetResendsTheCacheAndKeepsTheChosenFilter)
{
    create();
    // These four settings move away from the creation values, while culling and the depth test
    // keep theirs, so the list below shows both kinds being sent again.
    graphics.setTextureFilter(TEXTURE_FILTER_POINT);
    graphics.setBlendMode(BLEND_LINEAR);
    graphics.enableDepthWrite(false);
    graphics.setTextureAddress(TEXTURE_ADDRESS_CLAMP);
    // Drops the setters' own calls; otherwise they would mix with those of the reset.
    takeCalls();
    resetDevice();
    std::vector<std::string> calls = takeCalls();
    auto first = std::find(calls.begin(), calls.end(), "SetVertexDeclaration #1");
    ASSERT_NE(first, calls.end());
    std::vector<std::string> defaults(first, calls.end());
    // The game's point filter is sent as cached, and nothing replaces it.
    EXPECT_THAT(defaults,
                ElementsAre("SetVertexDeclaration #1", "SetVertexShader #2", "SetPixelShader null",
                            "SetRenderState ALPHAREF 128", "SetRenderState ALPHAFUNC 7",
                            "SetTextureStageState 0 ALPHAOP 4", "SetTextureStageState 0 ALPHAARG2 0",
                            "SetRenderState SRCBLEND 5", "SetSamplerState 0 MAXANISOTROPY 16",
                            "SetRenderState CULLMODE 2", "SetRenderState ZENABLE 1", "SetRenderState ZWRITEENABLE 0",
                            "SetRenderState ALPHABLENDENABLE 1", "SetRenderState DESTBLEND 6",
                            "SetRenderState ALPHATESTENABLE 0", "SetSamplerState 0 MINFILTER 1",
                            "SetSamplerState 0 MAGFILTER 1", "SetSamplerState 0 MIPFILTER 0",
                            "SetSamplerState 0 ADDRESSU 3", "SetSamplerState 0 ADDRESSV 3"));
    // The cache still holds what was sent.
    graphics.setTextureFilter(TEXTURE_FILTER_POINT);
    // Repeating the settings sends nothing only if the reset left the cache equal to the device; a
    // cache put back to its defaults would make these calls show up.
    graphics.enableDepthWrite(false);
    graphics.setTextureAddress(TEXTURE_ADDRESS_CLAMP);
    EXPECT_TRUE(takeCalls().empty());
}
