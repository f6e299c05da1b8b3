#pragma once

#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "Tarvik/Math/Matrix.h"
#include "Tarvik/Math/Vector.h"

namespace Tarvik::Scene {

// The part of the graphics manager that the primitive and string renderers
// draw through; tests put a recorder in its place.
class PrimitiveDevice {
public:
    virtual ~PrimitiveDevice() = default;

    virtual void setProjectionViewMatrix(const Math::Matrix44& matrix) = 0;
    virtual void setWorldMatrix(const Math::Matrix34& matrix) = 0;
    virtual void setTexture(const Graphics::Texture& texture) = 0;
    virtual void enableDepthWrite(bool enable) = 0;
    virtual void enableDepthTest(bool enable) = 0;
    virtual void setBlendMode(int mode) = 0;
    virtual void setCullMode(int mode) = 0;
    virtual void setDiffuseColor(const Math::Vector3& color) = 0;
    virtual void enablePixelShader(int lightingMode) = 0;
    virtual void setVertexBuffer(const Graphics::VertexBuffer& buffer) = 0;
    // Primitive types as the manager numbers them: 0 triangle list, 1 line list.
    virtual void draw(int startVertex, int primitiveCount, int primitiveType) = 0;
    virtual void getViewportSize(int* width, int* height) = 0;
};

// The graphics manager itself.
PrimitiveDevice& graphicsDevice();

} // namespace Tarvik::Scene
