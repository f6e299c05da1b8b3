#include "interface/talk/Face.h"

#include "interface/talk/FaceManager.h"

#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"

namespace {

// Where the faces stand on the 2-D screen.
constexpr float kSideX = 272.f;
constexpr float kFaceY = -44.f;

} // namespace

void Face::draw(const Face* face, int32_t side, const Picture::DrawState& parent)
{
    FaceManager* faces = FaceManager::instance();
    Picture::Batch* batch = faces ? faces->faceBatch() : nullptr;
    if (!batch) {
        return;
    }
    Picture::DrawState local;
    local.setPosition(side == 1 ? kSideX : -kSideX, kFaceY, 0.f);
    // The left face looks to the right.
    local.reverseX = side != 1;
    Picture::DrawState state;
    state.setComposed(parent, local);
    // Faces belong to the 2-D screen whatever their document says.
    state.frontEnd = true;
    batch->draw(faces->faceTexture(face), state);
}
