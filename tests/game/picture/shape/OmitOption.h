#pragma once

#include "foundation/configuration/Configuration.h"

#include <cstdint>

// The configuration's omit option set for the length of a test.
class OmitOption {
public:
    explicit OmitOption(bool on) : mSaved(Configuration::instance().omit.value())
    {
        Configuration::instance().omit.setValue(on ? 1 : 0);
    }
    ~OmitOption() { Configuration::instance().omit.setValue(mSaved); }

private:
    int32_t mSaved;
};
