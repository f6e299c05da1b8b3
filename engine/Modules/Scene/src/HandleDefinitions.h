#pragma once

// Included by the file that instantiates one of the module's handles. Every
// handle is instantiated once, beside its complete type (the texture and
// vertex buffer handles by the graphics module); elsewhere they are only
// declared, so that no file instantiates a handle whose type it lacks.
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "Tarvik/Scene/Font.h"
#include "Tarvik/Scene/PrimitiveRenderer.h"
#include "Tarvik/Scene/StringRenderer.h"

namespace Tarvik {

extern template class Handle<Graphics::TextureImpl>;
extern template class Handle<Graphics::VertexBufferImpl>;
extern template class Handle<Scene::FontImpl>;
extern template class Handle<Scene::PrimitiveRendererImpl>;
extern template class Handle<Scene::StringRendererImpl>;

} // namespace Tarvik

#include "Tarvik/Base/Impl/HandleImpl.h"
