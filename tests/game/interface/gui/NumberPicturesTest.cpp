/*
 * Spawns numbers as digit pictures into an instance pool and reads back what stands there: the
 * model, the place, the size and the time of each digit. The pictures come from the data tree, so
 * the folder must be set before the system pictures are created. Slot order gives the digits from
 * right to left.
 */
#include "InterfaceFixture.h"

#include "interface/gui/SystemPictures.h"

#include "picture/color/Color.h"
#include "picture/instance/InstancePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NumberPicturesTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        useDataTree();
        SystemPictures::create();
    }
    void TearDown() override
    {
        // The pool is a member and outlives TearDown, so its instances are let go while the
        // pictures they show still exist, and the pictures while the file layer does.
        pool.releaseAll();
        SystemPictures::destroy();
        InterfaceTest::TearDown();
    }

    struct Digit {
        const Picture::Model* model;
        float x, scale, time;
    };
    // The live instances in slot order.
    std::vector<Digit> spawned()
    {
        std::vector<Digit> found;
        for (int32_t i = 0; i < pool.count(); ++i) {
            Picture::Instance& instance = pool.instance(i);
            if (instance.isAlive()) {
                Tarvik::Math::Vector3 position;
                Tarvik::Math::Vector3 scale;
                instance.position.value(position);
                instance.scale.value(scale);
                found.push_back({instance.model(), position.x, scale.x, instance.time()});
            }
        }
        return found;
    }

    Picture::InstancePool pool{1024};
};

TEST_F(NumberPicturesTest, DigitsRightToLeftCentredWithTheLeadingOneLarger)
{
    const NumberPictures& numbers = SystemPictures::instance()->numbers();
    // Guards the model checks below, where a null digit could match a null model.
    ASSERT_NE(numbers.digit(1), nullptr);
    numbers.spawn(pool, 123, Tarvik::Math::Vector3(5.f, 6.f, 7.f), Color(0xffffffffu), false, 1.f);
    const std::vector<Digit> digits = spawned();
    ASSERT_EQ(digits.size(), 3u);
    // Offsets are centred: three digits 10 apart span 20, so the rightmost stands at 10 and the
    // leading one at -10. The x of 5 passed to spawn does not show in them. Each digit further
    // left has a time 4 lower.
    const Digit expected[] = {
        {numbers.digit(3), 10.f, 0.25f, 0.f},
        {numbers.digit(2), 0.f, 0.25f, -4.f},
        {numbers.digit(1), -10.f, 0.35f, -8.f},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(digits[i].model, expected[i].model) << i;
        EXPECT_FLOAT_EQ(digits[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(digits[i].scale, expected[i].scale) << i;
        EXPECT_FLOAT_EQ(digits[i].time, expected[i].time) << i;
    }
    EXPECT_EQ(pool.instance(512).baseState.spriteMode, 2) << "digits are searched from slot 512, as billboards";
}

TEST_F(NumberPicturesTest, MissNothingAndTheLargestNumbers)
{
    const NumberPictures& numbers = SystemPictures::instance()->numbers();
    numbers.spawn(pool, 0, Tarvik::Math::Vector3(), Color(), false, 1.f);
    EXPECT_TRUE(spawned().empty()) << "0 shows nothing";

    numbers.spawn(pool, -1, Tarvik::Math::Vector3(), Color(), true, 1.f);
    std::vector<Digit> shown = spawned();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].model, numbers.miss());
    EXPECT_FLOAT_EQ(shown[0].scale, 0.375f);
    // Without this the miss picture would be counted among the ten digits below.
    pool.releaseAll();

    numbers.spawn(pool, 2147483647, Tarvik::Math::Vector3(), Color(), true, 1.f);
    shown = spawned();
    ASSERT_EQ(shown.size(), 10u) << "ten digits, none lost past 10^9";
    EXPECT_FLOAT_EQ(shown[0].x, 4.f * 15.f + 7.f) << "(9 x 15) / 2 in whole units";
    // The last instance found is the leftmost digit, the leading 2 of 2147483647.
    EXPECT_EQ(shown[9].model, numbers.digit(2));
}

} // namespace
