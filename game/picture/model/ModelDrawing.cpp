#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Material.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"
#include "picture/model/Model.h"

#include "Tarvik/Math/Functions.h"

namespace Picture {

namespace {

using Tarvik::Math::Vector3;

// The virtual screen's visible depth.
constexpr float kVisibleDepth = 512.0f;
// The models being drawn, outermost first. A model already on the path is
// not drawn again inside itself: a model that names itself among its own
// parts, even twice, would otherwise recurse without end (or branch out
// twice per level). Parts nested deeper than the path holds are not drawn.
constexpr int32_t kMaxDepth = 64;

const Model* gPath[kMaxDepth];
int32_t gDepth = 0;

bool isOnPath(const Model* model)
{
    for (int32_t i = 0; i < gDepth; ++i) {
        if (gPath[i] == model) {
            return true;
        }
    }
    return false;
}

class PathGuard {
public:
    explicit PathGuard(const Model* model) { gPath[gDepth++] = model; }
    ~PathGuard() { --gDepth; }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
};

// A point of the model's space (world units) where the camera sees it: on
// the virtual screen, or in the front-end space as it stands, its depth
// turned to the screen's sense when asked.
Vector3 seen(const DrawState& state, const Vector3& local, bool negateDepth)
{
    Vector3 world;
    state.world.transform(&world, local);
    Vector3 point(world.x * GameMath::kGamePerWorld, world.y * GameMath::kGamePerWorld,
                  world.z * GameMath::kGamePerWorld);
    if (state.frontEnd) {
        if (negateDepth) {
            point.z = -point.z;
        }
        return point;
    }
    return Manager::instance()->project(point);
}

} // namespace

void Circuit::draw(const DrawState& state, float time) const
{
    float within;
    const Frame* frame = frameAt(time, within);
    if (frame && frame->model) {
        frame->model->draw(state, within);
    }
}

int32_t Model::applyLooks(DrawState& state, float time) const
{
    for (int32_t i = 0; i < materials.count(); ++i) {
        if (const Material* material = *materials.element(i)) {
            state.compose(*material);
        }
    }
    const int32_t n = animations.count();
    for (int32_t i = 0; i < n; ++i) {
        if (const Animation* animation = animations.element(i)->get()) {
            animation->apply(state, time);
        }
    }
    return n;
}

const Circuit* Model::chooseCircuit(const DrawState& state) const
{
    const int32_t n = circuits.count();
    if (n == 0) {
        return nullptr;
    }
    if (n == 1) {
        return circuits.element(0);
    }
    const Vector3 origin = seen(state, Vector3(0.0f, 0.0f, 0.0f), false);
    if (origin.z > kVisibleDepth) {
        return circuits.element(0);
    }
    // A short step along the model's -y, -x, +y and +x axes in turn, until
    // one of them shows depth on the screen: its direction there tells the
    // side the camera sees.
    float angle = 0.0f;
    const float step = 10.0f / Manager::instance()->camera().perspective.value();
    for (int32_t i = 1; i <= 4; ++i) {
        Vector3 direction;
        GameMath::directionFromAngles(direction, -90.0f * static_cast<float>(i), 0.0f);
        direction *= step;
        const Vector3 tip = seen(state, direction, true);
        const float dz = tip.z - origin.z;
        const float dx = tip.x - origin.x;
        if (dz * dz > 0.0001f) {
            angle = Tarvik::Math::atan2(dz, dx) + 90.0f * static_cast<float>(i);
            break;
        }
    }
    angle += 90.0f;
    const float sector = 360.0f / static_cast<float>(n);
    int32_t k = static_cast<int32_t>(angle / sector);
    if (angle < 0.0f) {
        --k;
    }
    return circuits.element(((k % n) + n) % n);
}

void Model::draw(const DrawState& state, float time) const
{
    if (gDepth >= kMaxDepth || isOnPath(this)) {
        return;
    }
    PathGuard guard(this);
    float local;
    const Model* model = playingAt(time, local);
    // A negative time delays the start; a model whose delay has passed with
    // nothing to hand over to is done.
    if (!model || !(local >= 0.0f) || (model->delay > 0.0f && local >= model->delay)) {
        return;
    }
    DrawState p = state;
    model->applyLooks(p, local);
    if (const Circuit* circuit = model->chooseCircuit(p)) {
        circuit->draw(p, local);
    }
    for (int32_t i = 0; i < model->subModels.count(); ++i) {
        if (const Model* sub = *model->subModels.element(i)) {
            sub->draw(p, local);
        }
    }
    for (int32_t i = 0; i < model->batches.count(); ++i) {
        if (const Batch* batch = *model->batches.element(i)) {
            batch->draw(p);
        }
    }
}

void Model::drawSeenThrough(const DrawState& state, float time) const
{
    DrawState silhouette = state;
    silhouette.setBlendMode(1);
    silhouette.depthTest = false;
    silhouette.surface.transparency = 0.5f;
    draw(silhouette, time);
    // Without depth writes it goes to the translucent queue after the
    // silhouette, and passes the depth test only on the model's own depths.
    DrawState uncovered = state;
    uncovered.depthWrite = false;
    draw(uncovered, time);
}

} // namespace Picture
