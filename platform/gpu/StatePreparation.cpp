/*
 * Issues known draws ahead of time so that the driver generates their code away from the caller's
 * thread. The constructor makes a hidden window and an unshared GL context for each worker, then
 * starts the threads; the workers take draw indices from one atomic counter, link the program from
 * its binary, set the states of the draw's key and draw into a tiny target. Finished draws are
 * published through atomic flags and a count. The destructor stops and joins the workers before it
 * deletes their contexts. A small mark file, written and checked by two separate functions,
 * carries a yes or no between runs.
 */
#include "platform/gpu/StatePreparation.h"

#include "platform/gpu/OpenGLDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform::gpu::opengl {
namespace {

// The target's side in pixels, and the levels of the texture with a chain.
constexpr int kSide = 4;
// Three levels take the side of 4 down to 1 (4, 2, 1), which makes the chain complete; a change of
// kSide changes the number needed.
constexpr unsigned kChainLevels = 3;

// What a mark holds: the last path component, which names the draws.
std::string markText(const std::string& mark)
{
    // Without a slash, npos + 1 wraps to 0 and the whole text is kept; "a/b/x" gives "x" and a
    // newline.
    return mark.substr(mark.find_last_of('/') + 1) + "\n";
}

} // namespace

// States that cannot affect the draw stay at the key's defaults, so that draws differing in them
// alone share one key. The blend and sampler states are cut to eight bits and must fit them.
DrawKey drawKey(const DrawStates& states, bool sampled)
{
    DrawKey key;
    key.depthTest = states.depthTest != 0;
    // GL writes no depth while the depth test is disabled, so the write flag counts only with the
    // test on.
    key.depthWrite = key.depthTest && states.depthWrite != 0;
    key.alphaBlend = states.alphaBlend != 0;
    if (key.alphaBlend) {
        key.srcBlend = static_cast<std::uint8_t>(states.srcBlend);
        key.destBlend = static_cast<std::uint8_t>(states.destBlend);
    }
    if (sampled) {
        key.sampled = 1;
        key.minFilter = static_cast<std::uint8_t>(states.minFilter);
        key.magFilter = static_cast<std::uint8_t>(states.magFilter);
        key.mipFilter = static_cast<std::uint8_t>(states.mipFilter);
        key.address = static_cast<std::uint8_t>(states.address);
        key.mipmapped = states.mipmapped ? 1 : 0;
    }
    return key;
}

StatePreparation::StatePreparation(std::vector<Program> programs, std::vector<Draw> draws, Frame frame,
                                   std::size_t threads, SDL_Window* current)
    : mPrograms(std::move(programs)), mDraws(std::move(draws)), mFrame(std::move(frame)),
      mMade(new std::atomic<bool>[mDraws.size()])
{
    // Relaxed stores are enough, since no worker exists yet and starting a thread makes them
    // visible to it.
    for (std::size_t i = 0; i < mDraws.size(); ++i) {
        mMade[i].store(false, std::memory_order_relaxed);
    }
    // Made here, for SDL makes windows on the thread that runs its video;
    // each new context is current here until the window's is made so again.
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    for (std::size_t i = 0; i < threads; ++i) {
        Context made;
        made.window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (made.window != nullptr) {
            made.context = SDL_GL_CreateContext(made.window);
            // This also releases the new context here: a context can be current on one thread at a
            // time, and its worker has to take it.
            SDL_GL_MakeCurrent(current, previous);
        }
        // The first failure ends the loop and the contexts made so far are used; with none, no
        // draw is made.
        if (made.context == nullptr) {
            if (made.window != nullptr) {
                SDL_DestroyWindow(made.window);
            }
            break;
        }
        mContexts.push_back(made);
    }
    // Threads start only once the vector is complete, for each is handed the address of its
    // element, which a later push_back could move.
    for (Context& context : mContexts) {
        context.preparation = this;
        SDL_Thread* thread = SDL_CreateThread(
            [](void* data) {
                const Context& context = *static_cast<const Context*>(data);
                context.preparation->run(context);
                return 0;
            },
            "driver preparation", &context);
        if (thread != nullptr) {
            mThreads.push_back(thread);
        }
    }
}

StatePreparation::~StatePreparation()
{
    // A worker sees this before it takes another draw, so the wait lasts at most the draw at hand
    // and the clean-up.
    mStop.store(true, std::memory_order_relaxed);
    for (SDL_Thread* thread : mThreads) {
        SDL_WaitThread(thread, nullptr);
    }
    for (const Context& context : mContexts) {
        SDL_GL_DeleteContext(context.context);
        SDL_DestroyWindow(context.window);
    }
}

