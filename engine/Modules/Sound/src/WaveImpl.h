#pragma once

#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/FileIO/InFile.h"

#include "platform/audio/Buffer.h"
#include "platform/audio/Mixer.h"

#include <memory>

namespace Tarvik {
namespace Sound {

struct WaveData;

class WaveImpl : public ReferenceType {
public:
    explicit WaveImpl(const char* fileName);
    ~WaveImpl();

    // Parses the file once the load thread has it; see Wave::isReady.
    bool isReady();

    // Taken from the manager at creation, dropped once the buffer is made.
    platform::audio::Mixer* mDirectSound;
    // None until the file is parsed, or when it could not be.
    std::unique_ptr<platform::audio::Buffer> mBuffer;
    // Released once parsed.
    FileIO::InFile mFile;
    bool mError;

private:
    void makeBuffer(const WaveData& wave);
};

} // namespace Sound
} // namespace Tarvik
