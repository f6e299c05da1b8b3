#pragma once

// The draws made ahead for the driver (private to platform/gpu).
//
// Mesa's software rasteriser generates machine code for each program under
// each set of the states that reach its pixels (blending, the depth test
// and writes, the sampler and the kind of texture, the target's formats and
// samples) when a draw first meets that set: some 40 to 150 ms, as long as
// a compile. What it generates it keeps in its disk cache, which every
// context of the driver reads. A few contexts of their own, each on a
// thread of its own over a hidden window, draw each program once under each
// set into a target of a few pixels and the back buffer's formats, so that
// the main context's first draw with a set finds the code in the cache.
//
// The cache's key of a set's code depends on whether that program object
// of the context has had code generated before (the driver revises the
// program's own form as it generates the first), not on whether it took
// code from the cache: each draw here is made with a program object of its
// own, so that its key is the one a program that only ever took code from
// the cache asks for. The device therefore gives a program that generated
// code during the preparation a new object once the sets it drew with are
// made (OpenGLDevice::meetStates).

#include "platform/gpu/Device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu::opengl {

// The states of a draw as they reach its pixels, where draws that no pixel
// can tell apart have one key: a blend that is off has no factors, a depth
// test that is off writes no depth, and a program that samples nothing has
// neither sampler nor texture.
struct DrawKey {
    std::uint8_t depthTest = 0;
    std::uint8_t depthWrite = 0;
    std::uint8_t alphaBlend = 0;
    std::uint8_t srcBlend = 0;
    std::uint8_t destBlend = 0;
    std::uint8_t sampled = 0;
    std::uint8_t minFilter = 0;
    std::uint8_t magFilter = 0;
    std::uint8_t mipFilter = 0;
    std::uint8_t address = 0;
    std::uint8_t mipmapped = 0;
    auto operator<=>(const DrawKey&) const = default;
};

// The key of `states` for a program that samples stage 0 or does not.
DrawKey drawKey(const DrawStates& states, bool sampled);

class StatePreparation {
public:
    // A program as its binary, which the preparation links a copy of for
    // each draw.
    struct Program {
        GLenum format = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Draw {
        std::size_t program;
        DrawKey key;
    };
    // What the draws share with the device's: the back buffer's samples,
    // the vertex layout and stride of its stream, and at most how
    // anisotropically a sampler filters (0: the context has no such filter).
    struct Frame {
        int samples = 1;
        std::vector<VertexElement> layout;
        unsigned stride = 0;
        unsigned maxAnisotropy = 0;
    };

    // Starts the draws, most wanted first, on `threads` contexts of its own
    // at once, each taking the next draw, made here with the attributes the
    // window's was made with (`current` is the window whose context is
    // current on this thread, and stays so), each over a hidden window of
    // its own. Check started().
    StatePreparation(std::vector<Program> programs, std::vector<Draw> draws, Frame frame, std::size_t threads,
                     SDL_Window* current);
    // Stops after the draws at hand and lets the contexts go.
    ~StatePreparation();
    StatePreparation(const StatePreparation&) = delete;
    StatePreparation& operator=(const StatePreparation&) = delete;

    bool started() const { return !mThreads.empty(); }
    // Whether draw `index` is made (its code is in the driver's cache).
    bool made(std::size_t index) const { return mMade[index].load(std::memory_order_acquire); }
    // Whether every draw is made.
    bool finished() const { return mMadeCount.load(std::memory_order_acquire) == mDraws.size(); }
    std::size_t size() const { return mDraws.size(); }

    // Whether the file at `mark` says that the draws its name stands for are
    // made; mark() writes it, whole or not at all.
    static bool marked(const std::string& mark);
    static void mark(const std::string& mark);

private:
    struct Context {
        StatePreparation* preparation = nullptr;
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
    };
    void run(const Context& context);

    std::vector<Program> mPrograms;
    std::vector<Draw> mDraws;
    Frame mFrame;
    std::unique_ptr<std::atomic<bool>[]> mMade;
    std::atomic<std::size_t> mNext{0};
    std::atomic<std::size_t> mMadeCount{0};
    std::atomic<bool> mStop{false};
    // SDL's threads, which let go of what SDL keeps for a thread as they
    // end (the context current on it).
    std::vector<Context> mContexts;
    std::vector<SDL_Thread*> mThreads;
};

} // namespace platform::gpu::opengl
