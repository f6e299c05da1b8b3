/*
 * Checks which device calls the graphics manager makes for a draw and with what values, by
 * comparing a recorder's text log and its copy of the shader constants with expected ones. Setters
 * on `graphics` change state, `draw` or `drawIndexed` sends what is still outstanding, and
 * `takeCalls()` hands over the log and empties it. The tests therefore clear the log after their
 * setup, so that exact lists and indices cover just the step under test. Objects appear in the log
 * as numbers in order of creation, which makes the order of creation in a test part of what it
 * expects. The last test injects device errors and runs its cases in child processes, as each is
 * expected to end the program.
 */
#include "RecordingManager.h"

#include "BufferImpl.h"
#include "Shaders.h"
#include "TextureImpl.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using testing::ElementsAre;
using testing::HasSubstr;
namespace gpu = platform::gpu;
using namespace Tarvik::Graphics;
using Tarvik::Math::Matrix34;
using Tarvik::Math::Matrix44;
using Tarvik::Math::Vector3;

namespace {

// With pixel shader 2.0 the manager makes the declaration (#1), the four
// shaders (#2 to #5) and the white texture (#6) in that order.
constexpr const char* kWhiteTexture = "#6";

// Fixture for the drawing tests. The six objects made with the manager come first, so the vertex
// buffer of createWithBuffer() is #7 and a texture created after it is #8; creating anything
// earlier would shift the numbers in the expected logs.
class Drawing : public RecordingManager {
protected:
    // A bound vertex buffer of three vertices, with the calls forgotten.
    void createWithBuffer()
    {
        // The manager has to exist before a vertex buffer can be made through it and bound.
        create();
        mVertices = VertexBuffer::create(3);
        graphics.setVertexBuffer(mVertices);
        // Drops the buffer's creation and binding from the log, so a test's first draw starts at
        // index 0 of the calls it takes.
        takeCalls();
    }

    // The handle is a member and would otherwise last until the fixture's destructor, which runs
    // after TearDown. Releasing it here lets go of the buffer before the base class takes down
    // what it set up. In tests that never made the buffer the handle is still empty.
    void TearDown() override
    {
        mVertices.release();
        RecordingManager::TearDown();
    }

    // Flattens `count` registers of four floats, from register `first` on, into one list: first 10
    // and count 10 give the 40 floats of c10 to c19. Nothing checks the range, so the caller must
    // stay inside the recorded array.
    static std::vector<float> registers(const float (*constants)[4], int first, int count)
    {
        return std::vector<float>(constants[first], constants[first] + 4 * count);
    }

