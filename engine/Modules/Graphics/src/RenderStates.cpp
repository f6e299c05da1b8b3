/*
 * Turns the game's modes into device states and keeps a copy of what was last sent, so that a
 * setter calls the device only for a value that differs. This works only while the copy matches
 * the device, which is why applyDefaultStates sends all of it after creation and after a reset.
 * The best filters are derived once from the capabilities and come into force through
 * setTextureFilter. prepareStates lists the combinations of blend, depth and address states ahead
 * of the draws that use them.
 */
#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"

#include <vector>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

namespace {

// The four states that a blend mode fixes together. When alphaBlend is false the factors do not
// affect the picture, but they are still sent and remembered.
struct BlendSetting {
    bool alphaBlend;
    unsigned srcBlend;
    unsigned destBlend;
    bool alphaTest;
};

// Indexed by BlendMode.
const BlendSetting kBlendSettings[] = {
    {false, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_INVSRCALPHA, true},
    {true, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_INVSRCALPHA, false},
    {true, gpu::BLENDFACTOR_SRCALPHA, gpu::BLENDFACTOR_ONE, false},
    {true, gpu::BLENDFACTOR_DESTCOLOR, gpu::BLENDFACTOR_ZERO, true},
    {true, gpu::BLENDFACTOR_INVDESTCOLOR, gpu::BLENDFACTOR_ZERO, true},
    {true, gpu::BLENDFACTOR_ONE, gpu::BLENDFACTOR_INVSRCALPHA, true},
};

unsigned bestFilter(unsigned caps)
{
    // Takes the best kind the capability bits offer. Point is the fallback and its own bit is not
    // tested.
    if (caps & gpu::FILTER_CAP_ANISOTROPIC) {
        return gpu::TEXF_ANISOTROPIC;
    }
    return (caps & gpu::FILTER_CAP_LINEAR) ? gpu::TEXF_LINEAR : gpu::TEXF_POINT;
}

} // namespace

void ManagerImpl::chooseBestFilters()
{
    mBestMinFilter = bestFilter(mCapabilities.minFilterCaps);
    mBestMagFilter = bestFilter(mCapabilities.magFilterCaps);
    // Mip filtering has its own order of choice, without anisotropic. With none, the smaller
    // levels are not sampled.
    if (mCapabilities.mipFilterCaps & gpu::FILTER_CAP_LINEAR) {
        mBestMipFilter = gpu::TEXF_LINEAR;
    } else if (mCapabilities.mipFilterCaps & gpu::FILTER_CAP_POINT) {
        mBestMipFilter = gpu::TEXF_POINT;
    } else {
        mBestMipFilter = gpu::TEXF_NONE;
    }
}

void ManagerImpl::setRenderState(gpu::RenderState state, unsigned value)
{
    // Sends without comparing, so the caller keeps the remembered value in step.
    // applyDefaultStates depends on this to send values that have not changed.
    gpu::Result result = mDevice->setRenderState(state, value);
    ASSERT(result != gpu::INVALID_CALL && "SetRenderState : INVALID CALL");
}

void ManagerImpl::setSamplerState(gpu::SamplerState state, unsigned value)
{
    // Only sampler 0 is set, so one remembered value per state is enough.
    gpu::Result result = mDevice->setSamplerState(0, state, value);
    ASSERT(result != gpu::INVALID_CALL && "SetSamplerState : INVALID CALL");
}

void ManagerImpl::enableDepthTest(bool enable)
{
    // The remembered value changes together with the device's. A state sent past these members
    // would make a later call with the old value do nothing.
    if (enable != mDepthTest) {
        mDepthTest = enable;
        gpu::Result result = mDevice->setRenderState(gpu::RS_ZENABLE, enable ? 1 : 0);
        ASSERT(result != gpu::INVALID_CALL && "SetRenderState error : INVALID CALL");
    }
}

void ManagerImpl::enableDepthWrite(bool enable)
{
    if (enable != mDepthWrite) {
        mDepthWrite = enable;
        gpu::Result result = mDevice->setRenderState(gpu::RS_ZWRITEENABLE, enable ? 1 : 0);
        ASSERT(result != gpu::INVALID_CALL && "SetRenderState error : INVALID CALL");
    }
}

