/*
 * Draws window frames, flat rectangles and gauges by stretching batches of the system pictures to
 * the size asked for. Each call fetches the pictures, fills a fresh DrawState with placing and
 * colour and hands it to the batch, so no state carries over between calls. Without the pictures
 * or the batch nothing is drawn.
 */
#include "interface/gui/Gui.h"

#include "interface/InterfaceServices.h"
#include "interface/gui/SystemPictures.h"

#include "picture/batch/Batch.h"
#include "picture/color/Color.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Math/Functions.h"

namespace Gui {

namespace {

constexpr int32_t kFramePieces = 9;
// The frame's pieces and the gauge are 64 units square, the rectangle 32.
constexpr float kPieceSize = 64.f;
constexpr float kRectSize = 32.f;

void setColor(Picture::DrawState& state, uint32_t color)
{
    const Color c(color);
    state.surface.ambient = c.rgb();
    // Despite its name, transparency receives the alpha itself, so opaque white gives it the
    // highest value.
    state.surface.transparency = c.alpha();
}

void placeAt(Picture::DrawState& state, float x, float y, float z, float scaleX, float scaleY)
{
    Picture::Transform transform;
    transform.position = Tarvik::Math::Vector3(x, y, z);
    transform.scale = Tarvik::Math::Vector3(scaleX, scaleY, 1.f);
    state.setTransform(transform);
}

} // namespace

void drawFrame(float x, float y, float width, float height, uint32_t color, bool pulse)
{
    SystemPictures* pictures = SystemPictures::instance();
    if (!pictures) {
        return;
    }
    Picture::DrawState state;
    setColor(state, color);
    if (pulse) {
        // The sine takes degrees, so 2 per count closes the cycle after 180. glow runs from 0 to
        // 0.5: count 0 gives 0.25, count 45 gives 0.5, count 135 gives 0.
        const float glow = (Tarvik::Math::sin(2.f * static_cast<float>(InterfaceServices::sequenceCount())) + 1.f) / 4.f;
        state.surface.emission += Tarvik::Math::Vector3(glow, glow, glow);
    }
    Picture::Manager::instance()->drawLayers();
    const Picture::Container& frame = pictures->frame();
    const float columns[3] = {x, x + width * 0.5f, x + width};
    const float rows[3] = {y, y - height * 0.5f, y - height};
    // Corners keep half their size whatever the box; a width of 320 scales the middle column by 5.
    const float columnScales[3] = {0.5f, width / kPieceSize, 0.5f};
    const float rowScales[3] = {0.5f, height / kPieceSize, 0.5f};
    // The batches must stand row by row from the top left: piece 5 takes column 2 and row 1, the
    // middle of the right edge. A missing one leaves a gap and the rest are still drawn.
    for (int32_t i = 0; i < kFramePieces; ++i) {
        const Picture::Batch* piece = frame.batch(i);
        if (!piece) {
            continue;
        }
        placeAt(state, columns[i % 3], rows[i / 3], kDepth, columnScales[i % 3], rowScales[i / 3]);
        state.frontEnd = true;
        piece->draw(state);
    }
}

void drawRect(float x, float y, float width, float height, uint32_t color)
{
    SystemPictures* pictures = SystemPictures::instance();
    const Picture::Batch* rect = pictures ? pictures->rect().batch(0) : nullptr;
    if (!rect) {
        return;
    }
    Picture::DrawState state;
    placeAt(state, x, y, kDepth, width / kRectSize, height / kRectSize);
    state.setBlendMode(1);
    state.depthTest = false;
    state.depthWrite = false;
    setColor(state, color);
    // A rectangle belongs to the 2-D screen whatever its document says.
    state.frontEnd = true;
    rect->draw(state);
}

void drawGauge(float ratio, uint32_t fillColor, uint32_t backColor, float x, float y, float width, float height,
               float angle)
{
    SystemPictures* pictures = SystemPictures::instance();
    const Picture::Batch* gauge = pictures ? pictures->gauge().batch(0) : nullptr;
    if (!gauge) {
        return;
    }
    const Picture::Batch& bar = *gauge;
    Picture::DrawState state;
    state.frontEnd = true;
    Picture::Transform transform;
    transform.position = Tarvik::Math::Vector3(x, y, 0.f);
    transform.rotation = Tarvik::Math::Vector3(0.f, -angle, 0.f);
    transform.scale = Tarvik::Math::Vector3(width / kPieceSize, height / kPieceSize, 1.f);
    state.applyTransform(transform);
    // The background goes first, since the fill is drawn over the same place.
    if (backColor != 0) {
        setColor(state, backColor);
        bar.draw(state);
    }
    if (ratio > 0.f) {
        const Color fill(fillColor);
        // Set anew, as the background's colour may still be in the state.
        state.surface.ambient = Tarvik::Math::Vector3(1.f, 1.f, 1.f);
        state.surface.emission = fill.rgb();
        state.surface.transparency = fill.alpha();
        Picture::Transform filled;
        filled.scale = Tarvik::Math::Vector3(ratio, 1.f, 1.f);
        // This scale comes on top of the bar's own placing, so a ratio of 0.5 on a width of 128
        // leaves 64 units. A ratio above 1 makes the fill longer than the background.
        state.applyTransform(filled);
        bar.draw(state);
    }
}

} // namespace Gui