    // Keeps the buffer alive apart from the manager's binding, so a test can bind the same object
    // again after a reset.
    VertexBuffer mVertices;
};

TEST_F(Drawing, ConstantsAreSentOncePerChangeBeforeTheDraw)
{
    createWithBuffer();
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    std::vector<std::string> calls = takeCalls();
    ASSERT_EQ(calls.size(), 4u);
    // The log gives the first register, the register count and, for a single register, its four
    // values. Here c10 holds the diffuse colour with the transparency in its fourth component.
    // Groups of ten are matched by prefix, and their values are read from the recorder.
    EXPECT_EQ(calls[0], "SetVertexShaderConstantF 10 1 1 1 1 1");
    EXPECT_THAT(calls[1], testing::StartsWith("SetVertexShaderConstantF 0 10 "));
    EXPECT_EQ(calls[2], std::string("SetTexture 0 ") + kWhiteTexture);
    EXPECT_EQ(calls[3], "DrawPrimitive 4 0 1");
    // Identity matrices: half a pixel of the 800 x 600 back buffer left and
    // up, then the world rows and its inverse transpose.
    EXPECT_THAT(registers(sRecorder->vertexConstants, 0, 10),
                testing::Pointwise(testing::FloatEq(),
                                   std::vector<float>{1, 0, 0, -1.f / 800, 0, 1, 0, 1.f / 600, 0, 0, 1, 0, 0, 0, 0, 1,
                                                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));

    // Nothing changed, or the same matrices again: nothing is sent.
    Matrix34 world;
    world.setIdentity();
    Matrix44 projectionView;
    projectionView.setIdentity();
    graphics.setWorldMatrix(world);
    graphics.setProjectionViewMatrix(projectionView);
    // The log puts the device's primitive type first and the start and count after it: draw(1, 2,
    // PRIMITIVE_LINE) becomes "DrawPrimitive 2 1 2".
    graphics.draw(1, 2, PRIMITIVE_LINE);
    graphics.draw(0, 3, PRIMITIVE_POINT);
    EXPECT_THAT(takeCalls(), ElementsAre("DrawPrimitive 2 1 2", "DrawPrimitive 1 0 3"));

    // A projection whose fourth row is (0, 0, 1, 0): the correction scales
    // with w, and a changed world matrix sends the transform group only.
    projectionView(3, 2) = 1.f;
    // With this row w equals the transformed z instead of a constant 1, so a half-pixel shift that
    // forgot to multiply by w would show up in the third column.
    projectionView(3, 3) = 0.f;
    world.scale(2.f, 4.f, 8.f);
    // Set after the scale, so the translation is exactly 5 whatever scale() does to that column.
    world(0, 3) = 5.f;
    graphics.setProjectionViewMatrix(projectionView);
    graphics.setWorldMatrix(world);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    calls = takeCalls();
    // One constant group and the draw: c10 and the white texture are unchanged and must not be
    // sent again.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_THAT(calls[0], testing::StartsWith("SetVertexShaderConstantF 0 10 "));
    // The fourth row is (0, 0, 8, 0), the world's z row. The first row is the world's (2, 0, 0, 5)
    // less 1/800 of it, giving (2, 0, -8/800, 5); the second gains 1/600 of it, giving (0, 4,
    // 8/600, 0). The inverse transpose in c7 to c9 has the reciprocal scales 1/2, 1/4 and 1/8,
    // with no translation.
    EXPECT_THAT(registers(sRecorder->vertexConstants, 0, 10),
                testing::Pointwise(testing::FloatEq(),
                                   std::vector<float>{2, 0, -8.f / 800, 5, 0, 4, 8.f / 600, 0, 0, 0, 8, 0, 0, 0, 8, 0,
                                                      2, 0, 0, 5, 0, 4, 0, 0, 0, 0, 8, 0,
                                                      0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0}));
}

TEST_F(Drawing, LightingConstantsFollowTheMode)
{
    createWithBuffer();
    // Sends the transform and the white texture beforehand, so that the draws below have just the
    // lighting left to send.
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    // Light 1 is used rather than light 0, so that a mistake in the light's index or in the
    // transposed layout shows in the registers.
    graphics.setLightPosition(1, Vector3(1.f, 2.f, 3.f));
    graphics.setLightColor(1, Vector3(1.f, 0.5f, 0.25f));
    graphics.setLightIntensity(1, 2.f);
    graphics.setAmbientColor(Vector3(0.1f, 0.2f, 0.3f));
    graphics.setDiffuseColor(Vector3(0.5f, 0.5f, 0.5f));
    graphics.setTransparency(0.25f);
    graphics.setSpecularColor(Vector3(1.f, 0.5f, 0.f));
    graphics.setSpecularSharpness(8.f);
    graphics.setEmissionColor(Vector3(0.f, 0.f, 0.75f));
    graphics.setEyePosition(Vector3(4.f, 5.f, 6.f));
    takeCalls();

    // The call selects a pair of shaders, not just a pixel shader: per vertex means vertex shader
    // #3 with a null pixel shader, per pixel means #4 with #5.
    graphics.enablePixelShader(LIGHTING_PER_VERTEX);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    std::vector<std::string> calls = takeCalls();
    // The transform is shared by every vertex shader: a mode switch sends
    // only the lighting group.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "SetVertexShader #3");
    EXPECT_EQ(calls[1], "SetPixelShader null");
    // c10 is diffuse and transparency, c11 ambient. c12 to c14 hold the x, y and z of the four
    // lights, one light to a column, so light 1 at (1, 2, 3) fills the second column. c15 to c18
    // are the light colours times intensity: (1, 0.5, 0.25) times 2 gives (2, 1, 0.5) in c16.
    EXPECT_THAT(calls[2], testing::StartsWith("SetVertexShaderConstantF 10 10 "));
    // Emission last, in c19, as the per-pixel pair has it.
    EXPECT_THAT(registers(sRecorder->vertexConstants, 10, 10),
                testing::Pointwise(testing::FloatEq(),
                                   std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 1, 0, 1, 0, 0,
                                                      0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2, 1, 0.5f, 0,
                                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.75f, 0}));

    graphics.enablePixelShader(LIGHTING_PER_PIXEL);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    calls = takeCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "SetVertexShader #4");
    EXPECT_EQ(calls[1], "SetPixelShader #5");
    // The value is the one already in c10, but the mode switch makes the lighting group due again.
    // Per pixel, this one register is the vertex shader's whole share of it.
    EXPECT_EQ(calls[2], "SetVertexShaderConstantF 10 1 0.5 0.5 0.5 0.25");
    EXPECT_THAT(calls[3], testing::StartsWith("SetPixelShaderConstantF 0 11 "));
    // The specular colour carries (sharpness + 2) / (2 pi).
    float normalised = 10.f * 0.15915494f;
    // c0 is ambient, c1 to c3 the light positions by column, c4 the eye, c5 the specular colour
    // with the sharpness in its fourth component, c6 to c9 the light colours and c10 the emission.
    // For sharpness 8 the factor is 10 / (2 pi), about 1.59, so specular (1, 0.5, 0) becomes about
    // (1.59, 0.80, 0). The tolerance allows for rounding in that product.
    EXPECT_THAT(registers(sRecorder->pixelConstants, 0, 11),
                testing::Pointwise(testing::FloatNear(1e-6f),
                                   std::vector<float>{0.1f, 0.2f, 0.3f, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0,
                                                      4, 5, 6, 1, normalised, 0.5f * normalised, 0, 8,
                                                      0, 0, 0, 0, 2, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0.75f, 0}));

