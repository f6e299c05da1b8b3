/*
 * Checks how drawing settings are merged into one state and handed to the graphics manager.
 * Materials are parsed from text and composed into a DrawState; mirroring and sprites are then
 * worked into its world matrix, and apply() passes the outcome on to the manager, whose fields the
 * last test reads back. Positions go in as model units, 400 to one world unit, so a position of
 * 400 appears as 1 when a point goes through a matrix directly.
 */
#include "FakeDrawServices.h"
#include "RecordingManager.h"

#include "foundation/Nml/Document.h"
#include "foundation/configuration/Configuration.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Material.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Picture::DrawState;
using Picture::Material;
using Tarvik::Math::Matrix34;
using Tarvik::Math::Vector3;

// The tolerance takes up the rounding of sines, cosines and unit scaling; after a 90 degree turn
// the zeros need not be exact.
void expectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

class MaterialTest : public ::testing::Test {
protected:
    // A material read from the text of a "materials" element (one at a
    // time: a material is not copied).
    const Material& material(const char* text)
    {
        Nml::Document document;
        EXPECT_TRUE(document.parse(text, true)) << text;
        mMaterial = std::make_unique<Material>();
        // The count load() returns has to match the document even when the text holds a key such
        // as "deffuse" or a diffuse of two values.
        EXPECT_EQ(mMaterial->load(document), document.attributeCount());
        // The reference lasts until the next call, which replaces mMaterial and deletes the
        // material behind it.
        return *mMaterial;
    }

    DrawState composed(const char* text)
    {
        DrawState state;
        state.compose(material(text));
        return state;
    }

    std::unique_ptr<Material> mMaterial;
};

TEST_F(MaterialTest, BlendModesAndExplicitDepthKeys)
{
    // Blend modes 1 and 2 turn depth writing off by themselves, while 0 and the default 6 leave it
    // on. An explicit depthWrite wins even when it stands before blendMode in the text. Modes out
    // of range, here -1 and 9, leave the default 6.
    const struct {
        const char* text;
        int32_t blend;
        bool depthTest, depthWrite;
    } cases[] = {
        {"", 6, true, true},
        {"blendMode 2;", 2, true, false},
        {"depthWrite 1;blendMode 1;", 1, true, true},
        {"blendMode 0;depthTest 0;", 0, false, true},
        {"blendMode -1;", 6, true, true},
        {"blendMode 9;depthWrite 0;", 6, true, false},
    };
    for (const auto& c : cases) {
        const DrawState state = composed(c.text);
        EXPECT_EQ(state.blendMode, c.blend) << c.text;
        EXPECT_EQ(state.depthTest, c.depthTest) << c.text;
        EXPECT_EQ(state.depthWrite, c.depthWrite) << c.text;
    }
}

TEST_F(MaterialTest, SwitchesAndSurfaceKeys)
{
    // Colours, sharpness and transparency are percentages: diffuse 50 becomes 0.5 and sharpness
    // 1000 becomes 10. A single value fills all three channels, and a key without a value, such as
    // background, switches its flag on.
    const Material& m = material("cull 1,1;light 1,0,0,1;background;frontEnd;sprite 2;reverse 0,1,0;negative;"
                                "diffuse 100,50,0;ambient 50;emission 10,20,30;specular 40;sharpness 1000;"
                                "transparency 25;colorBlend 100;deffuse 3;name m;");
    // The first cull value gives bit 1 and the second bit 2, so "1,1" makes 3.
    EXPECT_EQ(m.cullMode, 3);
    EXPECT_TRUE(m.lights[0]);
    EXPECT_FALSE(m.lights[1]);
    EXPECT_FALSE(m.lights[2]);
    EXPECT_TRUE(m.lights[3]);
    EXPECT_TRUE(m.background);
    EXPECT_TRUE(m.frontEnd);
    EXPECT_EQ(m.spriteMode, 2);
    EXPECT_FALSE(m.reverseX);
    EXPECT_TRUE(m.reverseY);
    EXPECT_TRUE(m.negative);
    expectVector(m.surface.diffuse, 1, 0.5f, 0);
    expectVector(m.surface.ambient, 0.5f, 0.5f, 0.5f);
    expectVector(m.surface.emission, 0.1f, 0.2f, 0.3f);
    expectVector(m.surface.specular, 0.4f, 0.4f, 0.4f);
    EXPECT_FLOAT_EQ(m.surface.sharpness, 10);
    EXPECT_FLOAT_EQ(m.surface.transparency, 0.25f);
    EXPECT_EQ(m.name.length(), 0);

    // From here on m must not be used, since these calls replace the material it refers to.
    EXPECT_EQ(material("cull 1,0;").cullMode, 1);
    EXPECT_EQ(material("cull 0,1;").cullMode, 2);
    EXPECT_EQ(material("cull 0,0;").cullMode, 0);
    // Two values are not a colour: it stays.
    expectVector(material("diffuse 10,20;").surface.diffuse, 1, 1, 1);
}

