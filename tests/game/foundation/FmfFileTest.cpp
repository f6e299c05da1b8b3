/*
 * Checks how FmfFile opens a map, reads its cells and refuses a file that is too short or
 * malformed. The tests build maps byte by byte with mapFile, write them into the fixture's folder
 * under the ending .fmf, and open them by the name without it. Cells are then read as a whole
 * value, as a high and a low part, and as a chip index. The last test reads a map of the demo data
 * instead. The fixture makes load failures non-fatal, so the missing file can be tested as an
 * ordinary refusal.
 */
#include "FileLayerFixture.h"

#include "foundation/files/FmfFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes the lowest byte first: 0x0102 in two bytes becomes 02 01. Bits of the value above the
// given number of bytes are dropped.
void putLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A map file: the header, then the cells given layer by layer, row by row.
std::string mapFile(uint32_t width, uint32_t height, int bits, const std::vector<uint32_t>& cells)
{
    // The length is given because the literal holds NUL bytes, at which a plain conversion would
    // stop. With both sizes and the four single bytes that follow, the header is 20 bytes long.
    std::string bytes("FMF_\0\0\0\0", 8);
    putLittle(bytes, width, 4);
    putLittle(bytes, height, 4);
    bytes += std::string("\x30\x20\x02", 3);
    bytes.push_back(static_cast<char>(bits));
    for (uint32_t cell : cells) {
        // 24 bits give three bytes per cell, so the refused width in the test below still comes
        // with whole cells.
        putLittle(bytes, cell, bits / 8);
    }
    return bytes;
}

} // namespace

using FmfFileTest = FileLayerTest;

