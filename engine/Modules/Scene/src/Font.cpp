/*
 * Holds what the kinds of font share: the handle's template instantiation and the Font calls that
 * forward to FontImpl.
 */
#include "FontImpl.h"
#include "HandleDefinitions.h"

namespace Tarvik {

template class Handle<Scene::FontImpl>;

} // namespace Tarvik

namespace Tarvik::Scene {

FontImpl::~FontImpl() = default;

Font makeFont(FontImpl* impl)
{
    return Font(impl);
}

bool Font::getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight, int code,
                   int* room) const
{
    // Implementations write through room, so a null one is replaced by this local.
    int unused = 0;
    return mImpl->getChar(texture, uvTopLeft, uvBottomRight, code, room != nullptr ? room : &unused);
}

int Font::charHeight() const
{
    return mImpl->charHeight();
}

} // namespace Tarvik::Scene