TEST_F(MaterialTest, TransformGoesIntoTheWorldOrInASpriteIntoTheSpriteMatrix)
{
    const Material& plain = material("position 400,0,800;rotate 0,0,90;scale 200;");
    Vector3 p;
    plain.world.transform(&p, Vector3(1, 0, 0));
    expectVector(p, 1, 2, 2); // scaled, turned from x to y, moved by (1, 0, 2)
    // localToWorld() takes and gives model units: 400 is 1 in the matrix, comes out as (1, 2, 2)
    // and is returned as (400, 800, 800). A direction leaves out the move, hence (0, 800, 0).
    expectVector(plain.localToWorld(Vector3(400, 0, 0)), 400, 800, 800);
    expectVector(plain.localDirectionToWorld(Vector3(400, 0, 0)), 0, 800, 0);

    // The sprite key follows the position here and still sends it to the sprite matrix, so the
    // order of keys does not matter.
    const Material& sprite = material("position 400,0,0;sprite 1;");
    sprite.sprite.transform(&p, Vector3(0, 0, 0));
    expectVector(p, 1, 0, 0);
    sprite.world.transform(&p, Vector3(0, 0, 0));
    expectVector(p, 0, 0, 0);
}

TEST(DrawStateTest, ComposeCombinesFlagsRangesAndSurfaces)
{
    DrawState negative;
    negative.negative = true;
    DrawState state;
    state.compose(negative);
    EXPECT_TRUE(state.negative);
    // Negative flags toggle: a negative inside a negative cancels out.
    state.compose(negative);
    EXPECT_FALSE(state.negative);

    state.triangleCount = 12;
    state.firstIndex = 6;
    DrawState inner;
    // An inner count of 0 or -1 sets no range, so the outer range survives. A positive count
    // replaces both numbers: the first index becomes 9, not 6 + 9.
    for (int32_t count : {0, -1}) {
        inner.triangleCount = count;
        state.compose(inner);
        EXPECT_EQ(state.triangleCount, 12) << count;
        EXPECT_EQ(state.firstIndex, 6);
    }
    inner.triangleCount = 3;
    inner.firstIndex = 9;
    state.compose(inner);
    EXPECT_EQ(state.triangleCount, 3);
    EXPECT_EQ(state.firstIndex, 9);

    // Colour blend 1 multiplies and adds; 0 replaces.
    DrawState outer;
    outer.surface.diffuse.set(0.5f, 1, 1);
    outer.surface.emission.set(0.1f, 0, 0);
    outer.surface.transparency = 0.5f;
    Picture::Surface surface;
    surface.diffuse.set(0.5f, 0.5f, 1);
    surface.emission.set(0.2f, 0, 0);
    surface.transparency = 0.5f;
    DrawState blended = outer;
    blended.composeSurface(surface);
    expectVector(blended.surface.diffuse, 0.25f, 0.5f, 1);
    expectVector(blended.surface.emission, 0.3f, 0, 0);
    EXPECT_FLOAT_EQ(blended.surface.transparency, 0.25f);
    surface.colorBlend = 0;
    DrawState replaced = outer;
    replaced.composeSurface(surface);
    expectVector(replaced.surface.diffuse, 0.5f, 0.5f, 1);
    expectVector(replaced.surface.emission, 0.2f, 0, 0);
    EXPECT_FLOAT_EQ(replaced.surface.transparency, 0.5f);
    // The blend factor of the inner surface is used for the merge but not taken over.
    EXPECT_FLOAT_EQ(replaced.surface.colorBlend, 1);
}

