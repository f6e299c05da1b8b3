#include "platform/gpu/OpenGLDevice.h"

#include "platform/gpu/ProgramCache.h"

#include "platform/system/Debug.h"
#include "platform/system/PlainNumber.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

// Shaders: the engine's GLSL is wrapped in a prelude that supplies the
// registers of the shader models it was written for and a main() that turns
// their outputs into GL's. Each vertex shader is linked with the pixel shader
// set beside it, or with the fixed texture stage, once per pair.

namespace platform::gpu::opengl {
namespace {

std::atomic<std::uint64_t> gDrawnLinks{0};
std::atomic<std::uint64_t> gUnpreparedDraws{0};
std::atomic<std::uint64_t> gPreparations{0};
std::atomic<std::uint64_t> gPreparationsUnderWay{0};

// The constant registers are named c in shader code, but a program's two
// stages may not declare one uniform with two sizes: each stage gets its own
// name behind the macro.
const char kVersion[] = "#version 330 core\n";

const char kVertexPrelude[] = R"(
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inTexCoord;
uniform vec4 tvkVertexConstants[32];
#define c tvkVertexConstants
// One half of a pixel of the viewport, in clip units per w.
uniform vec2 tvkHalfPixel;
vec4 oPos;
vec4 oD0;
vec4 oT0;
vec4 oT1;
vec4 oT2;
out vec4 tvkColor;
out vec4 tvkTexCoord0;
out vec4 tvkTexCoord1;
out vec4 tvkTexCoord2;
#line 1
)";

// Clip space of the engine has depth 0..w and pixel centres on whole pixels;
// GL has depth -w..w and centres half a pixel further right and down. The
// back buffer is stored top row first, so y is flipped as well.
const char kVertexEpilogue[] = R"(
void main()
{
    oPos = vec4(0.0, 0.0, 0.0, 1.0);
    oD0 = vec4(1.0);
    oT0 = vec4(0.0, 0.0, 0.0, 1.0);
    oT1 = vec4(0.0, 0.0, 0.0, 1.0);
    oT2 = vec4(0.0, 0.0, 0.0, 1.0);
    shaderMain();
    gl_Position = vec4(oPos.x + oPos.w * tvkHalfPixel.x, -oPos.y + oPos.w * tvkHalfPixel.y,
                       2.0 * oPos.z - oPos.w, oPos.w);
    tvkColor = clamp(oD0, 0.0, 1.0);
    tvkTexCoord0 = oT0;
    tvkTexCoord1 = oT1;
    tvkTexCoord2 = oT2;
}
)";

const char kPixelPrelude[] = R"(
uniform vec4 tvkPixelConstants[16];
#define c tvkPixelConstants
uniform sampler2D s0;
// Alpha test: enabled, reference 0..255, comparison.
uniform ivec3 tvkAlphaTest;
in vec4 tvkColor;
in vec4 tvkTexCoord0;
in vec4 tvkTexCoord1;
in vec4 tvkTexCoord2;
layout(location = 0) out vec4 tvkTarget;
vec4 v0;
vec4 t0;
vec4 t1;
vec4 t2;
vec4 oC0;
#line 1
)";

// The alpha test compares the 8-bit alpha written to the target.
const char kPixelEpilogue[] = R"(
bool tvkAlphaPasses(int alpha)
{
    int reference = tvkAlphaTest.y;
    switch (tvkAlphaTest.z) {
    case 1: return false;
    case 2: return alpha < reference;
    case 3: return alpha == reference;
    case 4: return alpha <= reference;
    case 5: return alpha > reference;
    case 6: return alpha != reference;
    case 7: return alpha >= reference;
    default: return true;
    }
}

void main()
{
    v0 = tvkColor;
    t0 = tvkTexCoord0;
    t1 = tvkTexCoord1;
    t2 = tvkTexCoord2;
    oC0 = vec4(0.0, 0.0, 0.0, 1.0);
    shaderMain();
    vec4 color = clamp(oC0, 0.0, 1.0);
    if (tvkAlphaTest.x != 0 && !tvkAlphaPasses(int(color.a * 255.0 + 0.5))) {
        discard;
    }
    tvkTarget = color;
}
)";

