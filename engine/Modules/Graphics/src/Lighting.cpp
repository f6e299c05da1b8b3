/*
 * Creates the shaders of the lighting modes, binds the pair of the current mode and fills the
 * constant registers they read. enablePixelShader binds at once, while the matrix setters only
 * store their value and raise a flag. prepareDraw later sees the flags and calls
 * sendLightingConstants or sendTransformConstants, so a raised flag means that the device's
 * registers are out of date. Shaders the hardware cannot run are not created, and their empty
 * slots mark the mode as absent.
 */
#include "ManagerImpl.h"

#include "Shaders.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <cstring>
#include <vector>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

namespace {

// The device takes shader code as whole 32-bit words, so the bytes move into
// an aligned buffer first.
std::vector<std::uint32_t> shaderWords(ShaderId id)
{
    ShaderCode code = shaderCode(id);
    std::size_t shaderObjSize = code.size;
    // The size must be whole words: 10 bytes would give a buffer of two words, and the copy below
    // would run 2 bytes past it.
    ASSERT(shaderObjSize % 4 == 0);
    std::vector<std::uint32_t> words(shaderObjSize / 4);
    std::memcpy(words.data(), code.bytes, shaderObjSize);
    return words;
}

// The shaders of each lighting mode, by LightingMode; no pixel shader is the
// fixed texture stage.
struct ModeShaders {
    ShaderId vertex;
    // SHADER_COUNT stands for no pixel shader here; it must be tested for before it is used as an
    // index into mShaders.
    ShaderId pixel;
};
constexpr ModeShaders kModeShaders[] = {
    {SHADER_UNLIT_VERTEX, SHADER_COUNT},
    {SHADER_PER_VERTEX_LIGHTING_VERTEX, SHADER_COUNT},
    {SHADER_PER_PIXEL_LIGHTING_VERTEX, SHADER_PER_PIXEL_LIGHTING_PIXEL},
};
static_assert(LIGHTING_NONE == 0 && LIGHTING_PER_VERTEX == 1 && LIGHTING_PER_PIXEL == 2,
              "the table is indexed by the lighting mode");

void copyRow(float* to, const Math::Vector4& v)
{
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
    to[3] = v.w;
}

void copyRow(float* to, const float* from)
{
    std::memcpy(to, from, 4 * sizeof(float));
}

} // namespace

void ManagerImpl::createShaders()
{
    for (ShaderId id : {SHADER_UNLIT_VERTEX, SHADER_PER_VERTEX_LIGHTING_VERTEX, SHADER_PER_PIXEL_LIGHTING_VERTEX}) {
        // This vertex shader is of use only together with its pixel shader, so without pixel
        // shader 2.0 its slot stays null. Leaving the loop is enough because it is the last entry;
        // one added after it would be skipped too.
        if (id == SHADER_PER_PIXEL_LIGHTING_VERTEX && !mPixelShader20) {
            break;
        }
        std::vector<std::uint32_t> words = shaderWords(id);
        // The length is passed in 32-bit words, not in bytes.
        gpu::Result result = mDevice->createVertexShader(words.data(), words.size(), &mShaders[id]);
        ASSERT(result != gpu::INVALID_CALL && "CreateVertexShader : INVALID CALL");
        ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateVertexShader : OUTOF VIDEO MEMORY");
        ASSERT(result != gpu::OUT_OF_MEMORY && "CreateVertexShader : E_OUTOFMEMORY");
    }
    if (mPixelShader20) {
        std::vector<std::uint32_t> words = shaderWords(SHADER_PER_PIXEL_LIGHTING_PIXEL);
        gpu::Result result =
            mDevice->createPixelShader(words.data(), words.size(), &mShaders[SHADER_PER_PIXEL_LIGHTING_PIXEL]);
        ASSERT(result != gpu::INVALID_CALL && "CreatePixelShader : INVALID CALL");
        ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreatePixelShader : OUTOF VIDEO MEMORY");
        ASSERT(result != gpu::OUT_OF_MEMORY && "CreatePixelShader : E_OUTOFMEMORY");
    }
}