    // The same mode again changes nothing.
    graphics.enablePixelShader(LIGHTING_PER_PIXEL);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    EXPECT_THAT(takeCalls(), ElementsAre("DrawPrimitive 4 0 1"));
}

TEST_F(Drawing, PerPixelWithoutPixelShader20IsPerVertexAndSaysSoEachTime)
{
    // Must come before create(), because the manager decides during its creation which shaders to
    // make.
    sRecorder->capabilities.pixelShaderVersion = 0x104;
    create();
    // Only the two vertex shaders exist.
    EXPECT_FALSE(gManagerImpl->mShaders[SHADER_PER_PIXEL_LIGHTING_VERTEX]);
    EXPECT_FALSE(gManagerImpl->mShaders[SHADER_PER_PIXEL_LIGHTING_PIXEL]);
    const std::string line =
        "Graphics::enablePixelShader() : This hardware doesn't support pixel shader( > 2.0 ). do per vertex.\n";
    // The message is expected on both passes, while the exact list after the loop allows a single
    // pair of shader calls: the second request finds the per-vertex mode already in place.
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStderr();
        graphics.enablePixelShader(LIGHTING_PER_PIXEL);
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(line));
    }
    EXPECT_THAT(takeCalls(), ElementsAre("SetVertexShader #3", "SetPixelShader null"));
    // The fallback counts as the per-vertex mode itself, so asking for that mode by name changes
    // nothing.
    graphics.enablePixelShader(LIGHTING_PER_VERTEX);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Drawing, TheWhiteTextureStandsInUntilATextureIsBound)
{
    createWithBuffer();
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    std::vector<std::string> calls = takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("SetTexture 0 ") + kWhiteTexture), 1);
    // Its one texel is opaque white.
    TextureImpl* white = gManagerImpl->mWhiteTexture.impl();
    gpu::LockedRect locked;
    ASSERT_EQ(white->deviceTexture()->lockRect(0, nullptr, &locked), gpu::OK);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.bits), 0xffffffffu);
    white->deviceTexture()->unlockRect(0);
    // Forgets whatever reading the texel recorded, since the list below must match exactly.
    takeCalls();

    Texture texture = Texture::create(4, 4, false);
    graphics.setTexture(texture);
    // Binding the same texture twice reaches the device once.
    graphics.setTexture(texture);
    // Unbinding sends null straight away; the white texture is not put back until the next draw
    // needs it, which is why both calls appear in the list.
    graphics.setTexture(nullptr);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    calls = takeCalls();
    EXPECT_THAT(calls, ElementsAre("CreateTexture 4x4 1 -> #8", "SetTexture 0 #8", "SetTexture 0 null",
                                   std::string("SetTexture 0 ") + kWhiteTexture, "DrawPrimitive 4 0 1"));
}

