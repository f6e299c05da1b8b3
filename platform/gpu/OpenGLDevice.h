#pragma once

// The OpenGL back end's device and resources (private to platform/gpu).
//
// The back buffer is a framebuffer object of exactly the requested size. It
// holds rows top row first (back-buffer row y is GL row y), so viewports and
// clear rectangles pass through unchanged and a read-back is never upside
// down; the vertex program flips clip-space y to match. Present scales the
// back buffer into the window, upright and centred.

#include "platform/gpu/Device.h"
#include "platform/gpu/StatePreparation.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
class Window;
}

namespace platform::gpu::opengl {

class OpenGLDevice;

// Texture stages a draw binds; the unit after them is kept for uploads, so
// that filling a texture never disturbs what a stage shows.
constexpr unsigned kStageCount = 8;
constexpr unsigned kUploadUnit = kStageCount;

// Register counts of the shader models the engine's shaders are written for.
constexpr unsigned kVertexConstantCount = 32;
constexpr unsigned kPixelConstantCount = 16;

// What a resource knows of the device that made it. The device clears it when
// it goes, so a resource that outlives it (a fault of its owner) no longer
// calls into a context that may be gone.
struct DeviceLink {
    OpenGLDevice* device = nullptr;
    // The context clears a texture level or a buffer's store itself, so a
    // new one need not be uploaded from zeros in memory.
    bool clearsTextures = false;
    bool clearsBuffers = false;
};

class GLTexture final : public Texture {
public:
    GLTexture(std::shared_ptr<DeviceLink> link, int width, int height, unsigned levels);
    ~GLTexture() override;

    int width() const override { return mLevels[0].width; }
    int height() const override { return mLevels[0].height; }
    unsigned levelCount() const override { return static_cast<unsigned>(mLevels.size()); }
    // Locks into the level's copy in memory, made at its first lock (until
    // then the level is all zero); unlocking uploads the rectangle.
    Result lockRect(unsigned level, const Rect* rect, LockedRect* locked) override;
    Result unlockRect(unsigned level) override;

    GLuint name() const { return mName; }
    // One level of one texel, white: what sampling it gives is known.
    bool isPlainWhite() const { return mPlainWhite; }
    // A draw of the device's frame numbered so samples the texture.
    void markDrawn(std::uint64_t frame) { mDrawnInFrame = frame; }

private:
    // Gives the texture a new GL store holding its copy in memory, so that
    // draws of this frame that still read the old store need not finish
    // before the change.
    void replaceStore();

    struct Level {
        int width;
        int height;
        std::vector<std::uint32_t> texels;
        bool locked;
        Rect lockedRect;
    };

    // Stores let go by replaceStore, with the device's frame they went in,
    // oldest first, to be filled again once no draw reads them.
    struct Retired {
        GLuint name;
        std::uint64_t frame;
    };
    static constexpr std::size_t kRetiredStores = 3;

    std::shared_ptr<DeviceLink> mLink;
    GLuint mName = 0;
    std::vector<Retired> mRetired;
    std::vector<Level> mLevels;
    bool mPlainWhite = false;
    // The device's frame in which a draw last sampled the texture; 0: none.
    std::uint64_t mDrawnInFrame = 0;
};

// A vertex or index buffer: a copy in memory, made at the first lock, locked
// whole and uploaded at unlock. Draws read the copy to keep every fetch
// inside the buffer.
template <typename Interface>
class GLBuffer final : public Interface {
public:
    GLBuffer(std::shared_ptr<DeviceLink> link, unsigned bytes);
    ~GLBuffer() override;

    unsigned size() const override { return mSize; }
    Result lock(void** data) override;
    Result unlock() override;

    GLuint name() const { return mName; }
    // Null while the buffer was never locked: every byte is 0.
    const unsigned char* bytes() const { return mBytes.empty() ? nullptr : mBytes.data(); }

private:
    std::shared_ptr<DeviceLink> mLink;
    GLuint mName = 0;
    unsigned mSize;
    std::vector<unsigned char> mBytes;
    bool mLocked = false;
};

using GLVertexBuffer = GLBuffer<VertexBuffer>;
using GLIndexBuffer = GLBuffer<IndexBuffer>;

class GLDeclaration final : public VertexDeclaration {
public:
    GLDeclaration(std::shared_ptr<DeviceLink> link, std::vector<VertexElement> elements);
    ~GLDeclaration() override;