// A cell is found at layer * width * height + y * width + x: layer 1, x 2, y 0 of a 3 x 2 map is
// cell 8, here 0x23. An 8-bit cell spreads its two halves over two bytes, so 0x23 reads as 0x203,
// high 2 and low 3. The chip index is low + high * 8, which gives 19. A cell of 0xff stays 255 and
// has chip index -1; in 32 bits, 0x12345 splits into 0x123 and 0x45.
TEST_F(FmfFileTest, ReadsTheHeaderAndTheCellsOfEachWidth)
{
    struct Case {
        int bits;
        std::vector<uint32_t> cells; // 3 x 2, two layers
        int32_t layer, x, y;
        int32_t value, high, low, chip;
    } cases[] = {
        {8, {0, 1, 2, 3, 4, 5, 0x10, 0x11, 0x23, 0x30, 0xff, 0x77}, 1, 2, 0, 0x203, 2, 3, 19},
        {8, {0, 1, 2, 3, 4, 5, 0x10, 0x11, 0x23, 0x30, 0xff, 0x77}, 1, 1, 1, 255, 0, 255, -1},
        {8, {0, 1, 2, 3, 4, 5, 0x10, 0x11, 0x23, 0x30, 0xff, 0x77}, 0, 1, 0, 1, 0, 1, 1},
        {16, {0, 0, 0, 0, 0x0102, 0, 0, 0, 0, 0, 0, 0xff}, 0, 1, 1, 0x102, 1, 2, 10},
        {16, {0, 0, 0, 0, 0x0102, 0, 0, 0, 0, 0, 0, 0xff}, 1, 2, 1, 255, 0, 255, -1},
        {32, {0, 0, 0, 0, 0, 0, 0x12345, 0, 0, 0, 0, 0}, 1, 0, 0, 0x12345, 0x123, 0x45, 0x45 + 0x123 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, cell " << c.layer << "," << c.x << "," << c.y);
        put("map.fmf", mapFile(3, 2, c.bits, c.cells));
        FmfFile map;
        // open takes the name without .fmf, and the layers the caller expects.
        ASSERT_TRUE(map.open(path("map").c_str(), 2));
        EXPECT_EQ(map.layerCount(), 2);
        EXPECT_EQ(map.bitsPerCell(), c.bits);
        EXPECT_EQ(map.width(), 3);
        EXPECT_EQ(map.height(), 2);
        EXPECT_EQ(map.chipWidth(), 0x30);
        EXPECT_EQ(map.chipHeight(), 0x20);
        EXPECT_EQ(map.cell(c.layer, c.x, c.y), c.value);
        EXPECT_EQ(map.cellHigh(c.layer, c.x, c.y), c.high);
        EXPECT_EQ(map.cellLow(c.layer, c.x, c.y), c.low);
        EXPECT_EQ(map.chipIndex(c.layer, c.x, c.y), c.chip);
    }
}

// Each case fails for one reason. Two layers of 2 x 2 need eight cells and get seven. 0x10000 *
// 0x10000 is 2^32, which is 0 in 32 bits, so a check in that width would accept three cells.
// 0x80000000 is negative as a 32-bit int. Eleven bytes are less than the 20 of the header.
TEST_F(FmfFileTest, RefusesAHeaderThatClaimsMoreThanTheFileHolds)
{
    std::string wrapping = mapFile(0x10000, 0x10000, 32, {1, 2, 3});
    struct Case {
        const char* what;
        std::string bytes;
        const char* log;
    } cases[] = {
        {"one cell short", mapFile(2, 2, 16, {1, 2, 3, 4, 5, 6, 7}), "fewer cells"},
        {"a size whose product wraps", wrapping, "fewer cells"},
        {"a width beyond an int", mapFile(0x80000000u, 1, 8, {}), "fewer cells"},
        {"no whole header", std::string("FMF_\0\0\0\0\x02\0\0", 11), "shorter than its header"},
        {"24-bit cells", mapFile(1, 1, 24, {1, 2}), "bits per cell"},
        {"a missing file", std::string(), "can't open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty bytes stand for the file that is not there: nothing is written, and "absent" is a
        // name no other case creates.
        const std::string name = c.bytes.empty() ? "absent" : "short";
        if (!c.bytes.empty()) {
            put(name + ".fmf", c.bytes);
        }
        testing::internal::CaptureStderr();
        FmfFile map;
        EXPECT_FALSE(map.open(path(name).c_str(), 2));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        // A refused map must read as empty, with cells of 0, so a caller that goes on reading gets
        // no stale size.
        EXPECT_EQ(map.width(), 0);
        EXPECT_EQ(map.height(), 0);
        EXPECT_EQ(map.cell(1, 1, 1), 0);
    }
}

TEST_F(FmfFileTest, ReadsNothingOutsideTheLoadedBytes)
{
    put("map.fmf", mapFile(2, 1, 8, {0x11, 0x12}));
    FmfFile map;
    // One layer is asked for and the two cells cover it, though mapFile writes the same header
    // bytes as for two layers.
    ASSERT_TRUE(map.open(path("map").c_str(), 1));
    EXPECT_EQ(map.cell(0, 1, 0), 0x102);
    EXPECT_EQ(map.cell(5, 1, 0), 0) << "a layer the file lacks";
    // Both coordinates are the largest int, so an index worked out in 32 bits would overflow; the
    // answer must still be 0.
    EXPECT_EQ(map.cell(0, 0x7fffffff, 0x7fffffff), 0);
}

TEST_F(FmfFileTest, TheDemoRuinsReadAsTheirSourceSays)
{
    // Read from the data tree as the game reads it from its run folder.
    std::filesystem::current_path(TARVIK_DATA_TREE);
    // The fixture's TearDown goes back to the previous folder, so the change above does not reach
    // other tests.
    FmfFile map;
    ASSERT_TRUE(map.open("src/data/map/world/forest2", 6));
    EXPECT_EQ(map.width(), 12);
    EXPECT_EQ(map.height(), 10);
    EXPECT_EQ(map.chipWidth(), 48);
    // 257 is 0x101, high 1 and low 1.
    EXPECT_EQ(map.cell(1, 0, 0), 257) << "the walls are wall blocks";
    EXPECT_EQ(map.chipIndex(1, 5, 0), -1) << "the north gate is open";
    EXPECT_EQ(map.cellLow(0, 1, 1), 3) << "moss";
    EXPECT_EQ(map.cellHigh(0, 0, 0), 1);
    EXPECT_EQ(map.chipIndex(4, 6, 9), 0) << "the south gate is cell 0";
    EXPECT_EQ(map.chipIndex(4, 5, 0), 3) << "the north gate is cell 3";
    EXPECT_EQ(map.chipIndex(2, 3, 3), 2) << "the square stands 2 x 2 steps up";
}