void ManagerImpl::prepareShaders()
{
    // Every mode's pair, so that the first frame that draws with one does
    // not pay for its compile; a mode this hardware lacks has no shaders.
    for (const ModeShaders& mode : kModeShaders) {
        gpu::Shader* vertexShader = mShaders[mode.vertex].get();
        if (vertexShader != nullptr) {
            mDevice->prepareShaders(vertexShader, mode.pixel != SHADER_COUNT ? mShaders[mode.pixel].get() : nullptr);
        }
    }
}

void ManagerImpl::setShaders()
{
    // A mode the game never passes draws unlit.
    const bool known = mLightingMode >= LIGHTING_NONE && mLightingMode <= LIGHTING_PER_PIXEL;
    // The mode is checked before it indexes the table, as mLightingMode may hold a number outside
    // the three modes.
    const ModeShaders& mode = kModeShaders[known ? mLightingMode : LIGHTING_NONE];
    gpu::Shader* vertexShader = mShaders[mode.vertex].get();
    gpu::Shader* pixelShader = mode.pixel != SHADER_COUNT ? mShaders[mode.pixel].get() : nullptr;
    gpu::Result result = mDevice->setVertexShader(vertexShader);
    ASSERT(result != gpu::INVALID_CALL && "SetVertexShader : INVALID CALL");
    result = mDevice->setPixelShader(pixelShader);
    ASSERT(result != gpu::INVALID_CALL && "SetPixelShader : INVALID CALL");
}

void ManagerImpl::enablePixelShader(int lightingMode)
{
    // The fallback comes before the comparison below, so asking again for per-pixel lighting on
    // such hardware finds per-vertex lighting already set and changes no state.
    if (lightingMode == LIGHTING_PER_PIXEL && !mPixelShader20) {
        gDebugStream << "Graphics::enablePixelShader() : This hardware doesn't support pixel shader( > 2.0 ). do per "
                        "vertex."
                     << endl;
        lightingMode = LIGHTING_PER_VERTEX;
    }
    if (lightingMode == mLightingMode) {
        return;
    }
    mLightingMode = lightingMode;
    // The modes read their constants from different registers, vertex c10 to c19 or pixel c0 to
    // c10, so a new mode needs them sent again even when no light has changed.
    mLightingChanged = true;
    setShaders();
}

void ManagerImpl::setProjectionViewMatrix(const Math::Matrix44& matrix)
{
    // An equal matrix raises no flag, which spares the upload when the same camera is set every
    // frame.
    if (matrix != mProjectionViewMatrix) {
        mProjectionViewMatrix = matrix;
        mTransformChanged = true;
    }
}

void ManagerImpl::setWorldMatrix(const Math::Matrix34& matrix)
{
    if (matrix != mWorldMatrix) {
        mWorldMatrix = matrix;
        mTransformChanged = true;
    }
}