    const std::vector<VertexElement>& elements() const { return mElements; }
    // Bytes from a vertex's start to the end of its last element.
    unsigned extent() const { return mExtent; }

private:
    std::shared_ptr<DeviceLink> mLink;
    std::vector<VertexElement> mElements;
    unsigned mExtent = 0;
};

// A pixel shader may name a range of its constant registers with the line
// "#pragma tvk_zero_variant first last" and, under #ifdef TVK_ZERO_VARIANT,
// give a shorter body that computes the same while those registers are all
// zero (lights that are off, say); the device then runs that build while
// they are. Every pixel program also has a build for a stage 0 that holds a
// single white texel (no texture, or the engine's white one), whose samples
// are white without sampling. A software rasteriser pays per pixel for every
// term of a shader and every texture read.
enum PixelBuild : unsigned { BUILD_PLAIN = 0, BUILD_ZERO = 1, BUILD_WHITE = 2, BUILD_COUNT = 4 };

class ProgramCache;
class GLShader;

// A program by its vertex shader, its pixel shader (null: the fixed stage)
// and the pixel build.
using ProgramKey = std::tuple<GLShader*, GLShader*, unsigned>;

class GLShader final : public Shader {
public:
    // `source` is the engine's shader text, compiled for each build when a
    // program needs it.
    GLShader(std::shared_ptr<DeviceLink> link, bool pixel, std::string source);
    ~GLShader() override;

    bool isPixelShader() const { return mPixel; }
    bool hasZeroVariant() const { return mZeroCount > 0; }
    unsigned zeroFirst() const { return mZeroFirst; }
    unsigned zeroCount() const { return mZeroCount; }
    // Whether the build compiles: known from the cache, else found by
    // compiling it (which the cache then notes).
    bool compiles(unsigned which, ProgramCache* cache);
    // The build (BUILD_ZERO and BUILD_WHITE or-ed; a vertex shader has the
    // plain one only), compiled when first asked for; 0 when it does not
    // compile.
    GLuint build(unsigned which);
    // The cache's key of the build's whole text.
    std::uint64_t key(unsigned which);
    // Whether the build is one that a draw may select for this shader.
    bool selects(unsigned which) const;

private:
    std::string text(unsigned which) const;

    std::shared_ptr<DeviceLink> mLink;
    bool mPixel;
    std::string mSource;
    unsigned mZeroFirst = 0;
    unsigned mZeroCount = 0;
    GLuint mBuilds[BUILD_COUNT] = {};
    bool mTried[BUILD_COUNT] = {};
    std::uint64_t mKeys[BUILD_COUNT] = {};
    bool mKeyed[BUILD_COUNT] = {};
};

// A vertex shader linked with a pixel shader or with the fixed stage, and what
// it last received of the device's constants and states.
struct Program {
    GLuint name = 0;
    bool linked = false;
    GLint vertexConstants = -1;
    GLint pixelConstants = -1;
    GLint halfPixel = -1;
    GLint alphaTest = -1;
    GLint stage0 = -1;
    unsigned vertexSerial = 0;
    unsigned pixelSerial = 0;
    unsigned fixedSerial = 0;
    // The states this program object has been drawn with, and whether the
    // driver may have generated code for one of them rather than taken it
    // from its cache (StatePreparation.h).
    std::set<DrawKey> drawn;
    bool generated = false;
};

class OpenGLDevice final : public Device {
public:
    OpenGLDevice(Window& window, SDL_GLContext context);
    ~OpenGLDevice() override;

    // Makes the back buffer for the parameters (creation and reset).
    Result build(const PresentParameters& parameters);
    // Makes the objects that live as long as the device; once, after build.
    Result createObjects();

