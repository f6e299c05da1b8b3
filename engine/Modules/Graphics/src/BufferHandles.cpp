// The buffer handles' members live apart from code that sees the manager,
// whose handles of other kinds must not be instantiated here.
#include "BufferImpl.h"

#include "Tarvik/Base/Impl/HandleImpl.h"

template class Tarvik::Handle<Tarvik::Graphics::VertexBufferImpl>;
template class Tarvik::Handle<Tarvik::Graphics::IndexBufferImpl>;
