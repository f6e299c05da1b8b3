#include "Shaders.h"

#include <cstddef>

// The built-in shaders in GLSL against the device's registers (see
// platform/gpu/Device.h): vertex constants c0-c3 transform, c4-c6 world,
// c7-c9 inverse transposed world, c10 diffuse colour, and for per-vertex
// lighting c11 ambient, c12-c14 the light positions one axis per register
// (component i is light i), c15-c18 the light colours, c19 emission. Pixel constants of
// per-pixel lighting: c0 ambient, c1-c3 light positions, c4 eye position, c5
// specular colour with the sharpness in w, c6-c9 light colours, c10 emission.
//
// The vertex colour arrives as its bytes B, G, R, A, unnormalised.

namespace Tarvik::Graphics {
namespace {

// Shader text NUL-padded to whole 32-bit words, as the device takes it.
template <std::size_t N>
struct PaddedCode {
    alignas(4) unsigned char bytes[(N + 3) / 4 * 4] = {};

    constexpr PaddedCode(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            bytes[i] = static_cast<unsigned char>(text[i]);
        }
    }
};

constexpr PaddedCode kUnlitVertex(R"(
void shaderMain()
{
    vec4 vertexColor = inColor.zyxw * 0.00392157;
    oPos = vec4(dot(c[0], inPosition), dot(c[1], inPosition), dot(c[2], inPosition), dot(c[3], inPosition));
    oD0 = vertexColor * c[10];
    oT0 = vec4(inTexCoord, 0.0, 1.0);
}
)");

// The four lights side by side: each vec4 holds one value per light. The
// normal is not normalised, and the diffuse term falls with the distance.
// Emission is added to the lit colour as the per-pixel pair adds it, so that
// glowing surfaces (gauge fills, pulsing frames) glow in this mode too; the
// texture stage then modulates it with the texel.
constexpr PaddedCode kPerVertexLightingVertex(R"(
void shaderMain()
{
    vec4 vertexColor = inColor.zyxw * 0.00392157;
    oPos = vec4(dot(c[0], inPosition), dot(c[1], inPosition), dot(c[2], inPosition), dot(c[3], inPosition));
    vec3 position = vec3(dot(c[4], inPosition), dot(c[5], inPosition), dot(c[6], inPosition));
    vec3 normal = vec3(dot(c[7].xyz, inNormal), dot(c[8].xyz, inNormal), dot(c[9].xyz, inNormal));
    vec4 toLightX = c[12] - position.x;
    vec4 toLightY = c[13] - position.y;
    vec4 toLightZ = c[14] - position.z;
    vec4 facing = normal.x * toLightX + normal.y * toLightY + normal.z * toLightZ;
    vec4 distanceSquared = toLightX * toLightX + toLightY * toLightY + toLightZ * toLightZ;
    vec4 diffuse = max(vec4(0.0), facing / (distanceSquared + 0.00001));
    vec3 light = c[11].rgb + c[15].rgb * diffuse.x + c[16].rgb * diffuse.y + c[17].rgb * diffuse.z
               + c[18].rgb * diffuse.w;
    oD0 = vec4(light * vertexColor.rgb * c[10].rgb + c[19].rgb, vertexColor.a * c[10].w);
    oT0 = vec4(inTexCoord, 0.0, 1.0);
}
)");

constexpr PaddedCode kPerPixelLightingVertex(R"(
void shaderMain()
{
    vec4 vertexColor = inColor.zyxw * 0.00392157;
    oPos = vec4(dot(c[0], inPosition), dot(c[1], inPosition), dot(c[2], inPosition), dot(c[3], inPosition));
    oT0 = vec4(inTexCoord, 0.0, 1.0);
    oT1 = vec4(dot(c[4], inPosition), dot(c[5], inPosition), dot(c[6], inPosition), 1.0);
    oT2 = vec4(dot(c[7].xyz, inNormal), dot(c[8].xyz, inNormal), dot(c[9].xyz, inNormal), 0.0);
    oD0 = vertexColor * c[10];
}
)");

// The highlight is the reflected view vector against each light, raised to
// the sharpness as 2^(sharpness * log2(base)). That form is NaN for a base
// of 0 and a sharpness of 0; it is taken as 1 there (the limit of every
// other base), and 0 is kept for a base of 0 otherwise.
// With every light colour zero (c6-c9: lights off or black, as for most
// glowing effects) both sums vanish and the device may run the short form.
constexpr PaddedCode kPerPixelLightingPixel(R"(
#pragma tvk_zero_variant 6 9
void shaderMain()
{
    vec4 base = texture(s0, t0.xy) * v0;
#ifdef TVK_ZERO_VARIANT
    oC0 = vec4(base.rgb * c[0].rgb + c[10].rgb, base.a);
#else
    vec3 normal = normalize(t2.xyz);
    vec3 position = t1.xyz;
    vec3 toEye = c[4].xyz - position;
    vec3 reflected = 2.0 * normal * dot(normal, toEye) - toEye;
    vec4 toLightX = c[1] - position.x;
    vec4 toLightY = c[2] - position.y;
    vec4 toLightZ = c[3] - position.z;
    vec4 distanceSquared = toLightX * toLightX + toLightY * toLightY + toLightZ * toLightZ + 0.0001;
    vec4 facing = normal.x * toLightX + normal.y * toLightY + normal.z * toLightZ;
    vec4 diffuse = max(vec4(0.0), facing / distanceSquared);
    vec4 mirrored = reflected.x * toLightX + reflected.y * toLightY + reflected.z * toLightZ;
    vec4 cosine = max(vec4(0.0), mirrored / sqrt(dot(reflected, reflected) * distanceSquared));
    float sharpness = c[5].w;
    vec4 raised = exp2(sharpness * log2(max(cosine, vec4(1e-30))));
    vec4 atZero = vec4(sharpness == 0.0 ? 1.0 : 0.0);
    vec4 specular = mix(atZero, raised, greaterThan(cosine, vec4(0.0))) / sqrt(distanceSquared);
    vec3 diffuseLight = c[0].rgb + c[6].rgb * diffuse.x + c[7].rgb * diffuse.y + c[8].rgb * diffuse.z
                      + c[9].rgb * diffuse.w;
    vec3 highlight = c[5].rgb * (c[6].rgb * specular.x + c[7].rgb * specular.y + c[8].rgb * specular.z
                               + c[9].rgb * specular.w);
    oC0 = vec4(base.rgb * diffuseLight + highlight + c[10].rgb, base.a);
#endif
}
)");

template <std::size_t N>
ShaderCode codeOf(const PaddedCode<N>& code)
{
    static_assert(sizeof(code.bytes) % 4 == 0);
    return {code.bytes, sizeof(code.bytes)};
}

} // namespace

ShaderCode shaderCode(ShaderId id)
{
    switch (id) {
    case SHADER_UNLIT_VERTEX: return codeOf(kUnlitVertex);
    case SHADER_PER_VERTEX_LIGHTING_VERTEX: return codeOf(kPerVertexLightingVertex);
    case SHADER_PER_PIXEL_LIGHTING_VERTEX: return codeOf(kPerPixelLightingVertex);
    case SHADER_PER_PIXEL_LIGHTING_PIXEL: return codeOf(kPerPixelLightingPixel);
    case SHADER_COUNT: break;
    }
    return {nullptr, 0};
}

} // namespace Tarvik::Graphics
