#pragma once

#include "platform/gpu/Device.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu {

// The shared state of a recording system and its device: every call is
// logged as one line ("Name args", with " : RESULT" when it failed), and the
// next results of a call can be set in advance to inject failures.
class Recorder {
public:
    Recorder();

    // The next `times` calls of `call` (e.g. "Present") return `result`.
    void inject(const std::string& call, Result result, int times = 1);
    // The result of a call about to be made: an injected one, or OK.
    Result take(const std::string& call);

    void record(const std::string& line, Result result);
    const std::vector<std::string>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // Whether a logged line starts with `prefix`.
    bool called(const std::string& prefix) const;

    // What the system reports; tests set these before creating the device.
    Capabilities capabilities;
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
    unsigned windowedQualityLevels = 0;
    unsigned fullScreenQualityLevels = 0;
    // The present parameters of the last device creation or reset.
    PresentParameters lastParameters;
    // What a back-buffer read returns: one pixel value everywhere.
    std::uint32_t backBufferPixel = 0;
    // The constant registers as last sent.
    float vertexConstants[32][4] = {};
    float pixelConstants[16][4] = {};
    // Resources are logged by number ("#3"), counted from 1 in creation
    // order; null is logged as "null".
    int lastResourceNumber = 0;

private:
    std::vector<std::string> mCalls;
    std::map<std::string, std::deque<Result>> mInjected;
};

// A system whose devices draw nothing and log every call into the recorder.
std::unique_ptr<System> createRecordingSystem(std::shared_ptr<Recorder> recorder);

} // namespace platform::gpu