void StatePreparation::run(const Context& context)
{
    if (SDL_GL_MakeCurrent(context.window, context.context) != 0) {
        return;
    }
    applyFixedStates();
    glDisable(GL_CULL_FACE);
    GLuint framebuffer = 0, color = 0, depthStencil = 0;
    const bool target = makeTarget(&framebuffer, &color, &depthStencil, kSide, kSide, mFrame.samples);
    glViewport(0, 0, kSide, kSide);
    // Three vertices of the device's layout, all at the origin: the code is
    // generated as a draw is taken, whatever it covers.
    GLuint vertexArray = 0, vertices = 0, sampler = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    // At least 64 bytes a vertex: a stride of 32 gives 192 bytes in all, one of 80 gives 240.
    const std::vector<std::uint8_t> zeros(std::size_t{3} * std::max(mFrame.stride, 64u), 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_STATIC_DRAW);
    specifyVertexLayout(mFrame.layout, mFrame.stride, 0);
    glGenSamplers(1, &sampler);
    // Stage 0 holds one texture of each kind, of the device's own format.
    GLuint textures[2] = {boundNewTexture(1), 0};
    specifyLevel(0, kSide, kSide, nullptr);
    textures[1] = boundNewTexture(kChainLevels);
    for (unsigned level = 0; level < kChainLevels; ++level) {
        specifyLevel(level, kSide >> level, kSide >> level, nullptr);
    }
    glActiveTexture(GL_TEXTURE0);

    // The driver writes its cache on a thread of its own: a draw counts as
    // made once this context's next one has been, or at the end.
    std::size_t previous = mDraws.size();
    while (target && !mStop.load(std::memory_order_relaxed)) {
        // Each index goes to exactly one worker, so a slow draw on one thread does not hold up the
        // others.
        const std::size_t i = mNext.fetch_add(1, std::memory_order_relaxed);
        if (i >= mDraws.size()) {
            break;
        }
        const Draw& draw = mDraws[i];
        const Program& source = mPrograms[draw.program];
        // A program object of its own for each draw: see the header.
        GLuint program = glCreateProgram();
        glProgramBinary(program, source.format, source.bytes.data(), static_cast<GLsizei>(source.bytes.size()));
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == GL_TRUE) {
            const DrawKey& key = draw.key;
            glUseProgram(program);
            if (key.depthTest != 0) {
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            glDepthMask(key.depthWrite != 0 ? GL_TRUE : GL_FALSE);
            if (key.alphaBlend != 0) {
                glEnable(GL_BLEND);
                glBlendFunc(blendFactor(key.srcBlend), blendFactor(key.destBlend));
            } else {
                glDisable(GL_BLEND);
            }
            if (key.sampled != 0) {
                // Anisotropy comes from the frame, as the key does not hold it, and the key's one
                // address mode fills both address entries.
                const unsigned states[SAMP_COUNT] = {key.minFilter,         key.magFilter, key.mipFilter,
                                                     mFrame.maxAnisotropy, key.address,   key.address};
                setSamplerParameters(sampler, states, mFrame.maxAnisotropy);
                glBindSampler(0, sampler);
                glBindTexture(GL_TEXTURE_2D, textures[key.mipmapped != 0 ? 1 : 0]);
            }
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glUseProgram(0);
        }
        glDeleteProgram(program);
        discardErrors();
        // If this worker takes draw 5 and then draw 8, draw 5 is flagged here once 8 has been
        // issued, even if 8 failed to link. The flag is set before the count rises, so the count
        // never runs ahead of the flags.
        if (previous < mDraws.size()) {
            mMade[previous].store(true, std::memory_order_release);
            mMadeCount.fetch_add(1, std::memory_order_acq_rel);
        }
        // A draw whose program does not link is never made.
        previous = linked == GL_TRUE ? i : mDraws.size();
    }
    // No further draw follows the last one, so waiting for the driver to complete it takes that
    // place, also after a stop.
    glFinish();
    if (previous < mDraws.size()) {
        mMade[previous].store(true, std::memory_order_release);
        mMadeCount.fetch_add(1, std::memory_order_acq_rel);
    }
    glDeleteTextures(2, textures);
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &vertices);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depthStencil);
    // The context must be released by this thread before the destructor deletes it from another.
    SDL_GL_MakeCurrent(context.window, nullptr);
}

// Writes beside the mark and renames over it, so a reader finds the old mark or a whole new one.
// Failure is silent and leaves no new mark.
void StatePreparation::mark(const std::string& mark)
{
    const std::string text = markText(mark);
    const std::string temporary = mark + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The close comes first so that it runs even after a short write; the rename is reached only
    // when both succeeded.
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), mark.c_str()) != 0) {
        unlink(temporary.c_str());
    }
}

bool StatePreparation::marked(const std::string& mark)
{
    const std::string text = markText(mark);
    struct stat status;
    if (lstat(mark.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size != static_cast<off_t>(text.size())) {
        return false;
    }
    // Should the path have become a named pipe since lstat, O_NONBLOCK keeps the open from waiting
    // for a writer.
    const int fd = open(mark.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // One byte more than expected: for a text of 5 bytes, a file that has grown since lstat reads
    // as 6 and is refused.
    std::string read(text.size() + 1, '\0');
    const ssize_t got = ::read(fd, read.data(), read.size());
    close(fd);
    return got == static_cast<ssize_t>(text.size()) && read.compare(0, text.size(), text) == 0;
}

} // namespace platform::gpu::opengl
