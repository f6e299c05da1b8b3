#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The screenshot is compared in blocks of this many pixels a side, which
// keeps the reference small and forgives a pixel's difference at an edge.
constexpr int kBlock = 20;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<int> rgb; // three per pixel, top row first
};

uint32_t little(const std::string& bytes, std::size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// A 24- or 32-bit BMP, bottom-up or top-down.
Image readBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image image;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return image;
    }
    const uint32_t offset = little(bytes, 10, 4);
    const int width = static_cast<int32_t>(little(bytes, 18, 4));
    const int rawHeight = static_cast<int32_t>(little(bytes, 22, 4));
    const int bits = static_cast<int>(little(bytes, 28, 2));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const std::size_t stride = (std::size_t(width) * (bits / 8) + 3) & ~std::size_t(3);
    if ((bits != 24 && bits != 32) || width <= 0 || bytes.size() < offset + stride * height) {
        return image;
    }
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        const int row = rawHeight < 0 ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = offset + stride * row + std::size_t(x) * (bits / 8);
            image.rgb.push_back(static_cast<unsigned char>(bytes[at + 2]));
            image.rgb.push_back(static_cast<unsigned char>(bytes[at + 1]));
            image.rgb.push_back(static_cast<unsigned char>(bytes[at]));
        }
    }
    return image;
}

// Block averages.
Image shrink(const Image& image)
{
    Image small;
    small.width = image.width / kBlock;
    small.height = image.height / kBlock;
    for (int by = 0; by < small.height; ++by) {
        for (int bx = 0; bx < small.width; ++bx) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int y = 0; y < kBlock; ++y) {
                    for (int x = 0; x < kBlock; ++x) {
                        sum += image.rgb[3 * ((by * kBlock + y) * image.width + bx * kBlock + x) + c];
                    }
                }
                small.rgb.push_back(sum / (kBlock * kBlock));
            }
        }
    }
    return small;
}

// A plain-text colour image (PPM "P3").
Image readPpm(const std::string& path)
{
    std::ifstream in(path);
    std::string magic;
    int maximum = 0;
    Image image;
    if (!(in >> magic >> image.width >> image.height >> maximum) || magic != "P3") {
        return Image();
    }
    image.rgb.resize(std::size_t(image.width) * image.height * 3);
    for (int& v : image.rgb) {
        if (!(in >> v)) {
            return Image();
        }
    }
    return image;
}

void writePpm(const std::string& path, const Image& image)
{
    std::ofstream out(path);
    out << "P3\n" << image.width << " " << image.height << "\n255\n";
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width * 3; ++x) {
            out << image.rgb[std::size_t(y) * image.width * 3 + x] << (x + 1 < image.width * 3 ? " " : "\n");
        }
    }
}

// Runs map-view with the arguments and compares its shot with the reference
// <name>.ppm in blocks, with a tolerance for the rasteriser; a run that
// differs (or has no reference yet) leaves its picture in a folder it names.
void expectShotLike(const std::string& arguments, const std::string& name)
{
    const std::string folder = testing::TempDir() + "map-view-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string shot = folder + "/shot.bmp";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen \"") + MAP_VIEW_PROGRAM + "\" " + arguments +
                                " --shot \"" + shot + "\" 2>" + folder + "/log";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Image picture = readBmp(shot);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    const Image small = shrink(picture);
    const std::string reference = std::string(FIELD_REFERENCE_DIR) + "/" + name + ".ppm";
    const Image expected = readPpm(reference);
    if (expected.rgb.empty()) {
        writePpm(folder + "/" + name + ".ppm", small);
        FAIL() << "no reference image; this run's picture is " << folder << "/" << name << ".ppm";
    }
    ASSERT_EQ(expected.width, small.width);
    ASSERT_EQ(expected.height, small.height);
    int far = 0;
    int worst = 0;
    for (std::size_t i = 0; i < small.rgb.size(); ++i) {
        const int d = std::abs(small.rgb[i] - expected.rgb[i]);
        worst = std::max(worst, d);
        far += d > 24 ? 1 : 0;
    }
    const bool alike = far * 100 <= int(small.rgb.size());
    if (!alike) {
        writePpm(folder + "/" + name + ".ppm", small);
    }
    EXPECT_TRUE(alike) << far << " of " << small.rgb.size() << " block channels differ by more than 24 (worst " << worst
                       << "); this run's picture is " << folder << "/" << name << ".ppm";
    std::error_code ignored;
    if (alike) {
        std::filesystem::remove_all(folder, ignored);
    }
}

} // namespace

// map-view draws the test map on the OpenGL device (SDL's offscreen driver)
// from its fixed camera. Turned floors (winding), textures turned or mirrored
// on the ground and red and blue swapped all move blocks far past the
// tolerance.
TEST(MapView, DrawsTheGroundAsTheReferenceShowsIt)
{
    expectShotLike(std::string("\"") + MAP_VIEW_TREE + "\" view", "map-view");
}

// The demo's battle ground of 風見の原 from the battle's neutral camera, with
// the heroine and two of the field's enemies on their cells: the sky, the
// grass and the trees of the scene, and units standing on the ground (their
// pictures reach half their listed size below their origin), not floating
// above it or sunk into it.
TEST(MapView, ShowsTheMeadowBattleSceneWithItsUnitsOnTheGround)
{
    // File and unit names go to the program as UTF-8, as a shell gives them.
    const std::string units(reinterpret_cast<const char*>(u8"草原 ロウネ@0,0,2 野ネズミ@1,0,1 漂う火の玉@1,1,3"));
    expectShotLike(std::string("\"") + TARVIK_DATA_TREE + "\" --scene " + units, "battle-scene");
}
