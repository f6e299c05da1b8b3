/*
 * Passes the renderers' drawing calls straight on to the engine's graphics manager, so that they
 * need to know only the abstract device. The adapter keeps no state and one instance serves all
 * callers, so a state set through it is the manager's own and stays set for whoever draws next.
 */
#include "PrimitiveDevice.h"

#include "Tarvik/Graphics/Manager.h"

namespace Tarvik::Scene {

namespace {

class ManagerDevice : public PrimitiveDevice {
public:
    void setProjectionViewMatrix(const Math::Matrix44& matrix) override { manager().setProjectionViewMatrix(matrix); }
    void setWorldMatrix(const Math::Matrix34& matrix) override { manager().setWorldMatrix(matrix); }
    void setTexture(const Graphics::Texture& texture) override { manager().setTexture(texture); }
    void enableDepthWrite(bool enable) override { manager().enableDepthWrite(enable); }
    void enableDepthTest(bool enable) override { manager().enableDepthTest(enable); }
    void setBlendMode(int mode) override { manager().setBlendMode(mode); }
    void setCullMode(int mode) override { manager().setCullMode(mode); }
    void setDiffuseColor(const Math::Vector3& color) override { manager().setDiffuseColor(color); }
    void enablePixelShader(int lightingMode) override { manager().enablePixelShader(lightingMode); }
    void setVertexBuffer(const Graphics::VertexBuffer& buffer) override { manager().setVertexBuffer(buffer); }
    void draw(int startVertex, int primitiveCount, int primitiveType) override
    {
        manager().draw(startVertex, primitiveCount, primitiveType);
    }
    // The device interface reports only a size, so the manager's first two results are given no
    // destination.
    void getViewportSize(int* width, int* height) override { manager().getViewport(nullptr, nullptr, width, height); }

private:
    static Graphics::Manager manager() { return Graphics::Manager::instance(); }
};

} // namespace

PrimitiveDevice& graphicsDevice()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static ManagerDevice device;
    return device;
}

} // namespace Tarvik::Scene
