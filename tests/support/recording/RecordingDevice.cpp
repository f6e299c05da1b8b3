/*
 * Implements a graphics system, device and resources that draw nothing. A call typically takes its
 * result from the shared Recorder, which gives OK unless a test injected another, and then logs
 * itself there. The system makes devices and devices make resources, all holding the same
 * Recorder, so the log outlives them. Textures and buffers own real memory, so writes through a
 * lock have somewhere to go. Most checks for wrong use come after the logging, so a call refused
 * with INVALID_CALL can stand in the log without a failure mark.
 */
#include "RecordingDevice.h"

#include <algorithm>
#include <cstdio>

namespace platform::gpu {
namespace {

// Shared by device creation and reset, so both log their parameters in one form, such as "1280x720
// windowed vsync=1 multisample=0/0".
std::string describe(const PresentParameters& p)
{
    char text[160];
    std::snprintf(text, sizeof(text), "%dx%d %s vsync=%d multisample=%d/%u", p.backBufferWidth, p.backBufferHeight,
                  p.windowed ? "windowed" : "fullscreen", p.vsync ? 1 : 0, p.multisample ? 1 : 0, p.multisampleQuality);
    return text;
}

// What every recording resource shares: its number and the recorder its
// calls are logged to.
class Numbered {
public:
    // The number is read through the member because the parameter has been moved from by then.
    // This relies on mRecorder being declared before mNumber, as members are initialised in the
    // order of their declaration.
    explicit Numbered(std::shared_ptr<Recorder> recorder)
        : mRecorder(std::move(recorder)), mNumber(++mRecorder->lastResourceNumber)
    {
    }

    std::string name() const { return "#" + std::to_string(mNumber); }

protected:
    // The result is taken first because the log line carries it. Injection goes by the bare call
    // name while the log adds the number, as in "Lock #3", so an injected failure hits whichever
    // resource makes that call next.
    Result call(const std::string& callName, const std::string& arguments)
    {
        Result result = mRecorder->take(callName);
        mRecorder->record(callName + " " + name() + (arguments.empty() ? "" : " " + arguments), result);
        return result;
    }

    std::shared_ptr<Recorder> mRecorder;

private:
    int mNumber;
};

// Each mip level has its own block of 32-bit texels, sized once in the constructor, so a pointer
// given out by lockRect stays valid as long as the texture lives.
class RecordingTexture : public Texture, public Numbered {
public:
    RecordingTexture(std::shared_ptr<Recorder> recorder, int width, int height, unsigned levels)
        : Numbered(std::move(recorder)), mWidth(width), mHeight(height)
    {
        // Sides halve from level to level but stop at 1: 8x2 with 4 levels gives 8x2, 4x1, 2x1 and
        // 1x1.
        for (unsigned level = 0; level < levels; ++level) {
            int w = std::max(1, width >> level);
            int h = std::max(1, height >> level);
            mLevels.push_back({w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h), false});
        }
    }

    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    unsigned levelCount() const override { return static_cast<unsigned>(mLevels.size()); }

    Result lockRect(unsigned level, const Rect* rect, LockedRect* locked) override
    {
        // Three hurdles follow in turn: an injected failure, a level that does not exist or is
        // already locked, and a rectangle that leaves the level. Until all are passed, neither the
        // level's lock nor *locked changes.
        Result result = call("LockRect", std::to_string(level));
        if (result != OK) {
            return result;
        }
        if (level >= mLevels.size() || mLevels[level].locked) {
            return INVALID_CALL;
        }
        Level& l = mLevels[level];
        Rect whole{0, 0, l.width, l.height};
        // A null rectangle means the whole level.
        const Rect& r = rect != nullptr ? *rect : whole;
        // Right and bottom are exclusive, so they may equal the level's size, and an empty
        // rectangle passes too.
        if (r.left < 0 || r.top < 0 || r.right > l.width || r.bottom > l.height || r.left > r.right ||
            r.top > r.bottom) {
            return INVALID_CALL;
        }
        l.locked = true;
        // The pitch is the whole level's even when only a part is locked. In a level 8 texels
        // wide, a rectangle from left 2, top 1 starts at texel 1 * 8 + 2 = 10, and its next row
        // lies 32 bytes further on.
        locked->pitch = l.width * 4;
        locked->bits = l.texels.data() + static_cast<std::size_t>(r.top) * l.width + r.left;
        return OK;
    }

