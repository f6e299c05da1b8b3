#pragma once

#include "RecordingManager.h"

#include <string>
#include <vector>

// An 800 x 600 graphics manager over the recording device, created for each
// test.
class RecordingDeviceFixture : public RecordingManager {
protected:
    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
    }

    // The logged calls that start with the prefix, in order.
    static std::vector<std::string> callsStartingWith(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& call : sRecorder->calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
    static std::size_t locks() { return callsStartingWith("LockRect").size(); }
};