static_assert(CMP_NEVER == 1 && CMP_LESS == 2 && CMP_EQUAL == 3 && CMP_LESSEQUAL == 4 && CMP_GREATER == 5 &&
                  CMP_NOTEQUAL == 6 && CMP_GREATEREQUAL == 7,
              "the alpha test of the fragment program numbers comparisons this way");

// Stage 0 without a pixel shader: colour = texture x diffuse; alpha by the
// stage's operation, with the texture as first argument. At stage 0 the
// current colour is the diffuse one.
const char kFixedStage[] = R"(
uniform ivec2 tvkStage0;

void shaderMain()
{
    vec4 texel = texture(s0, t0.xy);
    float second = tvkStage0.y == 2 ? texel.a : v0.a;
    float alpha;
    switch (tvkStage0.x) {
    case 2: alpha = texel.a; break;
    case 3: alpha = second; break;
    case 4: alpha = texel.a * second; break;
    default: alpha = v0.a; break;
    }
    oC0 = vec4(texel.rgb * v0.rgb, alpha);
}
)";

static_assert(TOP_SELECTARG1 == 2 && TOP_SELECTARG2 == 3 && TOP_MODULATE == 4 && TA_TEXTURE == 2,
              "the fixed stage program numbers operations and arguments this way");

// The picture pass: one triangle over the viewport. Each pixel takes the
// back buffer's texel at its place (the mean of its samples), upright into a
// window or as it stands into the resolved copy.
const char kPictureVertex[] = R"(
void main()
{
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)";

const char kPictureFragment[] = R"(
#if SAMPLES > 1
uniform sampler2DMS picture;
#else
uniform sampler2D picture;
#endif
// The target pixel of the picture's texel (0, 0), and its height.
uniform ivec3 placement;
// 1, into a window: the picture's row 0 goes to the top and alpha is 1;
// 0, into the resolved copy: row 0 to the bottom, alpha as it stands.
uniform int upright;
layout(location = 0) out vec4 target;

void main()
{
    ivec2 texel = ivec2(gl_FragCoord.xy) - placement.xy;
    if (upright != 0) {
        texel.y = placement.z - 1 - texel.y;
    }
#if SAMPLES > 1
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        sum += texelFetch(picture, texel, i);
    }
    vec4 color = sum / float(SAMPLES);
#else
    vec4 color = texelFetch(picture, texel, 0);
#endif
    target = upright != 0 ? vec4(color.rgb, 1.0) : color;
}
)";

const char kZeroVariantPragma[] = "#pragma tvk_zero_variant";
const char kZeroVariantDefine[] = "#define TVK_ZERO_VARIANT 1\n";
// Any filter of one white texel gives exact white.
const char kWhiteStageDefine[] = "#define texture(sampler, coordinates) vec4(1.0)\n";

// The pragma's two registers, first and last, each a word of its own after
// one or more blanks.
bool readZeroRange(const std::string& line, std::int64_t* first, std::int64_t* last)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    const std::int64_t top = kPixelConstantCount - 1;
    return words.size() == 2 && (line[0] == ' ' || line[0] == '\t') &&
           platform::readWholeNumber(words[0], 0, top, first) && platform::readWholeNumber(words[1], *first, top, last);
}

std::string buildDefines(unsigned which)
{
    std::string defines;
    if (which & BUILD_ZERO) {
        defines += kZeroVariantDefine;
    }
    if (which & BUILD_WHITE) {
        defines += kWhiteStageDefine;
    }
    return defines;
}

// A stage's whole text.
std::string stageText(const char* prelude, const std::string& code, const char* epilogue, const std::string& defines)
{
    return std::string(kVersion) + defines + prelude + code + epilogue;
}