    Result unlockRect(unsigned level) override
    {
        Result result = call("UnlockRect", std::to_string(level));
        // Only a call that would otherwise succeed is checked for a missing level or a missing
        // lock. An injected failure is returned as it is and leaves the level locked.
        if (result == OK && (level >= mLevels.size() || !mLevels[level].locked)) {
            return INVALID_CALL;
        }
        if (result == OK) {
            mLevels[level].locked = false;
        }
        return result;
    }

private:
    struct Level {
        int width;
        int height;
        std::vector<std::uint32_t> texels;
        // Set from a successful lockRect to its unlockRect. It is kept per level, so different
        // levels can be locked at the same time.
        bool locked;
    };

    int mWidth;
    int mHeight;
    std::vector<Level> mLevels;
};

// Vertex and index buffers: bytes held in memory, locked whole.
template <typename Interface>
class RecordingBuffer : public Interface, public Numbered {
public:
    // The bytes start as zeros and are never resized, so the pointer from lock stays valid as long
    // as the buffer lives.
    RecordingBuffer(std::shared_ptr<Recorder> recorder, unsigned bytes) : Numbered(std::move(recorder)), mBytes(bytes)
    {
    }

    unsigned size() const override { return static_cast<unsigned>(mBytes.size()); }

    Result lock(void** data) override
    {
        Result result = call("Lock", "");
        // A second lock without an unlock between is refused and leaves *data untouched.
        if (result == OK && mLocked) {
            return INVALID_CALL;
        }
        if (result == OK) {
            mLocked = true;
            *data = mBytes.data();
        }
        return result;
    }

    Result unlock() override
    {
        Result result = call("Unlock", "");
        if (result == OK && !mLocked) {
            return INVALID_CALL;
        }
        // This also runs after an injected failure, so the buffer then counts as unlocked, whereas
        // a texture level stays locked in that case.
        mLocked = false;
        return result;
    }

private:
    std::vector<unsigned char> mBytes;
    bool mLocked = false;
};

// Carries nothing but its number: the elements given at creation are not kept, and the log shows
// only their count.
class RecordingDeclaration : public VertexDeclaration, public Numbered {
public:
    using Numbered::Numbered;
};

// Stands for vertex and pixel shaders alike; only the line of the creating call tells which of the
// two a number belongs to.
class RecordingShader : public Shader, public Numbered {
public:
    using Numbered::Numbered;
};

// The cast goes sideways, from the resource's interface to its other base, Numbered. It would give
// null for an object that is not Numbered, so only resources made by a recording device may be
// passed here.
template <typename Resource>
std::string numberOf(Resource* resource)
{
    return resource == nullptr ? std::string("null") : dynamic_cast<Numbered*>(resource)->name();
}

// The count is in registers of four floats, so 2 writes eight numbers. The %g format drops
// trailing zeros: 1.0f is logged as "1" and 0.5f as "0.5".
std::string floats(const float* data, unsigned count)
{
    std::string text;
    char value[32];
    for (unsigned i = 0; i < count * 4; ++i) {
        std::snprintf(value, sizeof(value), "%s%g", i == 0 ? "" : " ", data[i]);
        text += value;
    }
    return text;
}

// Has no state besides the recorder, so the last parameters and constants can still be read there
// after the device is gone.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(std::shared_ptr<Recorder> recorder) : mRecorder(std::move(recorder)) {}

    Result setRenderState(RenderState state, unsigned value) override
    {
        return call("SetRenderState", std::string(renderStateName(state)) + " " + std::to_string(value));
    }

    Result setSamplerState(unsigned sampler, SamplerState state, unsigned value) override
    {
        return call("SetSamplerState", std::to_string(sampler) + " " + samplerStateName(state) + " " +
                                           std::to_string(value));
    }

    Result setTextureStageState(unsigned stage, TextureStageState state, unsigned value) override
    {
        return call("SetTextureStageState", std::to_string(stage) + " " + textureStageStateName(state) + " " +
                                                std::to_string(value));
    }