    Result setRenderState(RenderState state, unsigned value) override;
    Result setSamplerState(unsigned sampler, SamplerState state, unsigned value) override;
    Result setTextureStageState(unsigned stage, TextureStageState state, unsigned value) override;

    Result createTexture(int width, int height, unsigned levels, std::unique_ptr<Texture>* texture) override;
    Result createVertexBuffer(unsigned bytes, std::unique_ptr<VertexBuffer>* buffer) override;
    Result createIndexBuffer(unsigned bytes, std::unique_ptr<IndexBuffer>* buffer) override;
    Result createVertexDeclaration(const VertexElement* elements, unsigned count,
                                   std::unique_ptr<VertexDeclaration>* declaration) override;
    Result createVertexShader(const std::uint32_t* code, std::size_t words, std::unique_ptr<Shader>* shader) override;
    Result createPixelShader(const std::uint32_t* code, std::size_t words, std::unique_ptr<Shader>* shader) override;

    Result setVertexDeclaration(VertexDeclaration* declaration) override;
    Result setVertexShader(Shader* shader) override;
    Result setPixelShader(Shader* shader) override;
    Result prepareShaders(Shader* vertex, Shader* pixel) override;
    Result prepareStates(const DrawStates* sets, std::size_t count) override;
    Result setVertexShaderConstantF(unsigned start, const float* data, unsigned count) override;
    Result setPixelShaderConstantF(unsigned start, const float* data, unsigned count) override;
    Result setTexture(unsigned stage, Texture* texture) override;
    Result setStreamSource(unsigned stream, VertexBuffer* buffer, unsigned offset, unsigned stride) override;
    Result setIndices(IndexBuffer* buffer) override;

    Result drawPrimitive(PrimitiveKind kind, unsigned startVertex, unsigned primitiveCount) override;
    Result drawIndexedPrimitive(PrimitiveKind kind, int baseVertex, unsigned minIndex, unsigned vertexCount,
                                unsigned startIndex, unsigned primitiveCount) override;