TEST(DrawStateTest, ReverseFlagsMirrorTheWorldAndFlipTheParity)
{
    DrawState inner;
    inner.reverseX = true;
    DrawState state;
    state.setPosition(400, 0, 0);
    state.compose(inner);
    EXPECT_TRUE(state.mirrorParity);
    // The mirror acts inside the state's position: 400 turns into -400, then the move by 400
    // brings it to 0.
    expectVector(state.localToWorld(Vector3(400, 0, 0)), 0, 0, 0);

    DrawState both;
    both.reverseY = true;
    both.reverseZ = true;
    both.applyReverse();
    // Two mirrored axes cancel out in the parity. The flags are cleared once they are in the
    // matrix, so that they are not applied twice.
    EXPECT_FALSE(both.mirrorParity);
    EXPECT_FALSE(both.reverseY);
    expectVector(both.localToWorld(Vector3(0, 400, 400)), 0, -400, -400);
}

TEST(DrawStateTest, ResolveSpriteTurnsAboutTheOriginAndDropsItsOwnRotation)
{
    FakeDrawServices::reset();
    Matrix34 turn;
    turn.setIdentity();
    turn.rotateZ(90);
    FakeDrawServices::setFullBillboard(turn);

    DrawState state;
    Picture::Transform transform;
    transform.position.set(400, 0, 0);
    transform.rotation.set(0, 0, 45);
    state.setTransform(transform);
    // Set after setTransform() on purpose: that transform belongs in the world matrix, while the
    // one applied below must see a sprite mode to reach the sprite matrix.
    state.spriteMode = 2;
    transform = Picture::Transform();
    transform.position.set(0, 400, 0);
    state.applyTransform(transform); // into the sprite matrix
    state.resolveSprite();
    // Without the state's own 45 degrees, the sprite matrix's step (0, 1, 0)
    // and the billboard's quarter turn about the origin (1, 0, 0) take the
    // origin to (0, 0, 0) and (1, 0, 0) to (0, 1, 0).
    expectVector(state.localToWorld(Vector3(0, 0, 0)), 0, 0, 0);
    Vector3 p;
    state.world.transform(&p, Vector3(1, 0, 0));
    expectVector(p, 0, 1, 0);
    // The sprite matrix is spent by the resolve and returns to identity.
    EXPECT_EQ(state.sprite, [] { Matrix34 m; m.setIdentity(); return m; }());

    DrawState frontEnd;
    frontEnd.spriteMode = 2;
    frontEnd.frontEnd = true;
    frontEnd.setPosition(400, 0, 0);
    frontEnd.resolveSprite();
    frontEnd.world.transform(&p, Vector3(1, 0, 0));
    expectVector(p, 2, 0, 0); // no billboard in front
}

using DrawStateApply = RecordingManager;

TEST_F(DrawStateApply, CullBlendDepthAndLightingReachTheManager)
{
    FakeDrawServices::reset();
    FakeDrawServices::setLightIntensity(2, 0.5f);
    create();
    Tarvik::Graphics::ManagerImpl& impl = *Tarvik::Graphics::gManagerImpl;

    DrawState state;
    state.apply();
    EXPECT_EQ(impl.mCullMode, platform::gpu::CULLMODE_CW);
    EXPECT_EQ(impl.mLightingMode, Tarvik::Graphics::LIGHTING_NONE); // white ambient, no light: unlit
    EXPECT_TRUE(impl.mDepthWrite);

    // Mirroring reverses the winding of triangles, so the cull mode has to swap for the same faces
    // to stay visible.
    state.mirrorParity = true;
    state.setBlendMode(2);
    state.lights[2] = true;
    Configuration::instance().pixelShader.setValue(0);
    state.apply();
    EXPECT_EQ(impl.mCullMode, platform::gpu::CULLMODE_CCW);
    EXPECT_FALSE(impl.mDepthWrite);
    EXPECT_EQ(impl.mLightIntensity[2], 0.5f);
    EXPECT_EQ(impl.mLightIntensity[0], 0.0f);
    EXPECT_EQ(impl.mLightingMode, Tarvik::Graphics::LIGHTING_PER_VERTEX);

    // Emission alone is enough to need lighting, even with the last light off. Cull mode 0
    // overrides the mirror parity, which is still set.
    state.lights[2] = false;
    state.surface.emission.set(0.1f, 0, 0);
    state.cullMode = 0;
    Configuration::instance().pixelShader.setValue(1);
    state.apply();
    EXPECT_EQ(impl.mCullMode, platform::gpu::CULLMODE_NONE);
    EXPECT_EQ(impl.mLightIntensity[2], 0.0f);
    EXPECT_EQ(impl.mLightingMode, Tarvik::Graphics::LIGHTING_PER_PIXEL);
    // The configuration is shared by the whole process; later tests would otherwise inherit the
    // changed pixelShader value.
    Configuration::instance().setDefaults();
}

} // namespace
