// The handle's members live apart from the texture code: the texture holds
// handles of other modules, whose members must not be instantiated here.
#include "TextureImpl.h"

#include "Tarvik/Base/Impl/HandleImpl.h"

template class Tarvik::Handle<Tarvik::Graphics::TextureImpl>;
