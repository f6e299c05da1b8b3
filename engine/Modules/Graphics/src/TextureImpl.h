#pragma once

#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/FileIO/InFile.h"
#include "Tarvik/Graphics/Texture.h"
#include "platform/gpu/Device.h"

#include <cstddef>
#include <memory>

namespace Tarvik::Graphics {

// What a texture's file holds, chosen from the name's extension.
enum class ImageFormat { Tga = 0, Dds = 1, Bmp = 2, None = 3 };

class TextureImpl : public ReferenceType {
public:
    TextureImpl();
    ~TextureImpl();

    // Creates the device texture of the sizes enlarged to powers of two, with
    // the full mip chain or one level. A side beyond the device's largest is
    // refused with a log line and leaves the texture without image.
    bool createDeviceTexture(int width, int height, bool withMipLevels);
    // Decodes an image held in memory (TGA or DDS); broken data is logged and
    // leaves the texture without image.
    void decode(ImageFormat format, const unsigned char* data, std::size_t size);
    bool isReady();

    // The texture the device binds; null while no image was decoded.
    platform::gpu::Texture* deviceTexture() const { return mTexture.get(); }

    std::unique_ptr<platform::gpu::Texture> mTexture;
    // Only used while the device texture is created.
    platform::gpu::Device* mDevice = nullptr;
    // Set while a load is outstanding.
    FileIO::InFile mFile;
    int mWidth = 0;
    int mHeight = 0;
    ImageFormat mFormat = ImageFormat::None;
};

} // namespace Tarvik::Graphics
