#include "FakeDrawServices.h"
#include "OnScreen.h"

#include "foundation/configuration/Configuration.h"
#include "picture/draw/DrawState.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Graphics/VertexBuffer.h"

#include <cmath>
#include <string>

namespace {

using Tarvik::Math::Vector3;

class EmissionOnScreen : public PictureOnScreen {
protected:
    void TearDown() override
    {
        Configuration::instance().pixelShader.setValue(1);
        PictureOnScreen::TearDown();
    }

    // The colour at the centre of a front-end quad of the vertex colour over
    // the whole screen, drawn with the state.
    std::uint32_t drawnColour(const Picture::DrawState& state, std::uint32_t vertexColour)
    {
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        Tarvik::Graphics::VertexBuffer quad = Tarvik::Graphics::VertexBuffer::create(6);
        Tarvik::Graphics::Vertex* v = quad.lock();
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 6; ++i) {
            v[i] = Tarvik::Graphics::Vertex{corners[i][0], corners[i][1], 0, 1, 0, 0, 1, vertexColour, 0, 0};
        }
        quad.unlock(&v);
        graphics.beginDraw();
        state.apply();
        graphics.setProjectionViewMatrix(Picture::Manager::instance()->frontEndMatrix());
        graphics.setWorldMatrix(state.world);
        graphics.setTexture(Tarvik::Graphics::Texture());
        graphics.setVertexBuffer(quad);
        graphics.draw(0, 2, Tarvik::Graphics::PRIMITIVE_TRIANGLE);
        std::uint32_t centre = capture()[static_cast<std::size_t>(height / 2 * width + width / 2)];
        graphics.endDraw();
        return centre;
    }
};

int channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>(pixel >> shift & 0xff);
}

// Gauges fill and frames pulse by emission: it must show whether surfaces
// are lit per vertex or per pixel, and change nothing where it is 0.
TEST_F(EmissionOnScreen, EmissionAddsToTheColourInBothLightingModes)
{
    start(16, 12);
    FakeDrawServices::reset();
    struct Case {
        const char* name;
        Vector3 ambient;
        Vector3 emission;
        std::uint32_t vertexColour;
        int red, green, blue;
    };
    const Case cases[] = {
        {"emission alone", Vector3(0, 0, 0), Vector3(0.5f, 0.25f, 0.75f), 0xffffffffu, 128, 64, 191},
        {"no emission", Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 0), 0xffffffffu, 128, 128, 128},
        // 0.25 x (1, 0.5, 0.25) + (0.5, 0, 0.25)
        {"both", Vector3(0.25f, 0.25f, 0.25f), Vector3(0.5f, 0, 0.25f), 0xffff8040u, 191, 32, 80},
        {"saturated", Vector3(0.75f, 0.75f, 0.75f), Vector3(0.5f, 0.5f, 0.5f), 0xffffffffu, 255, 255, 255},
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
            std::uint32_t pixel = drawnColour(state, c.vertexColour);
            EXPECT_NEAR(channel(pixel, 16), c.red, 2);
            EXPECT_NEAR(channel(pixel, 8), c.green, 2);
            EXPECT_NEAR(channel(pixel, 0), c.blue, 2);
        }
    }
}

} // namespace