void ManagerImpl::sendLightingConstants()
{
    // The intensity is multiplied in here, so the shaders get one colour per light: a component of
    // 0.5 at intensity 2 is sent as 1. The fourth value is only filler for the register.
    float lightColors[4][4];
    for (int i = 0; i < 4; ++i) {
        lightColors[i][0] = mLightColor[i].x * mLightIntensity[i];
        lightColors[i][1] = mLightColor[i].y * mLightIntensity[i];
        lightColors[i][2] = mLightColor[i].z * mLightIntensity[i];
        lightColors[i][3] = 0.f;
    }

    if (mLightingMode == LIGHTING_PER_VERTEX) {
        // c10 to c19.
        float constants[10][4];
        copyRow(constants[0], mDiffuseColor);
        copyRow(constants[1], mAmbientColor);
        // Positions go as one row per axis, whereas the colours below go as one row per light. The
        // order of the rows is the register order, so it must agree with the shader.
        copyRow(constants[2], mLightPosX);
        copyRow(constants[3], mLightPosY);
        copyRow(constants[4], mLightPosZ);
        for (int i = 0; i < 4; ++i) {
            copyRow(constants[5 + i], lightColors[i]);
        }
        copyRow(constants[9], mEmissionColor);
        // The first 10 is the starting register, the last the number of four-float registers.
        gpu::Result result = mDevice->setVertexShaderConstantF(10, constants[0], 10);
        ASSERT(result != gpu::INVALID_CALL && "SetVertexShaderConstantF : INVALID CALL");
        return;
    }

    float diffuse[4];
    copyRow(diffuse, mDiffuseColor);
    // In the other two modes the vertex shader is sent the diffuse colour alone. Unlit drawing
    // needs nothing more and returns below; per-pixel lighting goes on to the pixel registers.
    gpu::Result result = mDevice->setVertexShaderConstantF(10, diffuse, 1);
    ASSERT(result != gpu::INVALID_CALL && "SetVertexShaderConstantF : INVALID CALL");
    if (mLightingMode != LIGHTING_PER_PIXEL) {
        return;
    }

    // Pixel c0 to c10. The specular colour carries the normalisation of the
    // highlight, (sharpness + 2) / (2 pi), so that a sharper highlight keeps
    // its energy.
    float sharpness = mSpecularColor.w;
    // 0.15915494 is 1 / (2 pi). A sharpness of 10 scales the colour by 12 * 0.15915494, about
    // 1.91, and a sharpness of 2 by about 0.64. The sharpness itself travels in w.
    Math::Vector4 specular(mSpecularColor.x * (sharpness + 2.f) * 0.15915494f,
                           mSpecularColor.y * (sharpness + 2.f) * 0.15915494f,
                           mSpecularColor.z * (sharpness + 2.f) * 0.15915494f, sharpness);
    float constants[11][4];
    copyRow(constants[0], mAmbientColor);
    copyRow(constants[1], mLightPosX);
    copyRow(constants[2], mLightPosY);
    copyRow(constants[3], mLightPosZ);
    copyRow(constants[4], mEyePosition);
    copyRow(constants[5], specular);
    for (int i = 0; i < 4; ++i) {
        copyRow(constants[6 + i], lightColors[i]);
    }
    copyRow(constants[10], mEmissionColor);
    result = mDevice->setPixelShaderConstantF(0, constants[0], 11);
    ASSERT(result != gpu::INVALID_CALL && "SetPixelShaderConstantF : INVALID CALL");
}

void ManagerImpl::sendTransformConstants()
{
    Math::Matrix44 transform;
    // The world matrix stands on the right, so a point is taken to world space first and then
    // through view and projection.
    transform.setMul(mProjectionViewMatrix, mWorldMatrix);
    // Half a back-buffer pixel to the left and up, so that texel centres land
    // on pixel centres.
    float dx = -1.f / static_cast<float>(mPresentParameters.backBufferWidth);
    // Clip space is 2 units wide, so at 640 pixels one pixel is 2/640 and half a pixel 1/640. The
    // back-buffer size is thus part of the transform, and a new size reaches the shader only with
    // the next upload.
    float dy = 1.f / static_cast<float>(mPresentParameters.backBufferHeight);
    for (int column = 0; column < 4; ++column) {
        // Adding dx times the w row moves x by dx * w, which the later division by w turns into
        // the same dx at every depth. Row 3 itself is not changed, so both additions read the
        // original values.
        transform(0, column) += dx * transform(3, column);
        transform(1, column) += dy * transform(3, column);
    }
    Math::Matrix34 invTransposedWorld;
    // Normals need the inverse transpose to stay at right angles to a surface under uneven
    // scaling: where x is stretched by 2, the normal's x is halved. A world matrix that scales an
    // axis to 0 has no inverse.
    invTransposedWorld.setInverse(mWorldMatrix);
    invTransposedWorld.transpose();

    // c0 to c9: gTransform, gWorldMatrix, gInvTransposedWorldMatrix.
    float constants[10][4];
    for (int row = 0; row < 4; ++row) {
        copyRow(constants[row], &transform.m[row * 4]);
    }
    // The world matrices have three rows, filling c4 to c6 and c7 to c9 after the four rows of the
    // transform. Each row is four consecutive floats in m, hence row * 4.
    for (int row = 0; row < 3; ++row) {
        copyRow(constants[4 + row], &mWorldMatrix.m[row * 4]);
        copyRow(constants[7 + row], &invTransposedWorld.m[row * 4]);
    }
    gpu::Result result = mDevice->setVertexShaderConstantF(0, constants[0], 10);
    ASSERT(result != gpu::INVALID_CALL && "SetVertexShaderConstantF : INVALID CALL");
}

} // namespace Tarvik::Graphics
