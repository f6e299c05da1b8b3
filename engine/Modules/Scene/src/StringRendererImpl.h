/*
 * Holds the texts waiting between add() and draw(), together with the primitive renderer that
 * draws their glyphs.
 */
#pragma once

#include "TextLayout.h"

#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/Scene/PrimitiveRenderer.h"

#include <vector>

namespace Tarvik::Scene {

class PrimitiveDevice;

class StringRendererImpl : public ReferenceType {
public:
    StringRendererImpl(int charCapacity, int requestCapacity);
    ~StringRendererImpl();

    void add(int x, int y, const char* text, unsigned color, bool wrap, float depth);
    void draw(PrimitiveDevice& device);

    // Must stay declared before mPrimitiveRenderer, whose initialiser reads it.
    int mCharCapacity;
    int mRequestCapacity;
    // Drawn from the last added down.
    std::vector<TextRequest> mRequests;
    PrimitiveRenderer mPrimitiveRenderer;
    Font mCurrentFont;
    // Never cleared, so an overflow is logged once in the renderer's lifetime.
    bool mOverflowLogged = false;

private:
    void reportOverflow(const char* what);
};

} // namespace Tarvik::Scene
