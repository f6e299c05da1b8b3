#pragma once

#include "Tarvik/Base/Handle.h"
#include "Tarvik/Scene/Font.h"

#include <cstddef>

namespace Tarvik::Scene {

class StringRendererImpl;

// Collects Shift-JIS text requests during a frame and draws them at once,
// ordered by depth (greater first) and grouped by glyph texture. Positions are
// viewport pixels, origin top left, y downwards. Main thread only.
class StringRenderer : public Handle<StringRendererImpl> {
public:
    using Impl = StringRendererImpl;

    StringRenderer() = default;
    StringRenderer(std::nullptr_t) {}

    // Requests beyond requestCapacity in a frame, and glyphs beyond
    // charCapacity in one draw, are dropped (and logged once).
    static StringRenderer create(int charCapacity, int requestCapacity);

    // The font of the following add calls; each request keeps its own.
    void setFont(Font font);
    // Queues a copy of the text at (x, y), its top left. Without wrap, the
    // rest of a line that leaves the viewport is dropped; with wrap, it goes
    // on at x one line lower. The depth only orders the requests.
    void add(int x, int y, const char* text, unsigned color, bool wrap, float depth);
    // Lays out and draws every queued request and empties the queue; between
    // the manager's begin and end of drawing.
    void draw();

    // The engine's own access to the object behind the handle.
    StringRendererImpl* impl() const { return mImpl; }

private:
    explicit StringRenderer(StringRendererImpl* impl) : Handle<StringRendererImpl>(impl) {}
};

} // namespace Tarvik::Scene