    Result beginScene() override;
    Result endScene() override;
    Result setViewport(const Viewport& viewport) override;
    Result clear(unsigned flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    Result present() override;
    Result testCooperativeLevel() override;
    Result reset(const PresentParameters& parameters) override;
    Result readBackBuffer(std::vector<std::uint32_t>* pixels) override;

    // A resource about to be destroyed: the device lets go of it.
    void forget(const GLTexture* texture);
    void forget(const VertexBuffer* buffer);
    void forget(const IndexBuffer* buffer);
    void forget(const GLDeclaration* declaration);
    // A texture name deleted or about to be (a texture's, or the store it
    // replaced): no stage may keep that name as bound.
    void forgetName(GLuint name);
    // The frames presented so far, counted from 1.
    std::uint64_t frameNumber() const { return mFrameNumber; }
    void forget(const GLShader* shader);

private:
    // Every state, binding and constant back at what a new device has.
    void applyDefaults();
    void applyRenderState(RenderState state);
    void applySampler(unsigned sampler);
    // Binds what the stage samples now; bindStages binds only the stages
    // whose texture has changed since their last binding.
    void bindStage(unsigned stage);
    void bindStages();

    Result compile(const std::uint32_t* code, std::size_t words, bool pixel, std::unique_ptr<Shader>* shader);
    // The program of the bound shaders, linked on first use; null when it
    // cannot be linked.
    Program* currentProgram();
    // The program of the pair's build, linked on first use (counted as a
    // draw's when `drawn`); null when it cannot be linked. Null `pixel` is
    // the fixed stage.
    Program* program(GLShader& vertex, GLShader* pixel, unsigned which, bool drawn);
    // The pixel build the bound state allows.
    unsigned pixelBuild() const;
    // Keeps count of the states the program meets in a draw, and gives it a
    // new object where the preparation has made its states since it
    // generated code of its own.
    void meetStates(const ProgramKey& key, Program& program);
    // The key of the bound states for a program of the pixel build.
    DrawKey currentDrawKey(unsigned which) const;
    // The program's object linked anew from the cache; false when it cannot
    // be (the old one stays).
    bool relink(const ProgramKey& key, Program& program);
    // Whether the preparation has made the program's draw with the states
    // (any it names, while none runs).
    bool preparedMade(const ProgramKey& program, const DrawKey& key) const;
    // Once a frame: when the preparation has made every draw, the programs
    // that generated code get new objects, one a frame, and then its
    // threads and contexts go.
    void endPreparation();
    // Lets the preparation go, whether or not it is done.
    void dropPreparation();
    void sendConstants(Program& program);
    // Everything a draw needs: a linked program with fresh constants and the
    // vertex layout of the bound stream. The count of vertices the stream
    // holds for the declaration is returned in `vertexCapacity`.
    Result prepareDraw(std::uint64_t* vertexCapacity);

    // The picture pass: the back buffer drawn into a framebuffer (0: the
    // window) with its texel (0, 0) at GL pixel (x, y), upright (row 0 at the
    // top, alpha 1) or as it stands; its samples are resolved on the way.
    // Leaves the device's states, program and viewport as they were.
    void drawPicture(GLuint framebuffer, int x, int y, bool upright);
    // The framebuffer holding the back buffer with one sample a pixel; false
    // when it cannot be made.
    bool resolveInto(GLuint* source);
    void releaseTargets();
    // Shows the window's frame and ends the device's.
    void swap();
    // The cache, made when first needed once the context is current.
    ProgramCache* programCache();

    Window& mWindow;
    SDL_GLContext mContext;
    std::shared_ptr<DeviceLink> mLink;

    // The frame.
    PresentParameters mParameters;
    Viewport mViewport;
    GLuint mRenderFramebuffer = 0;
    GLuint mRenderColor = 0; // a multisampled texture when mSamples > 1
    GLuint mRenderDepthStencil = 0;
    int mSamples = 1;
    GLuint mResolveFramebuffer = 0; // multisampled only, made when first needed
    GLuint mResolveColor = 0;
    GLuint mPictureProgram = 0;
    int mPictureSamples = 0; // what the program was built for
    GLint mPicturePlacement = -1;
    GLint mPictureUpright = -1;
    GLuint mPictureArray = 0;
    // The stencil holds one value over the whole back buffer, and which.
    bool mStencilUniform = true;
    std::uint8_t mStencilValue = 0;
    bool mInScene = false;
    bool mLost = false;
    bool mWindowHasAlpha = true;

    // Objects of the device's own.
    GLuint mVertexArray = 0;
    GLuint mSamplers[kStageCount] = {};
    GLuint mWhiteTexture = 0;
    // The pixel program that stands for the fixed texture stage.
    std::unique_ptr<GLShader> mFixedStage;
    // Linked programs kept between runs; null where the driver keeps none.
    std::unique_ptr<ProgramCache> mProgramCache;
    bool mProgramCacheMade = false;
    bool mAnisotropy = false;
    unsigned mMaxAnisotropy = 1;

    // States as set.
    unsigned mRenderStates[RS_COUNT] = {};
    unsigned mSamplerStates[kStageCount][SAMP_COUNT] = {};
    unsigned mStageStates[kStageCount][TSS_COUNT] = {};

    // Bindings. A stage's texture reaches GL only at the next draw: the
    // engine unbinds (the white texture) and binds its own white texture
    // around every untextured draw, and each rebinding makes a software
    // rasteriser copy its whole fragment state for the draw that follows.
    GLTexture* mTextures[kStageCount] = {};
    // The texture name each stage's unit holds in GL; 0 until first bound.
    GLuint mStageNames[kStageCount] = {};
    // Counts presents: textures note the frame a draw sampled them in.
    std::uint64_t mFrameNumber = 1;
    GLDeclaration* mDeclaration = nullptr;
    GLShader* mVertexShader = nullptr;
    GLShader* mPixelShader = nullptr;
    GLVertexBuffer* mStream = nullptr;
    unsigned mStreamOffset = 0;
    unsigned mStreamStride = 0;
    GLIndexBuffer* mIndices = nullptr;
    // The vertex layout in the vertex array must be specified again.
    bool mLayoutStale = true;

    // Constants, and counters that change with them so that each program
    // learns what it has missed.
    float mVertexConstants[kVertexConstantCount][4] = {};
    float mPixelConstants[kPixelConstantCount][4] = {};
    unsigned mVertexSerial = 1;
    unsigned mPixelSerial = 1;
    // Alpha test, fixed stage and viewport: what the device's own uniforms hold.
    unsigned mFixedSerial = 1;

    std::map<ProgramKey, Program> mPrograms;
    // What prepareShaders made, in its order.
    std::vector<ProgramKey> mPreparedPrograms;
    // The draws prepared for the driver, by program and states, with their
    // place in the preparation's order; the preparation while it runs, and
    // the file that tells later runs that every draw is made.
    std::map<std::pair<ProgramKey, DrawKey>, std::size_t> mPreparedDraws;
    std::unique_ptr<StatePreparation> mPreparation;
    // Whether mPreparation counts among the preparations under way.
    bool mPreparationUnderWay = false;
    std::string mPreparedMark;
    // The frame in which a program object was last made anew for the
    // preparation: one a frame, as each costs its first draw some time.
    std::uint64_t mRelinkFrame = 0;
    GLuint mUsedProgram = 0;
};

// GL keeps an error flag set until it is read, so a call that checks its own
// outcome first takes what earlier calls left (a bounded number: a lost
// context reports forever).
void discardErrors();
// The error flags raised since the last read; true when one of them was
// GL_OUT_OF_MEMORY, false when there were none or others.
bool outOfMemory();

// What the device's states and resources are in GL, which the draws made
// ahead for the driver (StatePreparation) share, so that it sees the same.
GLenum blendFactor(unsigned value);
// A sampler object's filters and addressing from stage states (SAMP_*),
// anisotropy at most `maxAnisotropy` (0: the context filters no other way).
void setSamplerParameters(GLuint sampler, const unsigned* states, unsigned maxAnisotropy);
// What GL does differently by default, and what never changes.
void applyFixedStates();
// A new texture name with that many levels, bound for uploads; a level's
// store of 32-bit B, G, R, A texels (null: left to be filled).
GLuint boundNewTexture(unsigned levels);
void specifyLevel(unsigned level, int width, int height, const void* texels);
// A framebuffer whose colour is a texture, so that present and read-backs
// can read it in a program; given `depthStencil`, a depth-stencil buffer of
// the same samples as well.
bool makeTarget(GLuint* framebuffer, GLuint* color, GLuint* depthStencil, int width, int height, int samples);

// The vertex layout of a declaration for the bound array buffer, whose
// vertices are `stride` bytes apart from byte `offset` on.
void specifyVertexLayout(const std::vector<VertexElement>& elements, unsigned stride, unsigned offset);
// The driver's vendor, renderer and versions, a line each.
std::string driverIdentity();
// How many contexts prepare the driver's code at once.
std::size_t preparationThreads();
// The place of a prepared draw that cannot be made (its program has no
// binary).
constexpr std::size_t kUnprepared = static_cast<std::size_t>(-1);

// The engine's shader text of the fixed texture stage, as a pixel shader.
const char* fixedStageSource();

// One stage of a program to link: the cache's key of its whole text, and
// what compiles it (0 on failure), a shader the linker deletes afterwards
// when `temporary`.
struct StageSource {
    std::uint64_t key;
    std::function<GLuint()> compile;
    bool temporary;
};
StageSource stageOf(GLShader& shader, unsigned which);

// Links a program, from the cache's binary of the two texts when it has one
// (then nothing is compiled), else compiling them and keeping the binary in
// the cache; 0 when they do not link, reported with `failure`.
GLuint linkStages(ProgramCache* cache, const StageSource& vertex, const StageSource& pixel, const char* failure);

// Links the program of the device's picture pass (OpenGLDevice::drawPicture)
// for a back buffer of `samples` a pixel; 0 on failure.
GLuint linkPictureProgram(int samples, ProgramCache* cache);

// Writes a GL object's info log through the debugger output after a line
// naming what failed.
void reportInfoLog(const char* what, GLuint object, bool program);

} // namespace platform::gpu::opengl
