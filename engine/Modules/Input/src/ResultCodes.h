#pragma once

#include "platform/input/Result.h"

namespace Tarvik {
namespace Input {

// The device calls' results under the names the module's checks quote. The
// checks are written as their messages quote them, "SUCCEEDED( hr )" spaces
// and all.
using HRESULT = platform::input::Result;
constexpr HRESULT DI_OK = platform::input::Result::ok;
constexpr HRESULT DIERR_INVALIDPARAM = platform::input::Result::invalidParam;
constexpr HRESULT DIERR_NOTINITIALIZED = platform::input::Result::notInitialized;

inline bool SUCCEEDED(HRESULT hr)
{
    return hr == DI_OK;
}

} // namespace Input
} // namespace Tarvik