    Result createTexture(int width, int height, unsigned levels, std::unique_ptr<Texture>* texture) override
    {
        return create("CreateTexture",
                      std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(levels), texture,
                      [&] { return std::make_unique<RecordingTexture>(mRecorder, width, height, levels); });
    }

    Result createVertexBuffer(unsigned bytes, std::unique_ptr<VertexBuffer>* buffer) override
    {
        return create("CreateVertexBuffer", std::to_string(bytes), buffer,
                      [&] { return std::make_unique<RecordingBuffer<VertexBuffer>>(mRecorder, bytes); });
    }

    Result createIndexBuffer(unsigned bytes, std::unique_ptr<IndexBuffer>* buffer) override
    {
        return create("CreateIndexBuffer", std::to_string(bytes), buffer,
                      [&] { return std::make_unique<RecordingBuffer<IndexBuffer>>(mRecorder, bytes); });
    }

    Result createVertexDeclaration(const VertexElement*, unsigned count,
                                   std::unique_ptr<VertexDeclaration>* declaration) override
    {
        return create("CreateVertexDeclaration", std::to_string(count), declaration,
                      [&] { return std::make_unique<RecordingDeclaration>(mRecorder); });
    }

    Result createVertexShader(const std::uint32_t*, std::size_t words, std::unique_ptr<Shader>* shader) override
    {
        return create("CreateVertexShader", std::to_string(words), shader,
                      [&] { return std::make_unique<RecordingShader>(mRecorder); });
    }

    Result createPixelShader(const std::uint32_t*, std::size_t words, std::unique_ptr<Shader>* shader) override
    {
        return create("CreatePixelShader", std::to_string(words), shader,
                      [&] { return std::make_unique<RecordingShader>(mRecorder); });
    }

    Result setVertexDeclaration(VertexDeclaration* declaration) override
    {
        return call("SetVertexDeclaration", numberOf(declaration));
    }

    Result setVertexShader(Shader* shader) override { return call("SetVertexShader", numberOf(shader)); }
    Result setPixelShader(Shader* shader) override { return call("SetPixelShader", numberOf(shader)); }
    Result prepareShaders(Shader* vertex, Shader* pixel) override
    {
        return call("PrepareShaders", numberOf(vertex) + " " + numberOf(pixel));
    }
    Result prepareStates(const DrawStates* sets, std::size_t count) override
    {
        // A null list is accepted only with a count of 0. Otherwise the call is refused before it
        // reaches the recorder, so it is not logged and uses up no injected result.
        return sets == nullptr && count != 0 ? INVALID_CALL : call("PrepareStates", std::to_string(count));
    }

    Result setVertexShaderConstantF(unsigned start, const float* data, unsigned count) override
    {
        // The 32 must match the size of the recorder's vertexConstants, as it is the limit the
        // copy is checked against; the same goes for the 16 of the pixel registers below.
        return constants("SetVertexShaderConstantF", mRecorder->vertexConstants, 32, start, data, count);
    }

    Result setPixelShaderConstantF(unsigned start, const float* data, unsigned count) override
    {
        return constants("SetPixelShaderConstantF", mRecorder->pixelConstants, 16, start, data, count);
    }

    Result setTexture(unsigned stage, Texture* texture) override
    {
        return call("SetTexture", std::to_string(stage) + " " + numberOf(texture));
    }

    Result setStreamSource(unsigned stream, VertexBuffer* buffer, unsigned offset, unsigned stride) override
    {
        return call("SetStreamSource", std::to_string(stream) + " " + numberOf(buffer) + " " + std::to_string(offset) +
                                           " " + std::to_string(stride));
    }

    Result setIndices(IndexBuffer* buffer) override { return call("SetIndices", numberOf(buffer)); }

    Result drawPrimitive(PrimitiveKind kind, unsigned startVertex, unsigned primitiveCount) override
    {
        // The kind is logged as its number, unlike render states, which are logged by name.
        return call("DrawPrimitive",
                    std::to_string(kind) + " " + std::to_string(startVertex) + " " + std::to_string(primitiveCount));
    }

