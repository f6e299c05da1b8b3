/*
 * Queues texts and draws them all at once. add() stores a request with the font current at that
 * time; draw() lays the requests out into one glyph array, orders the glyphs by depth and texture,
 * and hands them as rectangles to a primitive renderer of its own. The request queue is empty
 * after each draw, even when glyphs were dropped.
 */
#include "StringRendererImpl.h"
#include "HandleDefinitions.h"

#include "PrimitiveDevice.h"
#include "PrimitiveRendererImpl.h"

#include "Tarvik/Base/Array.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Scene/StringRenderer.h"

namespace Tarvik {

template class Handle<Scene::StringRendererImpl>;

} // namespace Tarvik

namespace Tarvik::Scene {

// A glyph is a rectangle of 6 vertices and at worst each glyph has another texture, hence a batch
// of its own. A capacity of 100 gives 600 vertices and 104 batches.
StringRendererImpl::StringRendererImpl(int charCapacity, int requestCapacity)
    : mCharCapacity(charCapacity > 0 ? charCapacity : 0),
      mRequestCapacity(requestCapacity > 0 ? requestCapacity : 0),
      mPrimitiveRenderer(PrimitiveRenderer::create(6 * mCharCapacity, mCharCapacity + 4))
{
    mRequests.reserve(static_cast<std::size_t>(mRequestCapacity));
}

StringRendererImpl::~StringRendererImpl() = default;

void StringRendererImpl::reportOverflow(const char* what)
{
    if (!mOverflowLogged) {
        mOverflowLogged = true;
        gDebugStream << "StringRenderer : " << what << " full; text beyond it is dropped" << endl;
    }
}

// The request owns a copy of the text, so the caller's string need not outlive the call. Null is
// queued as an empty text and takes up a request like any other.
void StringRendererImpl::add(int x, int y, const char* text, unsigned color, bool wrap, float depth)
{
    // Asserted here, where the message names the renderer's own member.
    ASSERT(mCurrentFont && "Font hasn't been set.");
    if (static_cast<int>(mRequests.size()) >= mRequestCapacity) {
        reportOverflow("request stack");
        return;
    }
    TextRequest request;
    request.position.set(static_cast<float>(x), static_cast<float>(y));
    request.depth = depth;
    request.text = text != nullptr ? text : "";
    request.color = color;
    request.font = mCurrentFont;
    request.wrap = wrap;
    mRequests.push_back(std::move(request));
}

void StringRendererImpl::draw(PrimitiveDevice& device)
{
    if (mRequests.empty()) {
        return;
    }
    PrimitiveRenderer& primitives = mPrimitiveRenderer;
    // Needed on each draw, because the primitive queue goes back to its defaults after being sent.
    primitives.setBlendMode(1);
    primitives.setCullMode(0);
    primitives.enableDepthTest(false);
    primitives.enableDepthWrite(false);

    int width = 0;
    int height = 0;
    device.getViewportSize(&width, &height);

    Array<LaidGlyph> glyphs(mCharCapacity);
    int count = 0;
    bool overflow = false;
    while (!mRequests.empty()) {
        const TextRequest& request = mRequests.back();
        FontGlyphSource source(request.font);
        // The count runs on from request to request, so all texts share one capacity. The request
        // is removed only afterwards, since both it and the source's font are references into the
        // queue.
        count = layoutText(request, source, static_cast<float>(width), static_cast<float>(height), glyphs.data(),
                           count, mCharCapacity, &overflow);
        mRequests.pop_back();
    }
    if (overflow) {
        reportOverflow("glyph array");
    }
    // The states set above remain queued; the next draw sets the same ones, which changes nothing.
    if (count == 0) {
        return;
    }

    // Pointers are sorted instead of the glyphs themselves, so the array must stay in place until
    // the loop below is done.
    std::vector<const LaidGlyph*> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[static_cast<std::size_t>(i)] = &glyphs[i];
    }
    orderGlyphs(order.data(), count);

    Graphics::Texture current;
    for (const LaidGlyph* glyph : order) {
        if (glyph->texture != current) {
            primitives.setTexture(glyph->texture);
            current = glyph->texture;
        }
        Math::Vector2 p0(glyph->position.x, glyph->position.y);
        Math::Vector2 p1(glyph->position.x + glyph->size.x, glyph->position.y + glyph->size.y);
        if (glyph->texture) {
            // The depth has already decided the order, and with the depth test off later glyphs
            // cover earlier ones, so 0 is passed.
            primitives.addRectangle(p0, p1, glyph->uvTopLeft, glyph->uvBottomRight, glyph->color, 0.f);
        } else {
            primitives.addRectangle(p0, p1, glyph->color, 0.f);
        }
    }
    // Goes through the implementation so that the given device is used; the public draw() would
    // pick the graphics manager.
    primitives.impl()->draw(device);
}

StringRenderer StringRenderer::create(int charCapacity, int requestCapacity)
{
    return StringRenderer(new StringRendererImpl(charCapacity, requestCapacity));
}

void StringRenderer::setFont(Font font)
{
    // Requests already queued keep the font they were added with.
    mImpl->mCurrentFont = font;
}

void StringRenderer::add(int x, int y, const char* text, unsigned color, bool wrap, float depth)
{
    mImpl->add(x, y, text, color, wrap, depth);
}

void StringRenderer::draw()
{
    mImpl->draw(graphicsDevice());
}

} // namespace Tarvik::Scene
