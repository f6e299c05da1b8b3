/*
 * Plays the part of a graphics system and its devices without drawing anything: calls become lines
 * of text in a Recorder, which also supplies the results and the data they return. Calls that
 * return a Result first take the one injected under their name, or OK, and then record their line
 * with it. A system and the devices it creates share one Recorder, so a single log keeps the order
 * across both. A successful creation or reset leaves its parameters there, and a later read-back
 * takes its size from them.
 */
#include "platform/gpu/Recording.h"

#include <cstdio>

namespace platform::gpu {
namespace {

std::string describe(const PresentParameters& p)
{
    char text[160];
    // A 1280 by 720 window with vsync and no multisampling at quality 0 reads "1280x720 windowed
    // vsync=1 multisample=0/0".
    std::snprintf(text, sizeof(text), "%dx%d %s vsync=%d multisample=%d/%u", p.backBufferWidth, p.backBufferHeight,
                  p.windowed ? "windowed" : "fullscreen", p.vsync ? 1 : 0, p.multisample ? 1 : 0, p.multisampleQuality);
    return text;
}

class RecordingDevice : public Device {
public:
    explicit RecordingDevice(std::shared_ptr<Recorder> recorder) : mRecorder(std::move(recorder)) {}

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
        std::snprintf(text, sizeof(text), "%u %08x %g %u", flags, color, z, stencil);
        return call("Clear", text);
    }

    Result present() override { return call("Present", ""); }
    Result testCooperativeLevel() override { return call("TestCooperativeLevel", ""); }

    Result reset(const PresentParameters& parameters) override
    {
        Result result = call("Reset", describe(parameters));
        // A failed reset keeps the previous parameters, so a read-back still has the earlier size.
        if (result == OK) {
            mRecorder->lastParameters = parameters;
        }
        return result;
    }

    Result readBackBuffer(std::vector<std::uint32_t>* pixels) override
    {
        Result result = call("ReadBackBuffer", "");
        if (result == OK) {
            const PresentParameters& p = mRecorder->lastParameters;
            // Both sides are widened before they are multiplied, so the product is not limited to
            // int: 800 by 600 gives 480000 pixels of one value.
            pixels->assign(static_cast<std::size_t>(p.backBufferWidth) * static_cast<std::size_t>(p.backBufferHeight),
                           mRecorder->backBufferPixel);
        }
        return result;
    }

private:
    Result call(const char* name, const std::string& arguments)
    {
        // Results are looked up by the bare name, so an injected failure applies whatever the
        // arguments are; only the recorded line carries them.
        Result result = mRecorder->take(name);
        mRecorder->record(arguments.empty() ? std::string(name) : std::string(name) + " " + arguments, result);
        return result;
    }

    std::shared_ptr<Recorder> mRecorder;
};

class RecordingSystem : public System {
public:
    explicit RecordingSystem(std::shared_ptr<Recorder> recorder) : mRecorder(std::move(recorder)) {}

    Capabilities capabilities() override
    {
        // Injected results are not consulted here: one queued under this name would stay in its
        // queue.
        mRecorder->record("GetDeviceCaps", OK);
        return mRecorder->capabilities;
    }

    Result checkMultisample(bool windowed, unsigned* qualityLevels) override
    {
        // Windowed and full-screen checks draw on one queue of results; only the recorded line
        // tells them apart.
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

void Recorder::inject(const std::string& call, Result result, int times)
{
    // Results queue behind those already injected and each matching call uses one: with two
    // failures for Present, the next two calls fail and the third returns OK.
    for (int i = 0; i < times; ++i) {
        mInjected[call].push_back(result);
    }
}

Result Recorder::take(const std::string& call)
{
    auto found = mInjected.find(call);
    // A used-up queue stays in the map, so an empty one has to mean the same as none.
    if (found == mInjected.end() || found->second.empty()) {
        return OK;
    }
    Result result = found->second.front();
    found->second.pop_front();
    return result;
}

void Recorder::record(const std::string& line, Result result)
{
    mCalls.push_back(result == OK ? line : line + " : " + resultName(result));
}

bool Recorder::called(const std::string& prefix) const
{
    for (const std::string& line : mCalls) {
        // A prefix may stop at the name or go on into the arguments: "CreateDevice" matches either
        // kind of device, "CreateDevice hardware" just one. A line shorter than the prefix does
        // not match.
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<System> createRecordingSystem(std::shared_ptr<Recorder> recorder)
{
    return std::make_unique<RecordingSystem>(std::move(recorder));
}

} // namespace platform::gpu