    Result drawIndexedPrimitive(PrimitiveKind kind, int baseVertex, unsigned minIndex, unsigned vertexCount,
                                unsigned startIndex, unsigned primitiveCount) override
    {
        return call("DrawIndexedPrimitive", std::to_string(kind) + " " + std::to_string(baseVertex) + " " +
                                                std::to_string(minIndex) + " " + std::to_string(vertexCount) + " " +
                                                std::to_string(startIndex) + " " + std::to_string(primitiveCount));
    }

    Result beginScene() override { return call("BeginScene", ""); }
    Result endScene() override { return call("EndScene", ""); }

    Result setViewport(const Viewport& v) override
    {
        char text[96];
        std::snprintf(text, sizeof(text), "%d %d %d %d %g %g", v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
        return call("SetViewport", text);
    }

    Result clear(unsigned flags, std::uint32_t color, float z, std::uint32_t stencil) override
    {
        char text[96];
        // The colour is written as eight hex digits with leading zeros, so 0xff reads "000000ff";
        // flags and stencil are decimal.
        std::snprintf(text, sizeof(text), "%u %08x %g %u", flags, color, z, stencil);
        return call("Clear", text);
    }

    Result present() override { return call("Present", ""); }
    Result testCooperativeLevel() override { return call("TestCooperativeLevel", ""); }

    Result reset(const PresentParameters& parameters) override
    {
        Result result = call("Reset", describe(parameters));
        // After a failed reset the old parameters stay, and readBackBuffer goes on using their
        // size.
        if (result == OK) {
            mRecorder->lastParameters = parameters;
        }
        return result;
    }

    Result readBackBuffer(std::vector<std::uint32_t>* pixels) override
    {
        Result result = call("ReadBackBuffer", "");
        if (result == OK) {
            // The size is that of the last successful creation or reset: at 800x600 the vector
            // becomes 480000 copies of backBufferPixel, whatever it held before.
            const PresentParameters& p = mRecorder->lastParameters;
            pixels->assign(static_cast<std::size_t>(p.backBufferWidth) * static_cast<std::size_t>(p.backBufferHeight),
                           mRecorder->backBufferPixel);
        }
        return result;
    }

private:
    // The resource is built only once the result is known to be OK, so a failed creation leaves
    // *made alone and uses up no number. The number exists only after make() has run, which is why
    // it is added to the line last, as in "CreateVertexBuffer 256 -> #3".
    template <typename Resource, typename Make>
    Result create(const char* name, const std::string& arguments, std::unique_ptr<Resource>* made, Make make)
    {
        Result result = mRecorder->take(name);
        std::string line = std::string(name) + " " + arguments;
        if (result == OK) {
            *made = make();
            line += " -> " + numberOf(made->get());
        }
        mRecorder->record(line, result);
        return result;
    }

    // Logged as "Name start count v0 v1 ...", every float of every register.
    Result constants(const char* name, float (*registers)[4], unsigned registerCount, unsigned start,
                     const float* data, unsigned count)
    {
        // All floats are logged before the range is checked, so data must hold count * 4 of them
        // even for a range that is then refused.
        Result result = call(name, std::to_string(start) + " " + std::to_string(count) + " " + floats(data, count));
        // With 32 registers, start 30 and count 2 just fits, while count 3 is refused and stores
        // nothing.
        if (result == OK && start + count > registerCount) {
            return INVALID_CALL;
        }
        if (result == OK) {
            for (unsigned i = 0; i < count; ++i) {
                std::copy(data + i * 4, data + i * 4 + 4, registers[start + i]);
            }
        }
        return result;
    }

    // Works like the call of Numbered but without a resource number. Empty arguments add no
    // trailing space, so the line is exactly the name, as in "BeginScene".
    Result call(const char* name, const std::string& arguments)
    {
        Result result = mRecorder->take(name);
        mRecorder->record(arguments.empty() ? std::string(name) : std::string(name) + " " + arguments, result);
        return result;
    }

    std::shared_ptr<Recorder> mRecorder;
};

// Reports what the recorder's public fields say and makes devices that share that recorder. The
// capabilities and the list of modes come back without a Result, so they are logged as OK and
// cannot be made to fail by injection.
class RecordingSystem : public System {
public:
    explicit RecordingSystem(std::shared_ptr<Recorder> recorder) : mRecorder(std::move(recorder)) {}

