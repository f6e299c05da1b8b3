#pragma once

#include "platform/audio/Result.h"

namespace Tarvik {
namespace Sound {

// The audio calls' results under the names the module's checks quote.
using HRESULT = platform::audio::Result;
constexpr HRESULT DS_OK = platform::audio::Result::ok;
constexpr HRESULT DSERR_ALLOCATED = platform::audio::Result::allocated;
constexpr HRESULT DSERR_BADFORMAT = platform::audio::Result::badFormat;
constexpr HRESULT DSERR_BUFFERTOOSMALL = platform::audio::Result::bufferTooSmall;
constexpr HRESULT DSERR_CONTROLUNAVAIL = platform::audio::Result::controlUnavailable;
constexpr HRESULT DSERR_DS8_REQUIRED = platform::audio::Result::ds8Required;
constexpr HRESULT DSERR_INVALIDCALL = platform::audio::Result::invalidCall;
constexpr HRESULT DSERR_INVALIDPARAM = platform::audio::Result::invalidParam;
constexpr HRESULT DSERR_NOAGGREGATION = platform::audio::Result::noAggregation;
constexpr HRESULT DSERR_OUTOFMEMORY = platform::audio::Result::outOfMemory;
constexpr HRESULT DSERR_UNINITIALIZED = platform::audio::Result::uninitialized;
constexpr HRESULT DSERR_UNSUPPORTED = platform::audio::Result::unsupported;

inline bool SUCCEEDED(HRESULT hr)
{
    return hr == DS_OK;
}

// Every documented failure of making a buffer has its own check; waves and
// streaming players share them.
void checkBufferCreation(HRESULT hr);

} // namespace Sound
} // namespace Tarvik
