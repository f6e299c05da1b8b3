/*
 * Draws one quad over a tiny 16 by 12 screen and compares its centre pixel with ambient x diffuse
 * + emission, clamped to 1 and scaled to bytes. Each case fills a fresh draw state; drawnColor
 * draws with it and returns one captured pixel, which channel splits into its bytes. The whole
 * table runs once for each of two pixelShader settings, so both lighting paths must meet the same
 * numbers.
 */
#include "FakeDrawServices.h"
#include "OnScreen.h"

#include "foundation/configuration/Configuration.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Graphics/Manager.h"

#include <string>

namespace {

using Tarvik::Math::Vector3;

class EmissionOnScreen : public PictureOnScreen {
protected:
    // The colour at the centre of the manager's screen quad, drawn at once
    // over the whole screen with the state.
    std::uint32_t drawnColor(Picture::DrawState state)
    {
        Picture::Transform cover;
        cover.scale.set(1024, 1024, 1);
        state.setTransform(cover);
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        graphics.beginDraw();
        Picture::Manager::instance()->screenQuad().drawNow(nullptr, state);
        // The picture is captured before endDraw closes the frame. At 16 by 12 the index is 6 * 16
        // + 8 = 104.
        std::uint32_t centre = capture()[static_cast<std::size_t>(height / 2 * width + width / 2)];
        graphics.endDraw();
        return centre;
    }
};

// Moves the wanted byte to the bottom and masks off the rest: 0x804020 at shift 8 gives 0x40.
int channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>(pixel >> shift & 0xff);
}

// Gauges fill and frames pulse by emission: it must show whether surfaces
// are lit per vertex or per pixel, and change nothing where it is 0.
TEST_F(EmissionOnScreen, EmissionAddsToTheColorInBothLightingModes)
{
    start(16, 12);
    FakeDrawServices::reset();
    struct Case {
        const char* name;
        Vector3 ambient;
        Vector3 emission;
        Vector3 diffuse;
        int red, green, blue;
    };
    // The expected bytes are the sums times 255: 0.25 gives 63.75, so 64. In the last row 0.75 +
    // 0.5 passes 1 and is held at 255.
    const Case cases[] = {
        {"emission alone", Vector3(0, 0, 0), Vector3(0.5f, 0.25f, 0.75f), Vector3(1, 1, 1), 128, 64, 191},
        {"no emission", Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 0), Vector3(1, 1, 1), 128, 128, 128},
        // 0.25 x (1, 0.5, 0.25) + (0.5, 0, 0.25)
        {"both", Vector3(0.25f, 0.25f, 0.25f), Vector3(0.5f, 0, 0.25f), Vector3(1, 0.5f, 0.25f), 191, 32, 80},
        {"saturated", Vector3(0.75f, 0.75f, 0.75f), Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1), 255, 255, 255},
    };
    for (int pixelShader : {0, 1}) {
        Configuration::instance().pixelShader.setValue(pixelShader);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pixelShader ? ", per pixel" : ", per vertex"));
            Picture::DrawState state;
            state.frontEnd = true;
            state.cullMode = 0;
            state.depthTest = false;
            state.depthWrite = false;
            state.surface.ambient = c.ambient;
            state.surface.emission = c.emission;
            state.surface.diffuse = c.diffuse;
            std::uint32_t pixel = drawnColor(state);
            // Two steps of slack absorb rounding: 127.5 may land on 127 or 128.
            EXPECT_NEAR(channel(pixel, 16), c.red, 2);
            EXPECT_NEAR(channel(pixel, 8), c.green, 2);
            EXPECT_NEAR(channel(pixel, 0), c.blue, 2);
        }
    }
}

} // namespace