TEST_F(Drawing, ABoundResourceOutlivesTheHandlesThatBoundIt)
{
    create();
    // Binds a fresh object through a handle that then goes, keeping only a
    // probe; binding another object leaves the probe the only reference.
    auto check = [this](auto make, auto bind, auto bound) {
        // The probe is the first reference to the object, so the counts below are the probe plus
        // whatever the manager holds.
        auto probe = make();
        {
            auto handle = probe;
            // The bind lambdas take their handle by value. That copy ends with the call and
            // `handle` ends with the block, so neither is left to be counted.
            bind(handle);
        }
        // bound() returns a copy of the manager's handle, which is gone at the end of this
        // statement. Held in a variable, it would raise the count checked next to 3.
        EXPECT_TRUE(bound() == probe);
        EXPECT_EQ(probe.impl()->referenceCount(), 2);
        // The replacement is a temporary, so the manager becomes its sole owner and lets go of the
        // probe's object.
        bind(make());
        EXPECT_EQ(probe.impl()->referenceCount(), 1);
        bind(nullptr);
    };
    check([] { return Texture::create(2, 2, false); }, [this](Texture t) { graphics.setTexture(t); },
          [] { return gManagerImpl->mCurrentTexture; });
    check([] { return VertexBuffer::create(3); }, [this](VertexBuffer b) { graphics.setVertexBuffer(b); },
          [] { return gManagerImpl->mCurrentVertexBuffer; });
    check([] { return IndexBuffer::create(3); }, [this](IndexBuffer b) { graphics.setIndexBuffer(b); },
          [] { return gManagerImpl->mCurrentIndexBuffer; });

    // The manager's references go with it: bound at destruction, the
    // objects are freed (the leak checker sees any that are not).
    graphics.setTexture(Texture::create(2, 2, false));
    graphics.setIndexBuffer(IndexBuffer::create(3));
}

TEST_F(Drawing, IndexedDrawsSpanTheBoundVertexBuffer)
{
    createWithBuffer();
    IndexBuffer indices = IndexBuffer::create(6);
    graphics.setIndexBuffer(indices);
    // Held by the manager alone once this statement ends.
    graphics.setTexture(Texture::create(2, 2, false));
    takeCalls();
    graphics.drawIndexed(4, 1, PRIMITIVE_LINE);
    std::vector<std::string> calls = takeCalls();
    // After the type come base vertex 0, lowest index 0, vertex count 3, start index 4 and
    // primitive count 1. The 3 is the size of the bound vertex buffer, not the two indices that
    // the line reads. The constants go out ahead of this first draw, hence back().
    EXPECT_EQ(calls.back(), "DrawIndexedPrimitive 2 0 0 3 4 1");
    graphics.setIndexBuffer(nullptr);
    EXPECT_THAT(takeCalls(), ElementsAre("SetIndices null"));
}

TEST_F(Drawing, AResetForgetsTheBindingsAndResendsTheConstants)
{
    createWithBuffer();
    Texture texture = Texture::create(2, 2, false);
    graphics.setTexture(texture);
    // Gets the constants sent before the reset; without this draw they would be due anyway and the
    // resend below would prove nothing.
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    resetDevice();
    EXPECT_FALSE(gManagerImpl->mCurrentTexture);
    // The local handle is the one reference left, so the manager has really released its own and
    // not just hidden the binding.
    EXPECT_EQ(texture.impl()->referenceCount(), 1);
    takeCalls();
    // The texture and the buffer keep their device objects through the reset, as #8 and #7 below
    // show, but have to be bound again by the caller.
    graphics.setTexture(texture);
    graphics.setVertexBuffer(mVertices);
    graphics.draw(0, 1, PRIMITIVE_TRIANGLE);
    std::vector<std::string> calls = takeCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "SetTexture 0 #8");
    // Stream 0, buffer #7, offset 0 and a stride of 40 bytes for one vertex.
    EXPECT_EQ(calls[1], "SetStreamSource 0 #7 0 40");
    EXPECT_EQ(calls[2], "SetVertexShaderConstantF 10 1 1 1 1 1");
    EXPECT_THAT(calls[3], testing::StartsWith("SetVertexShaderConstantF 0 10 "));
    EXPECT_EQ(calls[4], "DrawPrimitive 4 0 1");
}

using DrawingDeathTest = Drawing;

