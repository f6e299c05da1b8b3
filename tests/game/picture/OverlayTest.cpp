/*
 * Checks the two full-screen overlays, the coloured and the negative one, by the device calls and
 * shader constants they leave in the recorder. The fixture opens a draw and empties the log, so
 * what a test takes comes from the overlay alone. The overlays draw at once, without waiting for
 * endFrame. Calls are read from the log in order, while constants are read as the registers stand
 * after the draw.
 */
#include "RecordingPicture.h"

#include "picture/color/Color.h"

#include "platform/gpu/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace gpu = platform::gpu;

// The screen quad's two triangles of four vertices.
const std::string kQuadDraw = "DrawIndexedPrimitive " + std::to_string(gpu::PT_TRIANGLELIST) + " 0 0 4 0 2";

class Overlay : public RecordingPicture {
protected:
    void SetUp() override
    {
        RecordingPicture::SetUp();
        graphics.beginDraw();
        takeCalls();
    }
    void TearDown() override
    {
        // Closes the draw opened in SetUp while the device still exists.
        graphics.endDraw();
        RecordingPicture::TearDown();
    }

    // The calls that start with one of the prefixes, in order.
    static std::vector<std::string> only(const std::vector<std::string>& calls,
                                         const std::vector<std::string>& prefixes)
    {
        // The result keeps the order of the calls, not that of the prefixes. The break lists a
        // call once even if several prefixes match it.
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            for (const std::string& prefix : prefixes) {
                if (call.rfind(prefix, 0) == 0) {
                    found.push_back(call);
                    break;
                }
            }
        }
        return found;
    }

    // Builds a line in the recorder's own format, so that whole strings can be compared.
    static std::string state(const char* name, unsigned value)
    {
        return std::string("SetRenderState ") + name + " " + std::to_string(value);
    }

    // Where the drawn quad's corner (0.5, 0.5) game units lands on the screen:
    // beyond 1 on both axes when it covers the whole screen.
    static void expectCoversTheScreen()
    {
        // The first four vertex constants are the rows of the transform to clip space. Each is
        // multiplied with the corner in world units, and dividing by the fourth component gives
        // screen coordinates, where 1 is the right or top edge.
        const float(*c)[4] = sRecorder->vertexConstants;
        const float corner[4] = {0.5f * 0.0025f, 0.5f * 0.0025f, 0.0f, 1.0f};
        float clip[4] = {};
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                clip[row] += c[row][k] * corner[k];
            }
        }
        EXPECT_GE(clip[0] / clip[3], 1.0f);
        EXPECT_GE(clip[1] / clip[3], 1.0f);
    }
};

TEST_F(Overlay, ColorOverlayIsTheAmbientColorBlendedByItsAlphaOverTheScreen)
{
    // The alpha comes first in the constructor: 0.5 is the opacity, and (1, 0.25, 0) is the colour
    // expected in the pixel constants.
    manager->drawColorOverlay(Color(0.5f, 1.0f, 0.25f, 0.0f));
    std::vector<std::string> calls = takeCalls();
    // Linear alpha blending, the depth neither tested nor written.
    EXPECT_EQ(only(calls, {"SetRenderState"}),
              (std::vector<std::string>{state("ALPHABLENDENABLE", 1), state("DESTBLEND", gpu::BLENDFACTOR_INVSRCALPHA),
                                        state("ZENABLE", 0), state("ZWRITEENABLE", 0)}));
    EXPECT_EQ(only(calls, {"DrawIndexedPrimitive"}), (std::vector<std::string>{kQuadDraw}));
    EXPECT_TRUE(Tarvik::Graphics::gManagerImpl->mCurrentTexture == Tarvik::Graphics::gManagerImpl->mWhiteTexture)
        << "untextured";
    // Lit per pixel with every light off: the ambient colour alone, at the
    // colour's alpha.
    const float(*pixel)[4] = sRecorder->pixelConstants;
    EXPECT_EQ(std::vector<float>(pixel[0], pixel[0] + 3), (std::vector<float>{1.0f, 0.25f, 0.0f}));
    // Pixel constants 6 to 9 hold the colours of the four lights.
    for (int i = 6; i < 10; ++i) {
        EXPECT_EQ(std::vector<float>(pixel[i], pixel[i] + 3), (std::vector<float>{0, 0, 0})) << "light " << i - 6;
    }
    const float(*vertex)[4] = sRecorder->vertexConstants;
    // The colour is white because the tint comes from the ambient constant; just the alpha of 0.5
    // is passed here.
    EXPECT_EQ(std::vector<float>(vertex[10], vertex[10] + 4), (std::vector<float>{1, 1, 1, 0.5f}));
    expectCoversTheScreen();
}

TEST_F(Overlay, NegativeOverlayMultipliesTheScreenByItsInverse)
{
    manager->drawNegativeOverlay();
    std::vector<std::string> calls = takeCalls();
    // The source factor is one minus the screen's colour, so where the screen is 0.2 the white
    // quad contributes 0.8. The lists are compared whole, so an additional state or another order
    // fails too.
    EXPECT_EQ(only(calls, {"SetRenderState"}),
              (std::vector<std::string>{state("ALPHABLENDENABLE", 1), state("SRCBLEND", gpu::BLENDFACTOR_INVDESTCOLOR),
                                        state("ALPHATESTENABLE", 1), state("ZENABLE", 0), state("ZWRITEENABLE", 0)}));
    EXPECT_EQ(only(calls, {"SetPixelShader", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{kQuadDraw}))
        << "white and unlit: no pixel shader is set";
    const float(*vertex)[4] = sRecorder->vertexConstants;
    EXPECT_EQ(std::vector<float>(vertex[10], vertex[10] + 4), (std::vector<float>{1, 1, 1, 1}));
    expectCoversTheScreen();

    // The first of two fast-forward sub-steps draws nothing.
    manager->setSkipping(true);
    manager->drawNegativeOverlay();
    manager->drawColorOverlay(Color());
    // One check covers both overlays, since the log was last emptied before the two calls.
    EXPECT_TRUE(only(takeCalls(), {"DrawIndexedPrimitive"}).empty());
}

} // namespace
