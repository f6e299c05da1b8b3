#include "picture/model/Model.h"

#include "foundation/containers/FixedArray.h"
#include "picture/model/InstanceServices.h"

#include <cmath>

namespace Picture {

namespace {

// Hand-overs followed before a chain that neither settles nor runs down by
// whole laps is given up.
constexpr int32_t kMaxHandovers = 1024;
// Models of one walk remembered to notice that the chain came round.
constexpr int32_t kPathLength = 32;

struct Visit {
    const Model* model;
    float local;
};

// True when a hand-over leaves the model at that local time.
bool handsOver(const Model& model, float local)
{
    return model.next && model.delay > 0.0f && local >= model.delay;
}

// Back at path[start].model with local time x: when the lap from there is a
// pure shift of the time (every speed 1) that runs the time down, x is
// moved down by the whole laps that would follow, so that the walk ends
// within one more lap. False when the lap is not of that kind.
bool skipLaps(const FixedArray<Visit, kPathLength>& path, int32_t start, int32_t end, float& x)
{
    const float lapStart = path.element(start)->local;
    const float period = lapStart - x;
    if (!(period > 0.0f)) {
        return false;
    }
    // Each lap goes on while the time at every model of it reaches that
    // model's delay: x - offset >= delay, offset being how far the time has
    // run down since the lap began.
    float least = 0.0f;
    for (int32_t i = start; i < end; ++i) {
        const Visit& visit = *path.element(i);
        if (visit.model->speed != 1.0f) {
            return false;
        }
        const float threshold = (lapStart - visit.local) + visit.model->delay;
        least = i == start ? threshold : std::fmax(least, threshold);
    }
    if (x >= least) {
        x -= (std::floor((x - least) / period) + 1.0f) * period;
    }
    return true;
}

} // namespace

const Frame* Circuit::frameAt(float time, float& within) const
{
    const int32_t n = frames.count();
    if (n == 0) {
        within = time;
        return nullptr;
    }
    // Whole periods of a looping circuit come off at once, so that the walk
    // below passes each frame at most once.
    float period = 0.0f;
    bool loops = true;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t delay = frames.element(i)->delay;
        if (delay <= 0) {
            loops = false;
            break;
        }
        period += static_cast<float>(delay);
    }
    if (loops && time >= period) {
        time -= std::floor(time / period) * period;
    }
    int32_t b = 0;
    for (int32_t steps = 0; steps < n; ++steps) {
        const float delay = static_cast<float>(frames.element(b)->delay);
        if (!(delay > 0.0f) || !(time >= delay)) {
            break;
        }
        time -= delay;
        b = (b + 1) % n;
    }
    within = time;
    return frames.element(b);
}

Model::Model() : next(nullptr), delay(0.0f), count(0.0f), speed(1.0f), owner(nullptr) {}

Model::~Model()
{
    InstanceServices::releaseModel(this);
}

const Model* Model::playingAt(float time, float& local) const
{
    FixedArray<Visit, kPathLength> path;
    int32_t length = 0;
    const Model* model = this;
    float x = localTime(time);
    for (int32_t step = 0; step < kMaxHandovers; ++step) {
        if (!handsOver(*model, x)) {
            local = x;
            return model;
        }
        for (int32_t i = 0; i < length; ++i) {
            if (path.element(i)->model == model) {
                if (skipLaps(path, i, length, x)) {
                    // A fresh walk from here ends within one lap.
                    length = 0;
                }
                break;
            }
        }
        if (!handsOver(*model, x)) {
            local = x;
            return model;
        }
        if (length == kPathLength) {
            length = 0;
        }
        *path.element(length++) = Visit{model, x};
        const float left = x - model->delay;
        model = model->next;
        x = model->localTime(left);
    }
    local = x;
    return nullptr;
}

int32_t Model::isFinished(float time) const
{
    float local;
    const Model* last = playingAt(time, local);
    if (!last || !(last->delay > 0.0f) || !(local >= last->delay)) {
        return 0;
    }
    return static_cast<int32_t>(local / last->delay);
}

} // namespace Picture
