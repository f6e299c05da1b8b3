#include "GLDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

// The built-in shaders against a CPU reference of the same formulas: a quad
// with four different normals and colours under a scaling world matrix (so
// the inverse transposed normal matrix matters), three lights of four, one of
// them below the surface, probed at pixels inside each of its triangles,
// untextured and with a texture of 4 x 4 distinct texels over the quad.

namespace drawing {
namespace {

using Color = std::array<float, 4>;

struct V3 {
    float x, y, z;
};

V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(float s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float saturate(float v) { return std::min(1.f, std::max(0.f, v)); }

struct Light {
    V3 position;
    V3 color;
    float intensity;
};

struct Scene {
    // World: scale (2, 2, 1) and move by (4, 2, 0).
    Matrix world{{{2, 0, 0, 4}, {0, 2, 0, 2}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    Matrix inverseTransposedWorld{{{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // Object-space corners, normals (not unit) and colours 0xAARRGGBB.
    V3 corners[4] = {{0, 0, 0.5f}, {28, 0, 0.5f}, {28, 20, 0.5f}, {0, 20, 0.5f}};
    V3 normals[4] = {{0, 0, 1}, {0.6f, 0, 1}, {0, -0.8f, 1.2f}, {0.3f, 0.3f, 0.5f}};
    std::uint32_t colors[4] = {0xffc08040u, 0xe040a0c0u, 0xff80ff80u, 0xc0ffffffu};
    Light lights[4] = {{{10, 10, 20}, {1.f, 0.8f, 0.6f}, 12.f},
                       {{50, 30, 15}, {0.4f, 0.6f, 1.f}, 9.f},
                       {{30, 5, -10}, {0.7f, 0.7f, 0.2f}, 10.f}, // below: lights the back only
                       {{0, 0, 0}, {1.f, 1.f, 1.f}, 0.f}};       // switched off
    V3 ambient{0.15f, 0.1f, 0.2f};
    Color diffuse{0.9f, 0.8f, 1.f, 0.75f};
    V3 specular{0.6f, 0.6f, 0.6f};
    float sharpness = 6.f;
    V3 emission{0.05f, 0.03f, 0.f};
    V3 eye{32, 24, 60};
};

V3 transformPoint(const Matrix& m, V3 p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

V3 transformNormal(const Matrix& m, V3 n)
{
    return {m.m[0][0] * n.x + m.m[0][1] * n.y + m.m[0][2] * n.z, m.m[1][0] * n.x + m.m[1][1] * n.y + m.m[1][2] * n.z,
            m.m[2][0] * n.x + m.m[2][1] * n.y + m.m[2][2] * n.z};
}

Color vertexColor(std::uint32_t c)
{
    return {red(c) / 255.f, green(c) / 255.f, blue(c) / 255.f, alpha(c) / 255.f};
}

V3 lightColor(const Light& light)
{
    return light.intensity * light.color;
}

// The unlit and per-vertex shaders' colour output of corner i, saturated.
Color vertexOutput(const Scene& s, int mode, int i)
{
    Color c = vertexColor(s.colors[i]);
    V3 light{1.f, 1.f, 1.f};
    if (mode == 1) {
        V3 p = transformPoint(s.world, s.corners[i]);
        V3 n = transformNormal(s.inverseTransposedWorld, s.normals[i]);
        light = s.ambient;
        for (const Light& l : s.lights) {
            V3 toLight = l.position - p;
            float d = std::max(0.f, dot(n, toLight) / (dot(toLight, toLight) + 0.00001f));
            V3 lc = lightColor(l);
            light = {light.x + lc.x * d, light.y + lc.y * d, light.z + lc.z * d};
        }
    }
    // Per-vertex lighting adds the emission to the lit colour.
    V3 glow = mode == 1 ? s.emission : V3{0.f, 0.f, 0.f};
    return {saturate(light.x * c[0] * s.diffuse[0] + glow.x), saturate(light.y * c[1] * s.diffuse[1] + glow.y),
            saturate(light.z * c[2] * s.diffuse[2] + glow.z), saturate(c[3] * s.diffuse[3])};
}

// A 4 x 4 texture, point-sampled: every texel far from white, so a shader
// that loses its texture term misses the reference.
constexpr int kTexels = 4;

std::uint32_t texel(int x, int y)
{
    std::uint32_t alpha = (x + y) % 2 == 0 ? 0xffu : 0xc0u;
    return alpha << 24 | static_cast<std::uint32_t>(40 + 50 * x) << 16 | static_cast<std::uint32_t>(200 - 40 * y) << 8 |
           static_cast<std::uint32_t>(60 + 30 * (x + y));
}

// The texel under texture coordinates (u, v), as a colour 0..1 (white when
// there is no texture). A probe within a tenth of a texel of a texel's edge
// would test the rounding, not the shader.
Color sample(bool textured, float u, float v)
{
    if (!textured) {
        return {1.f, 1.f, 1.f, 1.f};
    }
    float tu = u * kTexels, tv = v * kTexels;
    float du = tu - std::floor(tu), dv = tv - std::floor(tv);
    EXPECT_TRUE(du > 0.1f && du < 0.9f && dv > 0.1f && dv < 0.9f) << "a probe next to a texel edge: " << u << ", " << v;
    std::uint32_t t = texel(std::clamp(static_cast<int>(tu), 0, kTexels - 1), std::clamp(static_cast<int>(tv), 0, kTexels - 1));
    return {red(t) / 255.f, green(t) / 255.f, blue(t) / 255.f, alpha(t) / 255.f};
}

// The per-pixel pair at one point, from the interpolated world position,
// normal and colour times the texel.
Color perPixel(const Scene& s, V3 p, V3 normal, Color base)
{
    V3 n = (1.f / std::sqrt(dot(normal, normal))) * normal;
    V3 toEye = s.eye - p;
    V3 r = (2.f * dot(n, toEye)) * n - toEye;
    float specularScale = (s.sharpness + 2.f) * 0.15915494f;
    V3 diffuseLight = s.ambient;
    V3 highlight{0, 0, 0};
    for (const Light& l : s.lights) {
        V3 toLight = l.position - p;
        float q = dot(toLight, toLight) + 0.0001f;
        float diffuse = std::max(0.f, dot(n, toLight) / q);
        float cosine = std::max(0.f, dot(r, toLight) / std::sqrt(dot(r, r) * q));
        // 0 to the power 0 is taken as 1, as for every other base.
        float raised = cosine > 0.f ? std::pow(cosine, s.sharpness) : (s.sharpness == 0.f ? 1.f : 0.f);
        float specular = raised / std::sqrt(q);
        V3 lc = lightColor(l);
        diffuseLight = {diffuseLight.x + lc.x * diffuse, diffuseLight.y + lc.y * diffuse,
                        diffuseLight.z + lc.z * diffuse};
        highlight = {highlight.x + lc.x * specular, highlight.y + lc.y * specular, highlight.z + lc.z * specular};
    }
    return {saturate(base[0] * diffuseLight.x + s.specular.x * specularScale * highlight.x + s.emission.x),
            saturate(base[1] * diffuseLight.y + s.specular.y * specularScale * highlight.y + s.emission.y),
            saturate(base[2] * diffuseLight.z + s.specular.z * specularScale * highlight.z + s.emission.z),
            saturate(base[3])};
}

// Texture coordinates of the quad's corners.
const float kCornerUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The reference colour at the centre of pixel (x, y): the corner values
// interpolated over the triangle that holds it. Without a pixel shader the
// fixed stage multiplies the interpolated colour by the texel; the per-pixel
// pair lights the texel times the interpolated colour.
Color reference(const Scene& s, int mode, const Matrix& transform, int x, int y, bool textured)
{
    V3 screen[4];
    for (int i = 0; i < 4; ++i) {
        V3 clip = transformPoint(transform, s.corners[i]); // w stays 1
        screen[i] = {(clip.x + 1.f) * kWidth / 2.f, (1.f - clip.y) * kHeight / 2.f, 0.f};
    }
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : triangles) {
        V3 a = screen[t[0]], b = screen[t[1]], c = screen[t[2]];
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        float px = static_cast<float>(x), py = static_cast<float>(y);
        float wb = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / area;
        float wc = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
        float w[3] = {1.f - wb - wc, wb, wc};
        if (std::min({w[0], w[1], w[2]}) < 0.01f) {
            continue;
        }
        float u = 0.f, v = 0.f;
        for (int k = 0; k < 3; ++k) {
            u += w[k] * kCornerUV[t[k]][0];
            v += w[k] * kCornerUV[t[k]][1];
        }
        Color texture = sample(textured, u, v);
        if (mode < 2) {
            Color out{};
            for (int k = 0; k < 3; ++k) {
                Color vk = vertexOutput(s, mode, t[k]);
                for (int ch = 0; ch < 4; ++ch) {
                    out[ch] += w[k] * vk[ch];
                }
            }
            for (int ch = 0; ch < 4; ++ch) {
                out[ch] *= texture[ch];
            }
            return out;
        }
        V3 p{0, 0, 0}, n{0, 0, 0};
        Color base{};
        for (int k = 0; k < 3; ++k) {
            V3 pk = transformPoint(s.world, s.corners[t[k]]);
            V3 nk = transformNormal(s.inverseTransposedWorld, s.normals[t[k]]);
            p = {p.x + w[k] * pk.x, p.y + w[k] * pk.y, p.z + w[k] * pk.z};
            n = {n.x + w[k] * nk.x, n.y + w[k] * nk.y, n.z + w[k] * nk.z};
            Color vk = vertexOutput(s, 0, t[k]);
            for (int ch = 0; ch < 4; ++ch) {
                base[ch] += w[k] * vk[ch] * texture[ch];
            }
        }
        return perPixel(s, p, n, base);
    }
    ADD_FAILURE() << "probe " << x << ", " << y << " lies on no triangle's inside";
    return {};
}

class Lighting : public GLDrawingTest {
protected:
    void sendConstants(const Scene& s, int mode)
    {
        auto v4 = [](V3 v, float w) { return std::array<float, 4>{v.x, v.y, v.z, w}; };
        std::array<float, 4> positions[3];
        std::array<float, 4> colors[4];
        for (int i = 0; i < 4; ++i) {
            positions[0][i] = s.lights[i].position.x;
            positions[1][i] = s.lights[i].position.y;
            positions[2][i] = s.lights[i].position.z;
            colors[i] = v4(lightColor(s.lights[i]), 0.f);
        }
        ASSERT_EQ(mDevice->setVertexShaderConstantF(10, s.diffuse.data(), 1), gpu::OK);
        if (mode == 1) {
            std::array<float, 4> ambient = v4(s.ambient, 1.f);
            ASSERT_EQ(mDevice->setVertexShaderConstantF(11, ambient.data(), 1), gpu::OK);
            ASSERT_EQ(mDevice->setVertexShaderConstantF(12, positions[0].data(), 3), gpu::OK);
            ASSERT_EQ(mDevice->setVertexShaderConstantF(15, colors[0].data(), 4), gpu::OK);
            std::array<float, 4> emission = v4(s.emission, 0.f);
            ASSERT_EQ(mDevice->setVertexShaderConstantF(19, emission.data(), 1), gpu::OK);
        }
        if (mode == 2) {
            float scale = (s.sharpness + 2.f) * 0.15915494f;
            std::array<float, 4> pixel[11] = {
                v4(s.ambient, 1.f), positions[0], positions[1], positions[2], v4(s.eye, 1.f),
                {s.specular.x * scale, s.specular.y * scale, s.specular.z * scale, s.sharpness},
                colors[0], colors[1], colors[2], colors[3], v4(s.emission, 0.f)};
            ASSERT_EQ(mDevice->setPixelShaderConstantF(0, pixel[0].data(), 11), gpu::OK);
        }
    }

    void drawScene(const Scene& s)
    {
        std::vector<Vertex> corners;
        for (int i = 0; i < 4; ++i) {
            V3 c = s.corners[i], n = s.normals[i];
            corners.push_back(Vertex{c.x, c.y, c.z, 1.f, n.x, n.y, n.z, s.colors[i], kCornerUV[i][0], kCornerUV[i][1]});
        }
        draw(gpu::PT_TRIANGLELIST, {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    }

    void bindTexture()
    {
        ASSERT_EQ(mDevice->createTexture(kTexels, kTexels, 1, &mTexture), gpu::OK);
        gpu::LockedRect locked;
        ASSERT_EQ(mTexture->lockRect(0, nullptr, &locked), gpu::OK);
        for (int y = 0; y < kTexels; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(locked.bits) + y * locked.pitch);
            for (int x = 0; x < kTexels; ++x) {
                row[x] = texel(x, y);
            }
        }
        ASSERT_EQ(mTexture->unlockRect(0), gpu::OK);
        ASSERT_EQ(mDevice->setTexture(0, mTexture.get()), gpu::OK);
    }

    std::unique_ptr<gpu::Texture> mTexture;
};

TEST_F(Lighting, EachModeMatchesItsFormulasAtPixelProbes)
{
    using namespace Tarvik::Graphics;
    struct Case {
        const char* name;
        int mode;
        float sharpness;
        bool textured;
        bool lightsOff = false;
    };
    const Case cases[] = {
        {"unlit", 0, 6.f, false},
        {"per vertex", 1, 6.f, false},
        {"per pixel", 2, 6.f, false},
        // The light below the surface makes the highlight's base 0 with a
        // sharpness of 0.
        {"per pixel, sharpness 0", 2, 0.f, false},
        {"unlit, textured", 0, 6.f, true},
        {"per vertex, textured", 1, 6.f, true},
        {"per pixel, textured", 2, 6.f, true},
        // Every light colour zero: the device's short form of the pair, which
        // must leave the ambient and the emission as the full one does.
        {"per pixel, lights off, textured", 2, 6.f, true, true},
        {"per pixel, after the lights were off", 2, 6.f, true},
    };
    // Inside each triangle, and each away from the texels' edges (x = 4 + 14k,
    // y = 2 + 10k).
    const int probes[][2] = {{12, 5}, {40, 8}, {55, 20}, {20, 30}, {8, 38}, {44, 38}, {30, 16}};
    const Scene lit;
    Matrix transform = multiply(screenTransform(), lit.world);
    for (const Case& c : cases) {
        clear(0xff000000u);
        Scene scene = lit;
        scene.sharpness = c.sharpness;
        for (Light& light : scene.lights) {
            light.intensity = c.lightsOff ? 0.f : light.intensity;
        }
        const ShaderId vertexShaders[] = {SHADER_UNLIT_VERTEX, SHADER_PER_VERTEX_LIGHTING_VERTEX,
                                          SHADER_PER_PIXEL_LIGHTING_VERTEX};
        ASSERT_EQ(mDevice->setVertexShader(mShaders[vertexShaders[c.mode]].get()), gpu::OK);
        ASSERT_EQ(mDevice->setPixelShader(c.mode == 2 ? mShaders[SHADER_PER_PIXEL_LIGHTING_PIXEL].get() : nullptr),
                  gpu::OK);
        setTransform(transform, scene.world, scene.inverseTransposedWorld);
        sendConstants(scene, c.mode);
        if (c.textured && !mTexture) {
            bindTexture();
        }
        drawScene(scene);
        std::vector<std::uint32_t> pixels = readBack();
        for (const auto& probe : probes) {
            Color expected = reference(scene, c.mode, transform, probe[0], probe[1], c.textured);
            std::uint32_t got = at(pixels, probe[0], probe[1]);
            int channels[4] = {red(got), green(got), blue(got), alpha(got)};
            for (int ch = 0; ch < 4; ++ch) {
                EXPECT_NEAR(channels[ch], expected[ch] * 255.f, 2.0)
                    << c.name << " at " << probe[0] << ", " << probe[1] << " channel " << "RGBA"[ch];
            }
        }
    }
}

} // namespace
} // namespace drawing
