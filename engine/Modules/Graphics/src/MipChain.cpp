/*
 * Builds the smaller mip levels of a texture by averaging 2 by 2 blocks, and prepares power-of-two
 * surfaces in memory. buildMipChain starts from a level 0 that its caller has filled and keeps
 * readable, and each level it makes becomes the source of the next. Rows are stepped by their
 * pitch in bytes, so padded rows work.
 */
#include "ImageFiles.h"

#include "Tarvik/Base/Assert.h"

#include <cstring>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

std::uint64_t powerOfTwoAtLeast(std::uint64_t size)
{
    std::uint64_t power = 1;
    // 5 gives 8, 8 stays 8, and 0 gives 1. The size must not exceed 2^63, the largest power that
    // fits.
    while (power < size) {
        power <<= 1;
    }
    return power;
}

unsigned mipLevelCount(int width, int height)
{
    // The shorter side decides: 256 by 64 takes six halvings to reach 4 by 1, so it has 7 levels.
    int side = width < height ? width : height;
    unsigned levels = 1;
    while (side > 1) {
        side /= 2;
        ++levels;
    }
    return levels;
}

std::uint32_t* clearedRow(const TexelSurface& surface, int y)
{
    auto* row = reinterpret_cast<unsigned char*>(surface.texels) + static_cast<std::size_t>(y) * surface.pitch;
    // Clears the full pitch, padding included.
    std::memset(row, 0, static_cast<std::size_t>(surface.pitch));
    return reinterpret_cast<std::uint32_t*>(row);
}

bool MemorySurfaceSource::lockLevel0(int imageWidth, int imageHeight, TexelSurface* out)
{
    // A size of zero or less becomes 1, and 300 by 200 becomes 512 by 256.
    int width = static_cast<int>(powerOfTwoAtLeast(imageWidth > 0 ? static_cast<std::uint64_t>(imageWidth) : 0));
    int height = static_cast<int>(powerOfTwoAtLeast(imageHeight > 0 ? static_cast<std::uint64_t>(imageHeight) : 0));
    // Refilling may move the storage, so a surface from an earlier call is no longer valid.
    texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), initialTexel);
    surface = TexelSurface{texels.data(), width * 4, width, height};
    *out = surface;
    return true;
}

void halveLevel(const std::uint32_t* source, int sourcePitch, int width, int height, std::uint32_t* target,
                int targetPitch)
{
    // An odd last column or row is dropped: a width of 5 gives 2.
    int width2 = width / 2;
    int height2 = height / 2;
    const auto* sourceBytes = reinterpret_cast<const unsigned char*>(source);
    auto* targetBytes = reinterpret_cast<unsigned char*>(target);
    for (int y = 0; y < height2; ++y) {
        const auto* upper = reinterpret_cast<const std::uint32_t*>(sourceBytes + std::size_t(2 * y) * sourcePitch);
        const auto* lower =
            reinterpret_cast<const std::uint32_t*>(sourceBytes + std::size_t(2 * y + 1) * sourcePitch);
        auto* row = reinterpret_cast<std::uint32_t*>(targetBytes + std::size_t(y) * targetPitch);
        for (int x = 0; x < width2; ++x) {
            std::uint32_t a = upper[2 * x];
            std::uint32_t b = upper[2 * x + 1];
            std::uint32_t c = lower[2 * x];
            std::uint32_t d = lower[2 * x + 1];
            // Two channels at a time: each 8-bit sum of four fits the 16 bits
            // between the masked lanes.
            std::uint32_t evenSum = (a & 0x00ff00ffu) + (b & 0x00ff00ffu) + (c & 0x00ff00ffu) +
                                    (d & 0x00ff00ffu) + 0x00020002u;
            // The 2 added to each lane rounds to nearest: 10, 20, 30 and 42 sum to 102, and (102 +
            // 2) >> 2 is 26.
            std::uint32_t oddSum = ((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu) +
                                   ((c >> 8) & 0x00ff00ffu) + ((d >> 8) & 0x00ff00ffu) + 0x00020002u;
            // The shift pushes two bits of the upper lane into the lower one; the mask removes
            // them.
            row[x] = ((evenSum >> 2) & 0x00ff00ffu) | (((oddSum >> 2) & 0x00ff00ffu) << 8);
        }
    }
}

void buildMipChain(gpu::Texture& texture, const TexelSurface& level0)
{
    TexelSurface current = level0;
    unsigned currentLevel = 0;
    unsigned levels = texture.levelCount();
    for (unsigned level = 1; level < levels; ++level) {
        int width2 = current.width / 2;
        int height2 = current.height / 2;
        // 4 by 1 would become 2 by 0, so the chain ends there, as mipLevelCount counts it.
        if (width2 == 0 || height2 == 0) {
            break;
        }
        gpu::LockedRect locked;
        gpu::Result result = texture.lockRect(level, nullptr, &locked);
        ASSERT(result == gpu::OK && "LockRect : INVALID CALL");
        TexelSurface next{static_cast<std::uint32_t*>(locked.bits), locked.pitch, width2, height2};
        halveLevel(current.texels, current.pitch, current.width, current.height, next.texels, next.pitch);
        // The source stays locked until it has been halved. Level 0 is skipped because its lock
        // belongs to the caller.
        if (currentLevel > 0) {
            texture.unlockRect(currentLevel);
        }
        current = next;
        currentLevel = level;
    }
    if (currentLevel > 0) {
        texture.unlockRect(currentLevel);
    }
}

} // namespace Tarvik::Graphics