// EXPECT_EXIT runs its block in a child process, so a manager created or an error injected there
// is gone before the next case. Each case must end with the assertion's exit code and have its
// message in the error output.
TEST_F(DrawingDeathTest, FailuresStopWithTheirMessages)
{
    struct Case {
        const char* message;
        std::function<void(Manager&)> run;
    } cases[] = {
        {"VertexBuffer is not set.", [](Manager& g) { g.draw(0, 1, PRIMITIVE_TRIANGLE); }},
        {"IndexBuffer is not set.",
         [](Manager& g) {
             // Binding the vertices leaves the index buffer as the one thing missing. The next
             // case does the reverse, and its message includes the text of the asserted
             // expression.
             g.setVertexBuffer(VertexBuffer::create(3));
             g.drawIndexed(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {"mCurrentVertexBuffer && \"VertexBuffer is not set.\"",
         [](Manager& g) {
             g.setIndexBuffer(IndexBuffer::create(3));
             g.drawIndexed(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {" : 0\n",
         [](Manager& g) {
             g.setVertexBuffer(VertexBuffer::create(3));
             // A primitive type of 3 stops the draw, and the expected line ends in 0, not in the 3
             // passed in.
             g.draw(0, 1, 3);
         }},
        {"DrawPrimitive : INVALID CALL",
         [](Manager& g) {
             g.setVertexBuffer(VertexBuffer::create(3));
             // Injected after the setup calls and directly before the call under test, so the
             // failure belongs to that step.
             sRecorder->inject("DrawPrimitive", gpu::INVALID_CALL);
             g.draw(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {"DrawPrimitive : INVALID CALL",
         [](Manager& g) {
             g.setVertexBuffer(VertexBuffer::create(3));
             g.setIndexBuffer(IndexBuffer::create(3));
             sRecorder->inject("DrawIndexedPrimitive", gpu::INVALID_CALL);
             // A failed indexed draw reports the same "DrawPrimitive" text as a plain one.
             g.drawIndexed(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {"SetRenderState error : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetRenderState", gpu::INVALID_CALL);
             // The same device call has two wordings: "SetRenderState error :" from the depth
             // write here, "SetRenderState :" from the blend mode in the next case.
             g.enableDepthWrite(false);
         }},
        {"SetRenderState : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetRenderState", gpu::INVALID_CALL);
             g.setBlendMode(BLEND_LINEAR);
         }},
        {"SetSamplerState : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetSamplerState", gpu::INVALID_CALL);
             g.setTextureFilter(TEXTURE_FILTER_POINT);
         }},
        {"SetTexture : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetTexture", gpu::INVALID_CALL);
             g.setTexture(Texture::create(1, 1, false));
         }},
        {"SetStreamSource : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetStreamSource", gpu::INVALID_CALL);
             g.setVertexBuffer(VertexBuffer::create(3));
         }},
        {"SetIndices : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetIndices", gpu::INVALID_CALL);
             g.setIndexBuffer(IndexBuffer::create(3));
         }},
        {"SetVertexShaderConstantF : INVALID CALL",
         [](Manager& g) {
             g.setVertexBuffer(VertexBuffer::create(3));
             sRecorder->inject("SetVertexShaderConstantF", gpu::INVALID_CALL);
             // Constants are sent by the draw, not by the setters, so this is where the injected
             // error comes out.
             g.draw(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {"SetPixelShaderConstantF : INVALID CALL",
         [](Manager& g) {
             g.setVertexBuffer(VertexBuffer::create(3));
             // Pixel shader constants are sent in the per-pixel mode, so without this switch the
             // injected error would not be met.
             g.enablePixelShader(LIGHTING_PER_PIXEL);
             sRecorder->inject("SetPixelShaderConstantF", gpu::INVALID_CALL);
             g.draw(0, 1, PRIMITIVE_TRIANGLE);
         }},
        {"SetVertexShader : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetVertexShader", gpu::INVALID_CALL);
             g.enablePixelShader(LIGHTING_PER_VERTEX);
         }},
        {"SetPixelShader : INVALID CALL",
         [](Manager& g) {
             sRecorder->inject("SetPixelShader", gpu::INVALID_CALL);
             g.enablePixelShader(LIGHTING_PER_PIXEL);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                create();
                c.run(graphics);
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.message;
    }

    // Creation: the declaration fails on any error, the shaders on the
    // errors they name.
    struct CreationCase {
        const char* call;
        // The result matters as well as the call: CreateVertexShader has one message for an
        // invalid call and another for lack of video memory, while the declaration reports
        // "INVALID CALL" even for NOT_AVAILABLE.
        gpu::Result result;
        const char* message;
    } creation[] = {
        {"CreateVertexDeclaration", gpu::NOT_AVAILABLE, "CreateVertexDeclaration : INVALID CALL"},
        {"CreateVertexShader", gpu::INVALID_CALL, "CreateVertexShader : INVALID CALL"},
        {"CreateVertexShader", gpu::OUT_OF_VIDEO_MEMORY, "CreateVertexShader : OUTOF VIDEO MEMORY"},
        {"CreatePixelShader", gpu::OUT_OF_MEMORY, "CreatePixelShader : E_OUTOFMEMORY"},
        {"SetVertexDeclaration", gpu::INVALID_CALL, "SetVertexDeclaration : INVALID CALL"},
        {"SetTextureStageState", gpu::INVALID_CALL, "SetTextureStageState : INVALID CALL"},
    };
    for (const CreationCase& c : creation) {
        EXPECT_EXIT(
            {
                sRecorder->inject(c.call, c.result);
                create();
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.message;
    }
}

} // namespace
