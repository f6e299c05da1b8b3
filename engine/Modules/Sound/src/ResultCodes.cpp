/*
 * Gives each listed failure of buffer creation its own assertion, so that a failed check names the
 * exact code.
 */
#include "ResultCodes.h"

#include "Tarvik/Base/Assert.h"

namespace Tarvik {
namespace Sound {

// Nothing is returned: DS_OK passes every check, and so does a code that is not listed. The texts
// name Sound::Wave::Impl::Impl even when the streaming PlayerImpl constructor is the caller.
void checkBufferCreation(HRESULT hr)
{
    ASSERT(hr != DSERR_ALLOCATED && "Sound::Wave::Impl::Impl : DSERR_ALLOCATED");
    ASSERT(hr != DSERR_BADFORMAT && "Sound::Wave::Impl::Impl : DSERR_BADFORMAT");
    ASSERT(hr != DSERR_BUFFERTOOSMALL && "Sound::Wave::Impl::Impl : DSERR_BUFFERTOOSMALL");
    ASSERT(hr != DSERR_CONTROLUNAVAIL && "Sound::Wave::Impl::Impl : DSERR_CONTROLUNAVAIL");
    ASSERT(hr != DSERR_DS8_REQUIRED && "Sound::Wave::Impl::Impl : DSERR_DS8_REQUIRED");
    ASSERT(hr != DSERR_INVALIDCALL && "Sound::Wave::Impl::Impl : DSERR_INVALIDCALL");
    ASSERT(hr != DSERR_INVALIDPARAM && "Sound::Wave::Impl::Impl : DSERR_INVALIDPARAM");
    ASSERT(hr != DSERR_NOAGGREGATION && "Sound::Wave::Impl::Impl : DSERR_NOAGGREGATION");
    ASSERT(hr != DSERR_OUTOFMEMORY && "Sound::Wave::Impl::Impl : DSERR_OUTOFMEMORY");
    ASSERT(hr != DSERR_UNINITIALIZED && "Sound::Wave::Impl::Impl : DSERR_UNINITIALIZED");
    ASSERT(hr != DSERR_UNSUPPORTED && "Sound::Wave::Impl::Impl : DSERR_UNSUPPORTED");
}

} // namespace Sound
} // namespace Tarvik