    Capabilities capabilities() override
    {
        mRecorder->record("GetDeviceCaps", OK);
        return mRecorder->capabilities;
    }

    Result checkMultisample(bool windowed, unsigned* qualityLevels) override
    {
        // Windowed and full-screen checks share one injection name, though the log tells them
        // apart. A failed check reports 0 quality levels.
        Result result = mRecorder->take("CheckDeviceMultiSampleType");
        mRecorder->record(std::string("CheckDeviceMultiSampleType ") + (windowed ? "windowed" : "fullscreen"), result);
        *qualityLevels =
            result == OK ? (windowed ? mRecorder->windowedQualityLevels : mRecorder->fullScreenQualityLevels) : 0;
        return result;
    }

    std::vector<DisplayMode> displayModes() override
    {
        mRecorder->record("EnumAdapterModes", OK);
        return mRecorder->modes;
    }

    Result desktopMode(DisplayMode* mode) override
    {
        // The mode is filled in even when an injected failure is returned, so callers must go by
        // the result.
        Result result = mRecorder->take("GetAdapterDisplayMode");
        mRecorder->record("GetAdapterDisplayMode", result);
        *mode = mRecorder->desktop;
        return result;
    }

    Result createDevice(bool hardwareVertexProcessing, const PresentParameters& parameters,
                        std::unique_ptr<Device>* device) override
    {
        Result result = mRecorder->take("CreateDevice");
        mRecorder->record(std::string("CreateDevice ") + (hardwareVertexProcessing ? "hardware " : "software ") +
                              describe(parameters),
                          result);
        // On failure both *device and the recorded parameters keep their earlier values.
        if (result == OK) {
            mRecorder->lastParameters = parameters;
            *device = std::make_unique<RecordingDevice>(mRecorder);
        }
        return result;
    }

private:
    std::shared_ptr<Recorder> mRecorder;
};

} // namespace

// Gives defaults that a test can use as they are or change in part. The desktop mode is also one
// of the listed modes, and the mip filter, unlike the other two, lacks the anisotropic flag.
Recorder::Recorder()
{
    capabilities.vertexShaderVersion = 0x200;
    capabilities.pixelShaderVersion = 0x200;
    capabilities.maxAnisotropy = 16;
    capabilities.minFilterCaps = FILTER_CAP_POINT | FILTER_CAP_LINEAR | FILTER_CAP_ANISOTROPIC;
    capabilities.magFilterCaps = FILTER_CAP_POINT | FILTER_CAP_LINEAR | FILTER_CAP_ANISOTROPIC;
    capabilities.mipFilterCaps = FILTER_CAP_POINT | FILTER_CAP_LINEAR;
    desktop = {1920, 1080, 60};
    modes = {{800, 600, 60}, {1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
}

// Results queue behind those already waiting for the same name, so injecting OK and then a failure
// lets the first call pass and fails the second. The name must equal the one given to take,
// without arguments or number; a count of 0 adds nothing.
void Recorder::inject(const std::string& call, Result result, int times)
{
    for (int i = 0; i < times; ++i) {
        mInjected[call].push_back(result);
    }
}

Result Recorder::take(const std::string& call)
{
    auto found = mInjected.find(call);
    // A queue that has been used up stays in the map, so an empty one has to count as nothing
    // injected.
    if (found == mInjected.end() || found->second.empty()) {
        return OK;
    }
    Result result = found->second.front();
    found->second.pop_front();
    return result;
}

// A success is logged bare, so tests can compare the plain line; a failure adds " : " and the
// result's name.
void Recorder::record(const std::string& line, Result result)
{
    mCalls.push_back(result == OK ? line : line + " : " + resultName(result));
}

// Compares text, not whole call names: "SetTexture" also finds a "SetTextureStageState" line,
// while "SetTexture " with a space does not. A line shorter than the prefix simply fails to match.
bool Recorder::called(const std::string& prefix) const
{
    for (const std::string& line : mCalls) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// The caller should keep its own copy of the pointer, as that is its way to inject results and
// read the log.
std::unique_ptr<System> createRecordingSystem(std::shared_ptr<Recorder> recorder)
{
    return std::make_unique<RecordingSystem>(std::move(recorder));
}

} // namespace platform::gpu