void ManagerImpl::setCullMode(int cullMode)
{
    // A value that is neither of the two culling modes turns culling off.
    unsigned value = gpu::CULLMODE_NONE;
    if (cullMode == CULL_COUNTERCLOCKWISE) {
        value = gpu::CULLMODE_CCW;
    } else if (cullMode == CULL_CLOCKWISE) {
        value = gpu::CULLMODE_CW;
    }
    if (value != mCullMode) {
        mCullMode = value;
        setRenderState(gpu::RS_CULLMODE, value);
    }
}

void ManagerImpl::setBlendMode(int blendMode)
{
    // An unknown mode is drawn as additive, which also keeps the index inside the table. A new
    // mode needs both a table row and a wider range here.
    if (blendMode < BLEND_OPAQUE || blendMode > BLEND_PREMULTIPLIED_ALPHA) {
        blendMode = BLEND_ADDITIVE;
    }
    const BlendSetting& setting = kBlendSettings[blendMode];
    // Each state is compared by itself, so going from the second table row to the third sends only
    // the destination factor.
    if (setting.alphaBlend != mAlphaBlend) {
        mAlphaBlend = setting.alphaBlend;
        setRenderState(gpu::RS_ALPHABLENDENABLE, mAlphaBlend ? 1 : 0);
    }
    if (setting.destBlend != mDestBlend) {
        mDestBlend = setting.destBlend;
        setRenderState(gpu::RS_DESTBLEND, mDestBlend);
    }
    if (setting.srcBlend != mSrcBlend) {
        mSrcBlend = setting.srcBlend;
        setRenderState(gpu::RS_SRCBLEND, mSrcBlend);
    }
    if (setting.alphaTest != mAlphaTest) {
        mAlphaTest = setting.alphaTest;
        setRenderState(gpu::RS_ALPHATESTENABLE, mAlphaTest ? 1 : 0);
    }
}

void ManagerImpl::setTextureFilter(int textureFilter)
{
    // Kept apart from the three device filters because applyDefaultStates needs the choice itself
    // to apply it again.
    mTextureFilter = textureFilter;
    unsigned minFilter = gpu::TEXF_NONE, magFilter = gpu::TEXF_NONE, mipFilter = gpu::TEXF_NONE;
    // The mip filter stays at none here, so point filtering samples the full-size level only.
    if (textureFilter == TEXTURE_FILTER_POINT) {
        minFilter = gpu::TEXF_POINT;
        magFilter = gpu::TEXF_POINT;
    } else if (textureFilter == TEXTURE_FILTER_BEST) {
        minFilter = mBestMinFilter;
        magFilter = mBestMagFilter;
        mipFilter = mBestMipFilter;
    }
    if (minFilter != mMinFilter) {
        mMinFilter = minFilter;
        setSamplerState(gpu::SAMP_MINFILTER, minFilter);
    }
    if (magFilter != mMagFilter) {
        mMagFilter = magFilter;
        setSamplerState(gpu::SAMP_MAGFILTER, magFilter);
    }
    if (mipFilter != mMipFilter) {
        mMipFilter = mipFilter;
        setSamplerState(gpu::SAMP_MIPFILTER, mipFilter);
    }
}

void ManagerImpl::setTextureAddress(int textureAddress)
{
    // Anything other than clamp repeats the texture.
    unsigned address = textureAddress == TEXTURE_ADDRESS_CLAMP ? gpu::TADDRESS_CLAMP : gpu::TADDRESS_WRAP;
    if (address != mAddress) {
        mAddress = address;
        // Both axes share the one remembered mode, so they have to be sent together.
        setSamplerState(gpu::SAMP_ADDRESSU, address);
        setSamplerState(gpu::SAMP_ADDRESSV, address);
    }
}

