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

// The pragma that names the registers of a shader's shorter build takes two
// registers of the device, first to last, each whole: one it cannot read so
// (wrapped in 32 bits, "4294967302" would be register 6) is logged and the
// shader runs whole, without that build.
TEST_F(ShaderErrors, AZeroVariantPragmaOutsideTheRegistersIsLoggedAndLeftOut)
{
    const struct {
        const char* registers;
        bool taken;
    } table[] = {
        {" 6 9", true}, {" 0 15", true},    {" 6 4294967302", false}, {" 9 6", false},   {" -1 3", false},
        {" 6", false},  {" 6 9 12", false}, {" 6 16", false},         {" 6 0x9", false}, {"x 6 9", false},
    };
    for (const auto& row : table) {
        const std::string source = std::string("#pragma tvk_zero_variant") + row.registers +
                                   "\nvoid shaderMain() {\n#ifdef TVK_ZERO_VARIANT\n    oC0 = vec4(1.0);\n#else\n"
                                   "    oC0 = vec4(1.0) + c[6] + c[9];\n#endif\n}\n";
        const std::vector<std::uint32_t> code = words(source.c_str());
        std::unique_ptr<gpu::Shader> shader;
        testing::internal::CaptureStderr();
        ASSERT_EQ(mDevice->createPixelShader(code.data(), code.size(), &shader), gpu::OK) << row.registers;
        const std::string log = testing::internal::GetCapturedStderr();
        if (row.taken) {
            EXPECT_EQ(log, "") << row.registers;
        } else {
            EXPECT_EQ(log, std::string("OpenGL : a pixel shader's zero-variant pragma names no registers first to last "
                                       "within 0 to 15 (\"") +
                               row.registers + "\"), its build left out\n")
                << row.registers;
        }
        // Either way it draws.
        ASSERT_EQ(mDevice->setPixelShader(shader.get()), gpu::OK);
        bindVertices(
            {vertex(0, 0, 0.5f, 0xffffffffu), vertex(8, 0, 0.5f, 0xffffffffu), vertex(0, 8, 0.5f, 0xffffffffu)});
        EXPECT_EQ(mDevice->drawPrimitive(gpu::PT_TRIANGLELIST, 0, 1), gpu::OK) << row.registers;
        EXPECT_EQ(at(readBack(), 1, 1), 0xffffffffu) << row.registers;
        ASSERT_EQ(mDevice->setPixelShader(nullptr), gpu::OK);
    }
}

} // namespace
} // namespace drawing
