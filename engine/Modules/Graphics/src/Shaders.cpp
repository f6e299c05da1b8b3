#include "Shaders.h"

namespace Tarvik::Graphics {
namespace {

// Stand-ins until the real shader programs are written: each defines the
// entry the device calls and writes nothing. Their sizes are whole words.
alignas(4) const unsigned char kEmptyShader[] = "void shaderMain() {}   ";
static_assert(sizeof(kEmptyShader) % 4 == 0);

} // namespace

ShaderCode shaderCode(ShaderId)
{
    return {kEmptyShader, sizeof(kEmptyShader)};
}

} // namespace Tarvik::Graphics