void ManagerImpl::prepareStates()
{
    // Every set the manager's own states can make, in the order of its
    // tables, so that the common ones (an opaque and a linear blend, depth
    // on, a texture repeated) come first; the filter is the one in force.
    std::vector<gpu::DrawStates> sets;
    // Six blend rows, times two choices each for depth test, depth write, address and mipmapping,
    // make 96 sets.
    for (const BlendSetting& blend : kBlendSettings) {
        for (bool depthTest : {true, false}) {
            for (bool depthWrite : {true, false}) {
                for (unsigned address : {gpu::TADDRESS_WRAP, gpu::TADDRESS_CLAMP}) {
                    for (bool mipmapped : {true, false}) {
                        gpu::DrawStates states;
                        states.depthTest = depthTest ? 1 : 0;
                        states.depthWrite = depthWrite ? 1 : 0;
                        states.alphaBlend = blend.alphaBlend ? 1 : 0;
                        states.srcBlend = blend.srcBlend;
                        states.destBlend = blend.destBlend;
                        // Taken from the filters last sent, so these sets do not cover a filter
                        // chosen later.
                        states.minFilter = mMinFilter;
                        states.magFilter = mMagFilter;
                        states.mipFilter = mMipFilter;
                        states.address = address;
                        states.mipmapped = mipmapped;
                        sets.push_back(states);
                    }
                }
            }
        }
    }
    // The list is only handed over; the remembered states and those in force stay as they are.
    gpu::Result result = mDevice->prepareStates(sets.data(), sets.size());
    ASSERT(result != gpu::INVALID_CALL && "PrepareStates : INVALID CALL");
}

void ManagerImpl::applyDefaultStates()
{
    // The declaration and the shaders must exist by now, so the constructor makes them before
    // completeCreation calls this.
    gpu::Result result = mDevice->setVertexDeclaration(mVertexDeclaration.get());
    ASSERT(result != gpu::INVALID_CALL && "SetVertexDeclaration : INVALID CALL");
    setShaders();

    // With the alpha test on, an alpha of 128 passes and 127 is dropped. No member remembers these
    // two values, so they are sent here each time.
    setRenderState(gpu::RS_ALPHAREF, 128);
    setRenderState(gpu::RS_ALPHAFUNC, gpu::CMP_GREATEREQUAL);

    // Stage 0 multiplies alpha by the diffuse alpha, so the material's transparency also acts on
    // textured surfaces.
    result = mDevice->setTextureStageState(0, gpu::TSS_ALPHAOP, gpu::TOP_MODULATE);
    ASSERT(result != gpu::INVALID_CALL && "SetTextureStageState : INVALID CALL");
    result = mDevice->setTextureStageState(0, gpu::TSS_ALPHAARG2, gpu::TA_DIFFUSE);
    ASSERT(result != gpu::INVALID_CALL && "SetTextureStageState : INVALID CALL");

    // A reset left the device at its defaults: the cache goes out whole.
    setRenderState(gpu::RS_SRCBLEND, mSrcBlend);
    // The limit matters only while an anisotropic filter is in force, but it is sent regardless,
    // so that a later change of filter need not send it.
    setSamplerState(gpu::SAMP_MAXANISOTROPY, mMaxAnisotropy);
    setRenderState(gpu::RS_CULLMODE, mCullMode);
    setRenderState(gpu::RS_ZENABLE, mDepthTest ? 1 : 0);
    setRenderState(gpu::RS_ZWRITEENABLE, mDepthWrite ? 1 : 0);
    setRenderState(gpu::RS_ALPHABLENDENABLE, mAlphaBlend ? 1 : 0);
    setRenderState(gpu::RS_DESTBLEND, mDestBlend);
    setRenderState(gpu::RS_ALPHATESTENABLE, mAlphaTest ? 1 : 0);
    // These go out before the setTextureFilter call at the end, which compares against them and
    // sends nothing for a filter that is already remembered.
    setSamplerState(gpu::SAMP_MINFILTER, mMinFilter);
    setSamplerState(gpu::SAMP_MAGFILTER, mMagFilter);
    setSamplerState(gpu::SAMP_MIPFILTER, mMipFilter);
    setSamplerState(gpu::SAMP_ADDRESSU, mAddress);
    setSamplerState(gpu::SAMP_ADDRESSV, mAddress);

    forgetBindings();
    // Both flags are raised so that the constants are sent again even if the game sets no new
    // light or matrix after a reset.
    mLightingChanged = true;
    mTransformChanged = true;

    // The game's chosen filter (the best one until it chooses) survives a
    // reset.
    setTextureFilter(mTextureFilter);
}

} // namespace Tarvik::Graphics
