/*
 * Keeps the device's render, sampler and texture-stage states and carries them to GL. A setter
 * refuses bad input before it stores anything, then either issues the GL calls at once or, for
 * what the fragment program works out, moves mFixedSerial on. Textures are different: setTexture
 * only records a pointer, and bindStages later binds the stages whose GL name has changed.
 * createObjects must come first, since applyDefaults uses the vertex array, samplers and white
 * texture it makes.
 */
#include "platform/gpu/OpenGLDevice.h"

#include <algorithm>

// Render, sampler and texture-stage states with the semantics of the device
// the engine was written for, and the defaults a new or reset device has.

namespace platform::gpu::opengl {
namespace {

// The range checks lean on the order of the enumerators. States that fall to the default are
// switches, where any value but 0 means on.
bool validValue(RenderState state, unsigned value)
{
    switch (state) {
    case RS_CULLMODE: return value >= CULLMODE_NONE && value <= CULLMODE_CCW;
    case RS_SRCBLEND:
    case RS_DESTBLEND: return value >= BLENDFACTOR_ZERO && value <= BLENDFACTOR_INVDESTCOLOR;
    case RS_ALPHAREF: return value <= 255;
    case RS_ALPHAFUNC: return value >= CMP_NEVER && value <= CMP_ALWAYS;
    default: return true;
    }
}

bool validValue(SamplerState state, unsigned value)
{
    switch (state) {
    case SAMP_MAXANISOTROPY: return value >= 1;
    case SAMP_ADDRESSU:
    case SAMP_ADDRESSV: return value == TADDRESS_WRAP || value == TADDRESS_CLAMP;
    // The three filter states share this check, so anisotropic also passes for magnification and
    // between levels, where setSamplerParameters treats it as linear.
    default: return value <= TEXF_ANISOTROPIC;
    }
}

bool validValue(TextureStageState state, unsigned value)
{
    return state == TSS_ALPHAOP ? value >= TOP_DISABLE && value <= TOP_MODULATE : value <= TA_TEXTURE;
}

void enable(GLenum capability, bool on)
{
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

GLint wrapMode(unsigned value)
{
    return value == TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

} // namespace

GLenum blendFactor(unsigned value)
{
    switch (value) {
    case BLENDFACTOR_ZERO: return GL_ZERO;
    case BLENDFACTOR_ONE: return GL_ONE;
    case BLENDFACTOR_SRCCOLOR: return GL_SRC_COLOR;
    case BLENDFACTOR_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLENDFACTOR_SRCALPHA: return GL_SRC_ALPHA;
    case BLENDFACTOR_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLENDFACTOR_DESTALPHA: return GL_DST_ALPHA;
    case BLENDFACTOR_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLENDFACTOR_DESTCOLOR: return GL_DST_COLOR;
    case BLENDFACTOR_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ZERO;
    }
}

// The states array is indexed by SamplerState. A maxAnisotropy of 0 means the driver has no such
// extension, and the parameter is then left untouched.
void setSamplerParameters(GLuint name, const unsigned* states, unsigned maxAnisotropy)
{
    bool minLinear = states[SAMP_MINFILTER] >= TEXF_LINEAR;
    GLint minFilter;
    switch (states[SAMP_MIPFILTER]) {
    case TEXF_NONE: minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break; // level 0 only
    case TEXF_POINT: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    }
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, states[SAMP_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, wrapMode(states[SAMP_ADDRESSU]));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, wrapMode(states[SAMP_ADDRESSV]));
    if (maxAnisotropy > 0) {
        // The maximum anisotropy counts only for anisotropic minification.
        unsigned anisotropy =
            states[SAMP_MINFILTER] == TEXF_ANISOTROPIC ? std::min(states[SAMP_MAXANISOTROPY], maxAnisotropy) : 1;
        // The request is capped at the driver's limit: 16 asked of a driver that allows 8 gives 8,
        // and with a linear minification filter the same request gives 1.
        glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(anisotropy));
    }
}

void applyFixedStates()
{
    glDisable(GL_DITHER);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    // The choice of face in RS_CULLMODE rests on this winding, so the two must change together.
    glFrontFace(GL_CCW);
    glBlendEquation(GL_FUNC_ADD);
    glPointSize(1.f);
    glLineWidth(1.f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

Result OpenGLDevice::createObjects()
{
    discardErrors();
    glGenVertexArrays(1, &mVertexArray);
    glGenSamplers(kStageCount, mSamplers);
    // The constructors of textures and buffers read these two flags to choose between a GL clear
    // and an upload of zeros, so they are set before any is created.
    mLink->clearsTextures = epoxy_has_gl_extension("GL_ARB_clear_texture");
    mLink->clearsBuffers = epoxy_has_gl_extension("GL_ARB_clear_buffer_object");
    mAnisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    if (mAnisotropy) {
        float maxAnisotropy = 1.f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        // The limit is kept at 1 or more, because setSamplerParameters takes 0 to mean that the
        // extension is absent.
        mMaxAnisotropy = std::max(1u, static_cast<unsigned>(maxAnisotropy));
    }

    // What a stage without a texture samples.
    const std::uint32_t white = 0xffffffffu;
    glGenTextures(1, &mWhiteTexture);
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    // With level 0 as the last level the texture is complete under any mip filter; GL's default of
    // 1000 would leave it incomplete for a sampler that reads mip levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    mFixedStage = std::make_unique<GLShader>(mLink, true, fixedStageSource());
    if (!mFixedStage->compiles(BUILD_PLAIN, programCache())) {
        return INVALID_CALL;
    }
    // Comes after the white texture is made, since every stage is bound to it here.
    applyDefaults();
    return glGetError() == GL_NO_ERROR ? OK : NOT_AVAILABLE;
}

// Stores each default and issues it to GL without comparing, so the result does not depend on what
// GL or the device held before.
void OpenGLDevice::applyDefaults()
{
    applyFixedStates();

    mRenderStates[RS_ZENABLE] = 1;
    mRenderStates[RS_ZWRITEENABLE] = 1;
    mRenderStates[RS_CULLMODE] = CULLMODE_CCW;
    mRenderStates[RS_ALPHATESTENABLE] = 0;
    mRenderStates[RS_ALPHABLENDENABLE] = 0;
    mRenderStates[RS_SRCBLEND] = BLENDFACTOR_ONE;
    mRenderStates[RS_DESTBLEND] = BLENDFACTOR_ZERO;
    mRenderStates[RS_ALPHAREF] = 0;
    mRenderStates[RS_ALPHAFUNC] = CMP_ALWAYS;
    // Runs once all the values are stored, because applying either blend factor reads the other as
    // well.
    for (unsigned state = 0; state < RS_COUNT; ++state) {
        applyRenderState(static_cast<RenderState>(state));
    }

    for (unsigned stage = 0; stage < kStageCount; ++stage) {
        mSamplerStates[stage][SAMP_MINFILTER] = TEXF_POINT;
        mSamplerStates[stage][SAMP_MAGFILTER] = TEXF_POINT;
        mSamplerStates[stage][SAMP_MIPFILTER] = TEXF_NONE;
        mSamplerStates[stage][SAMP_MAXANISOTROPY] = 1;
        mSamplerStates[stage][SAMP_ADDRESSU] = TADDRESS_WRAP;
        mSamplerStates[stage][SAMP_ADDRESSV] = TADDRESS_WRAP;
        applySampler(stage);
        mStageStates[stage][TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        mStageStates[stage][TSS_ALPHAARG2] = TA_CURRENT;
        mTextures[stage] = nullptr;
        bindStage(stage);
    }

    mDeclaration = nullptr;
    mVertexShader = nullptr;
    mPixelShader = nullptr;
    mStream = nullptr;
    mStreamOffset = 0;
    mStreamStride = 0;
    mIndices = nullptr;
    mLayoutStale = true;
    glBindVertexArray(mVertexArray);
    // The index buffer binding is part of the vertex array, so the device's own array has to be
    // bound before this clears it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    mUsedProgram = 0;

    std::fill(&mVertexConstants[0][0], &mVertexConstants[0][0] + kVertexConstantCount * 4, 0.f);
    std::fill(&mPixelConstants[0][0], &mPixelConstants[0][0] + kPixelConstantCount * 4, 0.f);
    ++mVertexSerial;
    ++mPixelSerial;
    ++mFixedSerial;
}

Result OpenGLDevice::setRenderState(RenderState state, unsigned value)
{
    if (state >= RS_COUNT || !validValue(state, value)) {
        return INVALID_CALL;
    }
    mRenderStates[state] = value;
    applyRenderState(state);
    return OK;
}

void OpenGLDevice::applyRenderState(RenderState state)
{
    unsigned value = mRenderStates[state];
    switch (state) {
    case RS_ZENABLE: enable(GL_DEPTH_TEST, value != 0); break;
    case RS_ZWRITEENABLE: glDepthMask(value != 0 ? GL_TRUE : GL_FALSE); break;
    case RS_CULLMODE:
        // Back-buffer rows are stored top first, so GL sees the picture
        // mirrored: a triangle wound clockwise on screen has a positive area
        // in GL's window coordinates and is what GL calls front-facing.
        enable(GL_CULL_FACE, value != CULLMODE_NONE);
        // Culling clockwise triangles therefore drops GL's front faces. For CULLMODE_NONE the face
        // set here has no effect, as culling is off.
        glCullFace(value == CULLMODE_CW ? GL_FRONT : GL_BACK);
        break;
    case RS_ALPHABLENDENABLE: enable(GL_BLEND, value != 0); break;
    case RS_SRCBLEND:
    case RS_DESTBLEND:
        // GL takes both factors in one call, so a change to either sends the stored pair.
        glBlendFunc(blendFactor(mRenderStates[RS_SRCBLEND]), blendFactor(mRenderStates[RS_DESTBLEND]));
        break;
    case RS_ALPHATESTENABLE:
    case RS_ALPHAREF:
    case RS_ALPHAFUNC:
        // The alpha test runs in the fragment program.
        ++mFixedSerial;
        break;
    case RS_COUNT: break;
    }
}

Result OpenGLDevice::setSamplerState(unsigned sampler, SamplerState state, unsigned value)
{
    if (sampler >= kStageCount || state >= SAMP_COUNT || !validValue(state, value)) {
        return INVALID_CALL;
    }
    mSamplerStates[sampler][state] = value;
    applySampler(sampler);
    return OK;
}

void OpenGLDevice::applySampler(unsigned sampler)
{
    GLuint name = mSamplers[sampler];
    setSamplerParameters(name, mSamplerStates[sampler], mAnisotropy ? mMaxAnisotropy : 0);
    // A bound sampler object overrides the filter and wrap parameters of whatever texture is on
    // the unit, so these states stay with the stage when its texture changes.
    glBindSampler(sampler, name);
}

Result OpenGLDevice::setTextureStageState(unsigned stage, TextureStageState state, unsigned value)
{
    if (stage >= kStageCount || state >= TSS_COUNT || !validValue(state, value)) {
        return INVALID_CALL;
    }
    mStageStates[stage][state] = value;
    ++mFixedSerial;
    return OK;
}

// The pointer is not owned: a texture that is destroyed clears itself from the stages through
// forget. Null is allowed and makes the stage sample white.
Result OpenGLDevice::setTexture(unsigned stage, Texture* texture)
{
    if (stage >= kStageCount) {
        return INVALID_CALL;
    }
    mTextures[stage] = static_cast<GLTexture*>(texture);
    return OK;
}

// Binds unconditionally and notes the name, which bindStages compares against. It leaves this
// stage's unit active.
void OpenGLDevice::bindStage(unsigned stage)
{
    GLuint name = mTextures[stage] != nullptr ? mTextures[stage]->name() : mWhiteTexture;
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, name);
    mStageNames[stage] = name;
}

void OpenGLDevice::bindStages()
{
    for (unsigned stage = 0; stage < kStageCount; ++stage) {
        GLuint name = mTextures[stage] != nullptr ? mTextures[stage]->name() : mWhiteTexture;
        // Names are compared rather than pointers, since replaceStore can give the same texture a
        // new name. A stage reset to 0 by forgetName never matches a generated name, so it is
        // bound again.
        if (name != mStageNames[stage]) {
            bindStage(stage);
        }
        // Marked even when the binding stands: unlockRect compares this frame number to decide
        // whether a texture of one level gets a replacement store instead of a write into the one
        // in use.
        if (mTextures[stage] != nullptr) {
            mTextures[stage]->markDrawn(mFrameNumber);
        }
    }
}

} // namespace platform::gpu::opengl