GLuint compileStage(const std::string& text, bool pixel)
{
    GLuint shader = glCreateShader(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* part = text.c_str();
    glShaderSource(shader, 1, &part, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        reportInfoLog(pixel ? "OpenGL : a pixel shader does not compile." : "OpenGL : a vertex shader does not compile.",
                      shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool linked(GLuint program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

} // namespace

void reportInfoLog(const char* what, GLuint object, bool program)
{
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    }
    log.resize(std::strlen(log.c_str()));
    platform::debugOutput((std::string(what) + "\n" + log + (log.empty() || log.back() != '\n' ? "\n" : "")).c_str());
}

const char* fixedStageSource()
{
    return kFixedStage;
}

StageSource stageOf(GLShader& shader, unsigned which)
{
    return {shader.key(which), [&shader, which] { return shader.build(which); }, false};
}

GLuint linkStages(ProgramCache* cache, const StageSource& vertex, const StageSource& pixel, const char* failure)
{
    const std::uint64_t key = ProgramCache::combine(vertex.key, pixel.key);
    if (const ProgramCache::Binary* binary = cache != nullptr ? cache->find(key) : nullptr) {
        GLuint program = glCreateProgram();
        glProgramBinary(program, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
        if (linked(program)) {
            return program;
        }
        // Another build of the driver, say: compiled again below.
        glDeleteProgram(program);
        cache->forget(key);
        discardErrors();
    }
    GLuint vertexStage = vertex.compile();
    GLuint pixelStage = pixel.compile();
    GLuint program = 0;
    if (vertexStage != 0 && pixelStage != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertexStage);
        glAttachShader(program, pixelStage);
        if (cache != nullptr) {
            glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        }
        glLinkProgram(program);
        if (!linked(program)) {
            reportInfoLog(failure, program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (program != 0 && cache != nullptr) {
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        ProgramCache::Binary binary;
        binary.bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
        GLsizei written = 0;
        GLenum format = 0;
        if (length > 0) {
            glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
        }
        if (length > 0 && written == length) {
            binary.format = format;
            cache->store(key, std::move(binary));
        }
    }
    if (vertex.temporary) {
        glDeleteShader(vertexStage);
    }
    if (pixel.temporary) {
        glDeleteShader(pixelStage);
    }
    return program;
}

GLuint linkPictureProgram(int samples, ProgramCache* cache)
{
    const std::string vertexText = stageText("", kPictureVertex, "", "");
    const std::string pixelText = stageText("", kPictureFragment, "", "#define SAMPLES " + std::to_string(samples) + "\n");
    StageSource vertex{ProgramCache::key(vertexText), [&vertexText] { return compileStage(vertexText, false); }, true};
    StageSource pixel{ProgramCache::key(pixelText), [&pixelText] { return compileStage(pixelText, true); }, true};
    return linkStages(cache, vertex, pixel, "OpenGL : the picture pass does not link.");
}

GLShader::GLShader(std::shared_ptr<DeviceLink> link, bool pixel, std::string source)
    : mLink(std::move(link)), mPixel(pixel), mSource(std::move(source))
{
    const std::size_t pragma = pixel ? mSource.find(kZeroVariantPragma) : std::string::npos;
    if (pragma == std::string::npos) {
        return;
    }
    const std::size_t from = pragma + sizeof(kZeroVariantPragma) - 1;
    const std::string line = mSource.substr(from, mSource.find('\n', from) - from);
    std::int64_t first = 0;
    std::int64_t last = 0;
    if (readZeroRange(line, &first, &last)) {
        mZeroFirst = static_cast<unsigned>(first);
        mZeroCount = static_cast<unsigned>(last - first + 1);
    } else {
        // The shader still runs whole, only without its shorter build.
        platform::debugOutput(("OpenGL : a pixel shader's zero-variant pragma names no registers first to last "
                               "within 0 to " +
                               std::to_string(kPixelConstantCount - 1) + " (\"" + line + "\"), its build left out\n")
                                  .c_str());
    }
}

GLShader::~GLShader()
{
    if (mLink->device != nullptr) {
        mLink->device->forget(this);
        for (GLuint build : mBuilds) {
            if (build != 0) {
                glDeleteShader(build);
            }
        }
    }
}

std::string GLShader::text(unsigned which) const
{
    return mPixel ? stageText(kPixelPrelude, mSource, kPixelEpilogue, buildDefines(which))
                  : stageText(kVertexPrelude, mSource, kVertexEpilogue, "");
}

std::uint64_t GLShader::key(unsigned which)
{
    if (which >= BUILD_COUNT) {
        return 0;
    }
    if (!mKeyed[which]) {
        mKeyed[which] = true;
        mKeys[which] = ProgramCache::key(text(which));
    }
    return mKeys[which];
}

GLuint GLShader::build(unsigned which)
{
    if (which >= BUILD_COUNT || (!mPixel && which != BUILD_PLAIN)) {
        return 0;
    }
    if (!mTried[which]) {
        mTried[which] = true;
        mBuilds[which] = compileStage(text(which), mPixel);
    }
    return mBuilds[which];
}

bool GLShader::compiles(unsigned which, ProgramCache* cache)
{
    if (which >= BUILD_COUNT || (!mPixel && which != BUILD_PLAIN)) {
        return false;
    }
    if (mTried[which]) {
        return mBuilds[which] != 0;
    }
    if (cache != nullptr && cache->compiles(key(which))) {
        return true;
    }
    if (build(which) == 0) {
        return false;
    }
    if (cache != nullptr) {
        cache->markCompiles(key(which));
    }
    return true;
}

Result OpenGLDevice::compile(const std::uint32_t* code, std::size_t words, bool pixel, std::unique_ptr<Shader>* shader)
{
    if (code == nullptr || words == 0) {
        return INVALID_CALL;
    }
    // The code is text padded with NULs to whole words.
    const char* text = reinterpret_cast<const char*>(code);
    std::string source(text, std::find(text, text + words * 4, '\0'));
    auto made = std::make_unique<GLShader>(mLink, pixel, std::move(source));
    // A text the cache knows to compile is compiled only if a program needs
    // it and the cache has no binary of that program.
    if (!made->compiles(BUILD_PLAIN, programCache())) {
        return INVALID_CALL;
    }
    *shader = std::move(made);
    return OK;
}

Result OpenGLDevice::createVertexShader(const std::uint32_t* code, std::size_t words, std::unique_ptr<Shader>* shader)
{
    return compile(code, words, false, shader);
}

Result OpenGLDevice::createPixelShader(const std::uint32_t* code, std::size_t words, std::unique_ptr<Shader>* shader)
{
    return compile(code, words, true, shader);
}

Result OpenGLDevice::setVertexShader(Shader* shader)
{
    auto* glShader = static_cast<GLShader*>(shader);
    if (glShader != nullptr && glShader->isPixelShader()) {
        return INVALID_CALL;
    }
    mVertexShader = glShader;
    return OK;
}

Result OpenGLDevice::setPixelShader(Shader* shader)
{
    auto* glShader = static_cast<GLShader*>(shader);
    if (glShader != nullptr && !glShader->isPixelShader()) {
        return INVALID_CALL;
    }
    mPixelShader = glShader;
    return OK;
}

namespace {

// Stores `count` registers from `start`, and moves the serial on so that
// every program receives them before its next draw.
template <unsigned RegisterCount>
Result storeConstants(float (&registers)[RegisterCount][4], unsigned* serial, unsigned start, const float* data,
                      unsigned count)
{
    if (start > RegisterCount || count > RegisterCount - start) {
        return INVALID_CALL;
    }
    std::copy(data, data + count * 4, &registers[start][0]);
    ++*serial;
    return OK;
}

} // namespace

Result OpenGLDevice::setVertexShaderConstantF(unsigned start, const float* data, unsigned count)
{
    return storeConstants(mVertexConstants, &mVertexSerial, start, data, count);
}

Result OpenGLDevice::setPixelShaderConstantF(unsigned start, const float* data, unsigned count)
{
    return storeConstants(mPixelConstants, &mPixelSerial, start, data, count);
}

void OpenGLDevice::forget(const GLShader* shader)
{
    for (auto entry = mPrograms.begin(); entry != mPrograms.end();) {
        if (std::get<0>(entry->first) == shader || std::get<1>(entry->first) == shader) {
            if (mUsedProgram == entry->second.name) {
                glUseProgram(0);
                mUsedProgram = 0;
            }
            glDeleteProgram(entry->second.name);
            entry = mPrograms.erase(entry);
        } else {
            ++entry;
        }
    }
    std::erase_if(mPreparedPrograms, [shader](const ProgramKey& key) {
        return std::get<0>(key) == shader || std::get<1>(key) == shader;
    });
    for (auto entry = mPreparedDraws.begin(); entry != mPreparedDraws.end();) {
        const ProgramKey& key = entry->first.first;
        entry = std::get<0>(key) == shader || std::get<1>(key) == shader ? mPreparedDraws.erase(entry) : ++entry;
    }
    if (mVertexShader == shader) {
        mVertexShader = nullptr;
    }
    if (mPixelShader == shader) {
        mPixelShader = nullptr;
    }
}

unsigned OpenGLDevice::pixelBuild() const
{
    unsigned which = BUILD_PLAIN;
    if (mTextures[0] == nullptr || mTextures[0]->isPlainWhite()) {
        which |= BUILD_WHITE;
    }
    if (mPixelShader != nullptr && mPixelShader->hasZeroVariant()) {
        const float* registers = &mPixelConstants[mPixelShader->zeroFirst()][0];
        if (std::all_of(registers, registers + mPixelShader->zeroCount() * 4,
                        [](float value) { return value == 0.f; })) {
            which |= BUILD_ZERO;
        }
    }
    return which;
}

bool GLShader::selects(unsigned which) const
{
    if (which >= BUILD_COUNT) {
        return false;
    }
    if (!mPixel) {
        return which == BUILD_PLAIN;
    }
    return (which & BUILD_ZERO) == 0 || hasZeroVariant();
}

Program* OpenGLDevice::currentProgram()
{
    unsigned which = pixelBuild();
    // A build that does not compile leaves the plain one to run.
    GLShader& pixel = mPixelShader != nullptr ? *mPixelShader : *mFixedStage;
    if (which != BUILD_PLAIN && !pixel.compiles(which, programCache())) {
        which = BUILD_PLAIN;
    }
    Program* found = program(*mVertexShader, mPixelShader, which, true);
    if (found != nullptr) {
        meetStates(ProgramKey(mVertexShader, mPixelShader, which), *found);
    }
    return found;
}

namespace {

// A program as a draw uses it, from its linked object.
Program linkedProgram(GLuint name)
{
    Program program;
    program.name = name;
    program.linked = true;
    program.vertexConstants = glGetUniformLocation(name, "tvkVertexConstants");
    program.pixelConstants = glGetUniformLocation(name, "tvkPixelConstants");
    program.halfPixel = glGetUniformLocation(name, "tvkHalfPixel");
    program.alphaTest = glGetUniformLocation(name, "tvkAlphaTest");
    program.stage0 = glGetUniformLocation(name, "tvkStage0");
    glUseProgram(name);
    glUniform1i(glGetUniformLocation(name, "s0"), 0);
    return program;
}

} // namespace

Program* OpenGLDevice::program(GLShader& vertex, GLShader* pixelShader, unsigned which, bool drawn)
{
    GLShader& pixel = pixelShader != nullptr ? *pixelShader : *mFixedStage;
    ProgramKey key(&vertex, pixelShader, which);
    auto found = mPrograms.find(key);
    if (found == mPrograms.end()) {
        if (drawn) {
            gDrawnLinks.fetch_add(1);
        }
        // A pair that does not link stays in the cache as such, so that it
        // is reported once rather than at every draw.
        Program program;
        GLuint name = linkStages(programCache(), stageOf(vertex, BUILD_PLAIN), stageOf(pixel, which),
                                 "OpenGL : a vertex and a pixel shader do not link.");
        if (name != 0) {
            program = linkedProgram(name);
            mUsedProgram = name;
        }
        found = mPrograms.emplace(key, program).first;
    }
    return found->second.linked ? &found->second : nullptr;
}

DrawKey OpenGLDevice::currentDrawKey(unsigned which) const
{
    DrawStates states;
    states.depthTest = mRenderStates[RS_ZENABLE];
    states.depthWrite = mRenderStates[RS_ZWRITEENABLE];
    states.alphaBlend = mRenderStates[RS_ALPHABLENDENABLE];
    states.srcBlend = mRenderStates[RS_SRCBLEND];
    states.destBlend = mRenderStates[RS_DESTBLEND];
    const unsigned* sampler = mSamplerStates[0];
    states.minFilter = sampler[SAMP_MINFILTER];
    states.magFilter = sampler[SAMP_MAGFILTER];
    states.mipFilter = sampler[SAMP_MIPFILTER];
    // Both ways alike, as the engine sets them; any other pair is a set of
    // its own, which no preparation names.
    states.address = sampler[SAMP_ADDRESSU] == sampler[SAMP_ADDRESSV] ? sampler[SAMP_ADDRESSU] : 0;
    states.mipmapped = mTextures[0] != nullptr && mTextures[0]->levelCount() > 1;
    return drawKey(states, (which & BUILD_WHITE) == 0);
}

void OpenGLDevice::meetStates(const ProgramKey& programKey, Program& program)
{
    const DrawKey key = currentDrawKey(std::get<2>(programKey));
    if (program.drawn.count(key) != 0) {
        return;
    }
    // Before any preparation the driver may have generated the code (the
    // first start's title), and the preparation makes these first.
    if (mPreparedDraws.empty()) {
        program.generated = true;
        program.drawn.insert(key);
        return;
    }
    auto made = [this, &programKey](const DrawKey& drawn) { return preparedMade(programKey, drawn); };
    if (mPreparedDraws.count({programKey, key}) == 0) {
        gUnpreparedDraws.fetch_add(1);
    }
    const bool ready = made(key);
    // Code the driver generated for the object changed the key under which
    // the object asks the cache for the rest: a new object asks as the
    // preparation's did, and takes what it drew with from the cache again.
    if (ready && program.generated && mPreparation != nullptr && mRelinkFrame != mFrameNumber &&
        std::all_of(program.drawn.begin(), program.drawn.end(), made) && relink(programKey, program)) {
        mRelinkFrame = mFrameNumber;
    }
    if (!ready) {
        program.generated = true;
    }
    program.drawn.insert(key);
}

bool OpenGLDevice::relink(const ProgramKey& key, Program& program)
{
    GLShader& vertex = *std::get<0>(key);
    GLShader& pixel = std::get<1>(key) != nullptr ? *std::get<1>(key) : *mFixedStage;
    GLuint name = linkStages(programCache(), stageOf(vertex, BUILD_PLAIN), stageOf(pixel, std::get<2>(key)),
                             "OpenGL : a vertex and a pixel shader do not link.");
    if (name == 0) {
        // The object stays, and so does what its key asks for.
        program.generated = false;
        return false;
    }
    glDeleteProgram(program.name);
    program = linkedProgram(name);
    mUsedProgram = name;
    return true;
}

bool OpenGLDevice::preparedMade(const ProgramKey& program, const DrawKey& key) const
{
    auto found = mPreparedDraws.find({program, key});
    if (found == mPreparedDraws.end() || found->second == kUnprepared) {
        return false;
    }
    return mPreparation == nullptr || mPreparation->made(found->second);
}

void OpenGLDevice::endPreparation()
{
    if (mPreparation == nullptr) {
        return;
    }
    const bool finished = mPreparation->finished();
    if (finished && !mPreparedMark.empty()) {
        StatePreparation::mark(mPreparedMark);
        mPreparedMark.clear();
    }
    // One program a frame that generated code of its own gets a new object,
    // once what it drew with is made (once everything is, whatever it drew),
    // so that it asks the cache as the preparation's did before the next
    // scene meets new states.
    for (auto& [key, program] : mPrograms) {
        if (!program.linked || !program.generated) {
            continue;
        }
        const ProgramKey& programKey = key;
        if (!finished && !std::all_of(program.drawn.begin(), program.drawn.end(), [&](const DrawKey& drawn) {
                return preparedMade(programKey, drawn);
            })) {
            continue;
        }
        if (mRelinkFrame != mFrameNumber && relink(key, program)) {
            mRelinkFrame = mFrameNumber;
        }
        return;
    }
    if (finished) {
        dropPreparation();
    }
}

void OpenGLDevice::dropPreparation()
{
    mPreparation.reset();
    if (mPreparationUnderWay) {
        mPreparationUnderWay = false;
        gPreparationsUnderWay.fetch_sub(1);
    }
}

Result OpenGLDevice::prepareStates(const DrawStates* sets, std::size_t count)
{
    if (sets == nullptr && count != 0) {
        return INVALID_CALL;
    }
    if (!mPreparedDraws.empty() || count == 0) {
        return OK;
    }
    ProgramCache* cache = programCache();
    std::vector<StatePreparation::Program> programs;
    std::vector<StatePreparation::Draw> draws;
    std::map<std::pair<ProgramKey, DrawKey>, std::size_t> prepared;
    // Programs without a binary are named but cannot be made.
    constexpr std::size_t kNone = kUnprepared;
    std::map<ProgramKey, std::size_t> programIndex;
    std::vector<std::pair<ProgramKey, StatePreparation::Draw>> pending;
    std::uint64_t hash = ProgramCache::key(driverIdentity() + std::to_string(mSamples) + " " +
                                           std::to_string(mAnisotropy ? mMaxAnisotropy : 0));
    // The sets outermost, so that the most wanted come first for every
    // program, and the programs in the order they were prepared.
    for (std::size_t set = 0; set < count; ++set) {
        for (const ProgramKey& programKey : mPreparedPrograms) {
            const unsigned which = std::get<2>(programKey);
            const DrawKey key = drawKey(sets[set], (which & BUILD_WHITE) == 0);
            auto index = programIndex.find(programKey);
            if (index == programIndex.end()) {
                GLShader& pixel = std::get<1>(programKey) != nullptr ? *std::get<1>(programKey) : *mFixedStage;
                const std::uint64_t binaryKey =
                    ProgramCache::combine(std::get<0>(programKey)->key(BUILD_PLAIN), pixel.key(which));
                const ProgramCache::Binary* binary = cache != nullptr ? cache->find(binaryKey) : nullptr;
                std::size_t place = kNone;
                if (binary != nullptr) {
                    programs.push_back({static_cast<GLenum>(binary->format), binary->bytes});
                    place = programs.size() - 1;
                    hash = ProgramCache::combine(hash, binaryKey);
                }
                index = programIndex.emplace(programKey, place).first;
            }
            if (!prepared.emplace(std::pair(programKey, key), kNone).second || index->second == kNone) {
                continue;
            }
            pending.push_back({programKey, {index->second, key}});
            hash = ProgramCache::combine(hash, ProgramCache::key(std::string(reinterpret_cast<const char*>(&key),
                                                                             sizeof key)));
        }
    }
    // What was drawn before goes first: its programs generated their code
    // themselves and take new objects once it is made.
    std::stable_partition(pending.begin(), pending.end(), [this](const auto& entry) {
        auto program = mPrograms.find(entry.first);
        return program != mPrograms.end() && program->second.drawn.count(entry.second.key) != 0;
    });
    for (const auto& [programKey, draw] : pending) {
        prepared[{programKey, draw.key}] = draws.size();
        draws.push_back(draw);
    }
    if (mDeclaration != nullptr) {
        const std::vector<VertexElement>& layout = mDeclaration->elements();
        hash = ProgramCache::combine(
            hash, ProgramCache::key(std::string(reinterpret_cast<const char*>(layout.data()),
                                                layout.size() * sizeof(VertexElement)) +
                                    std::to_string(mStreamStride)));
    }
    const std::string& folder = mWindow.driverCache();
    char name[40];
    std::snprintf(name, sizeof name, "/prepared-%016llx", static_cast<unsigned long long>(hash));
    const std::string mark = folder + name;
    // Without the driver's cache nothing made in another context reaches
    // this one; a run that draws nothing needs none of it.
    if (!folder.empty() && !draws.empty() && !isDrawingSkipped() && !StatePreparation::marked(mark)) {
        StatePreparation::Frame frame;
        frame.samples = mSamples;
        if (mDeclaration != nullptr) {
            frame.layout = mDeclaration->elements();
            frame.stride = mStreamStride;
        }
        frame.maxAnisotropy = mAnisotropy ? mMaxAnisotropy : 0;
        dropPreparation();
        mPreparation = std::make_unique<StatePreparation>(std::move(programs), std::move(draws), std::move(frame),
                                                          preparationThreads(), mWindow.sdlWindow());
        if (mPreparation->started()) {
            mPreparedMark = mark;
            gPreparations.fetch_add(1);
            mPreparationUnderWay = true;
            gPreparationsUnderWay.fetch_add(1);
        } else {
            mPreparation.reset();
        }
    }
    mPreparedDraws = std::move(prepared);
    return OK;
}

Result OpenGLDevice::prepareShaders(Shader* vertexShader, Shader* pixelShader)
{
    auto* vertex = static_cast<GLShader*>(vertexShader);
    auto* pixel = static_cast<GLShader*>(pixelShader);
    if (vertex == nullptr || vertex->isPixelShader() || (pixel != nullptr && !pixel->isPixelShader())) {
        return INVALID_CALL;
    }
    // Every build the pixel stage has, as pixelBuild may select it; one that
    // does not compile is never selected (the plain one runs instead).
    GLShader& stage = pixel != nullptr ? *pixel : *mFixedStage;
    for (unsigned which = 0; which < BUILD_COUNT; ++which) {
        if (stage.selects(which) && (which == BUILD_PLAIN || stage.compiles(which, programCache())) &&
            program(*vertex, pixel, which, false) != nullptr) {
            const ProgramKey key(vertex, pixel, which);
            if (std::find(mPreparedPrograms.begin(), mPreparedPrograms.end(), key) == mPreparedPrograms.end()) {
                mPreparedPrograms.push_back(key);
            }
        }
    }
    return OK;
}

std::size_t preparationThreads()
{
    // Half the cores, so that the frame and the driver's own rasteriser
    // threads keep the rest, and at most eight.
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(SDL_GetCPUCount(), 1)) / 2, 1, 8);
}

std::string driverIdentity()
{
    std::string identity;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const char* text = reinterpret_cast<const char*>(glGetString(name));
        identity += text != nullptr ? text : "";
        identity += '\n';
    }
    return identity;
}

ProgramCache* OpenGLDevice::programCache()
{
    if (!mProgramCacheMade) {
        mProgramCacheMade = true;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats > 0) {
            mProgramCache = std::make_unique<ProgramCache>(driverIdentity());
        }
    }
    return mProgramCache.get();
}

void OpenGLDevice::sendConstants(Program& program)
{
    if (program.vertexSerial != mVertexSerial) {
        glUniform4fv(program.vertexConstants, kVertexConstantCount, &mVertexConstants[0][0]);
        program.vertexSerial = mVertexSerial;
    }
    if (program.pixelSerial != mPixelSerial) {
        glUniform4fv(program.pixelConstants, kPixelConstantCount, &mPixelConstants[0][0]);
        program.pixelSerial = mPixelSerial;
    }
    if (program.fixedSerial != mFixedSerial) {
        glUniform2f(program.halfPixel, 1.f / static_cast<float>(mViewport.width),
                    1.f / static_cast<float>(mViewport.height));
        glUniform3i(program.alphaTest, mRenderStates[RS_ALPHATESTENABLE] != 0 ? 1 : 0,
                    static_cast<GLint>(mRenderStates[RS_ALPHAREF]), static_cast<GLint>(mRenderStates[RS_ALPHAFUNC]));
        glUniform2i(program.stage0, static_cast<GLint>(mStageStates[0][TSS_ALPHAOP]),
                    static_cast<GLint>(mStageStates[0][TSS_ALPHAARG2]));
        program.fixedSerial = mFixedSerial;
    }
}

} // namespace platform::gpu::opengl

namespace platform::gpu {

std::uint64_t programsLinkedByDraws()
{
    return opengl::gDrawnLinks.load();
}

std::uint64_t statesUnpreparedByDraws()
{
    return opengl::gUnpreparedDraws.load();
}

std::uint64_t preparationsStarted()
{
    return opengl::gPreparations.load();
}

std::uint64_t preparationsUnderWay()
{
    return opengl::gPreparationsUnderWay.load();
}

} // namespace platform::gpu
