/*
 * Draws what a terrain holds so far, floor and wall pieces first and placed objects after them, by
 * two routes. draw uses each state as stored and skips the near-only objects that isNearTarget
 * rejects; drawWith composes each state with a parent's first. Both end in drawPiece and
 * drawObject, which leave the stored states unchanged.
 */
#include "terrain/MapTerrain.h"

#include "picture/manager/Manager.h"
#include "picture/model/Animation.h"
#include "picture/model/Model.h"

using Tarvik::Math::Vector3;

namespace {

// Objects marked near-only vanish farther than 256 units from the camera's
// target.
constexpr float kNearSquared = 65536.f;

} // namespace

bool MapTerrain::isNearTarget(const TerrainObject& object)
{
    Vector3 target(0.f, 0.f, 0.f);
    // Without a manager the target stays at the origin and the distance is measured from there.
    if (Picture::Manager* manager = Picture::Manager::instance()) {
        manager->camera().target.value(target);
    }
    Vector3 offset;
    offset.setSub(object.state.localToWorld(Vector3(0.f, 0.f, 0.f)), target);
    // Comparing squares avoids a root: 256 * 256 is 65536, and an object at exactly 256 units
    // still counts as near.
    return offset.squareLength() <= kNearSquared;
}

void MapTerrain::draw(float time) const
{
    for (List<TerrainPiece>::Iterator i(mPieces); !i.atEnd(); i.next()) {
        drawPiece(*i.current(), i.current()->state, time);
    }
    for (List<TerrainObject>::Iterator i(mObjects); !i.atEnd(); i.next()) {
        const TerrainObject& object = *i.current();
        if (!object.nearOnly || isNearTarget(object)) {
            drawObject(object, object.state, time);
        }
    }
}

void MapTerrain::drawWith(const Picture::DrawState& parent, float time)
{
    Picture::DrawState state;
    for (List<TerrainPiece>::Iterator i(mPieces); !i.atEnd(); i.next()) {
        state.setComposed(parent, i.current()->state);
        drawPiece(*i.current(), state, time);
    }
    for (List<TerrainObject>::Iterator i(mObjects); !i.atEnd(); i.next()) {
        state.setComposed(parent, i.current()->state);
        drawObject(*i.current(), state, time);
    }
}

void MapTerrain::drawPiece(const TerrainPiece& piece, const Picture::DrawState& state, float time) const
{
    if (!piece.animation) {
        piece.batch->draw(state);
        return;
    }
    // The animation changes a copy, so its effect does not pile up on the stored state from frame
    // to frame.
    Picture::DrawState animated(state);
    piece.animation->apply(animated, time);
    piece.batch->draw(animated);
}

void MapTerrain::drawObject(const TerrainObject& object, const Picture::DrawState& state, float time) const
{
    // An object whose picture has no model "main" shows nothing.
    if (object.model) {
        object.model->draw(state, time);
    }
}
