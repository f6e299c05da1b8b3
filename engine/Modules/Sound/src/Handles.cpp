// The handle code of the module's two shared types, instantiated once.
#include "PlayerImpl.h"
#include "WaveImpl.h"

#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Sound/Player.h"
#include "Tarvik/Sound/Wave.h"

namespace Tarvik {

template class Handle<Sound::WaveImpl>;
template class Handle<Sound::PlayerImpl>;

} // namespace Tarvik
