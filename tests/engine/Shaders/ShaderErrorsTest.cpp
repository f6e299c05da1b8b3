#include "GLDrawing.h"

#include <cstring>
#include <string>

namespace drawing {
namespace {

std::vector<std::uint32_t> words(const char* text)
{
    std::vector<std::uint32_t> code((std::strlen(text) + 4) / 4, 0);
    std::memcpy(code.data(), text, std::strlen(text));
    return code;
}

using ShaderErrors = GLDrawingTest;

// Code that does not compile, or a pair that does not link, fails its call
// and leaves GL's own account of why in the debugger output.
TEST_F(ShaderErrors, CompileAndLinkFailuresFailTheirCallAndAreLogged)
{
    std::unique_ptr<gpu::Shader> shader;
    std::vector<std::uint32_t> broken = words("void shaderMain() { oPos = notDeclared; }");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mDevice->createVertexShader(broken.data(), broken.size(), &shader), gpu::INVALID_CALL);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("vertex shader does not compile"), std::string::npos) << log;
    EXPECT_NE(log.find("notDeclared"), std::string::npos) << log;
    EXPECT_FALSE(shader);
    EXPECT_EQ(mDevice->createVertexShader(broken.data(), 0, &shader), gpu::INVALID_CALL);

    // A function declared and never defined is only found at link time,
    // which happens at the first draw of the pair.
    std::vector<std::uint32_t> unmatched = words("vec4 neverDefined(); void shaderMain() { oC0 = neverDefined(); }");
    ASSERT_EQ(mDevice->createPixelShader(unmatched.data(), unmatched.size(), &shader), gpu::OK);
    EXPECT_EQ(mDevice->setVertexShader(shader.get()), gpu::INVALID_CALL) << "a pixel shader in the vertex slot";
    ASSERT_EQ(mDevice->setPixelShader(shader.get()), gpu::OK);
    testing::internal::CaptureStderr();
    bindVertices({vertex(0, 0, 0.5f, 0xffffffffu), vertex(8, 0, 0.5f, 0xffffffffu), vertex(0, 8, 0.5f, 0xffffffffu)});
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 0, 1), gpu::INVALID_CALL);
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 0, 1), gpu::INVALID_CALL);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("do not link"), std::string::npos) << log;
    EXPECT_EQ(log.find("do not link"), log.rfind("do not link")) << "reported once per pair";

    // Destroying the bound pixel shader falls back to the fixed stage.
    shader.reset();
    EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 0, 1), gpu::OK);
    EXPECT_EQ(at(readBack(), 1, 1), 0xffffffffu);
}

} // namespace
} // namespace drawing
