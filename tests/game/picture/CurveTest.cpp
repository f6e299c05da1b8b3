/*
 * Checks curves made of polynomial pieces between keys, the vector form with one curve per axis,
 * and the linear solver. Curves come from short documents or from the two-point builders, and are
 * then sampled for value, velocity and acceleration against results worked out by hand. Much of
 * this concerns which conditions fix a piece: a line needs two, a quadratic three and a cubic
 * four, of which the two end values give the first two.
 */
#include "picture/curve/Curve.h"
#include "picture/curve/LinearSystem.h"
#include "picture/curve/VectorCurve.h"

#include "foundation/Nml/Document.h"

#include <gtest/gtest.h>

namespace {

using Tarvik::Math::Vector3;

// Reads the first child of the text as a curve.
class CurveTest : public ::testing::Test {
protected:
    const Nml::Element& element(const char* text)
    {
        // The returned element belongs to mDocument, which the next call clears, so use it before
        // calling again.
        mDocument.clear();
        EXPECT_TRUE(mDocument.parse(text, true)) << text;
        return *mDocument.child(0);
    }

    void read(Curve& curve, const char* text) { curve.read(element(text)); }

    Nml::Document mDocument;
};

TEST_F(CurveTest, LinearKeysLoopOverTheLength)
{
    Curve curve;
    read(curve, "c{k{value 0;delay 30;}k{value 10;delay 99;}}");
    // The length is 30, since the last key's delay does not count. Time 45 folds to 15 and gives
    // 5. At whole multiples of the length a positive time gives the end value (60 gives 10), any
    // other the start value (-30 gives 0).
    const struct {
        float t, value;
    } cases[] = {{0, 0}, {15, 5}, {30, 10}, {45, 5}, {60, 10}, {-15, 5}, {-30, 0}, {7.5f, 2.5f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.value(c.t), c.value, 1e-5f) << c.t;
    }
    EXPECT_NEAR(curve.velocity(15), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(curve.velocity(30), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(curve.acceleration(15), 0.0f);
    EXPECT_EQ(curve.endValue(), 10.0f);

    // The positive-time test looks at t without the offset.
    read(curve, "c{offset 30;k{value 0;delay 30;}k{value 10;}}");
    EXPECT_EQ(curve.offset(), 30.0f);
    // With the offset, 0 and 30 become 30 and 60, both whole multiples of the length. The time as
    // passed in decides between them: 0 is not positive and reads the start, 30 is and reads the
    // end.
    EXPECT_NEAR(curve.value(0), 0.0f, 1e-6f);
    EXPECT_NEAR(curve.value(15), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.value(30), 10.0f, 1e-5f);
}

TEST_F(CurveTest, ConstantsWithoutKeysOrWithOneChild)
{
    Curve curve;
    EXPECT_EQ(curve.value(12), 0.0f);
    curve.setConstant(4);
    for (float t : {-100.0f, 0.0f, 3.0f, 1e6f}) {
        EXPECT_EQ(curve.value(t), 4.0f);
        EXPECT_EQ(curve.velocity(t), 0.0f);
        EXPECT_EQ(curve.acceleration(t), 0.0f);
    }
    EXPECT_EQ(curve.endValue(), 4.0f);
    EXPECT_EQ(curve.endVelocity(), 0.0f);

    read(curve, "c{k{value 7;delay 30;degree 3;}}");
    // A single key is stored as a constant and not as a key, so its delay and degree have no
    // effect.
    EXPECT_EQ(curve.keyCount(), 0);
    EXPECT_EQ(curve.value(10), 7.0f);

    // A reader of percentages: the constant survives a document of nothing.
    curve.scale(100);
    // The caller scales up to percentages, reads, and scales back: 7 becomes 700, the empty
    // document leaves it alone, and 0.01 brings back 7.
    read(curve, "c{}");
    curve.scale(0.01f);
    EXPECT_FLOAT_EQ(curve.value(0), 7.0f);
}

TEST_F(CurveTest, TwoPointCubicFromRestToRestIsTheSmoothStep)
{
    VectorCurve curve;
    // The arguments are the length, both end values, then two pairs of time and velocity. Rest at
    // both ends gives 3s^2 - 2s^3 of the distance, with s = t / 60; z has equal ends and must stay
    // at 10.
    curve.setCubicVelocityVelocity(60, Vector3(0, 0, 10), Vector3(1, 2, 10), 0, Vector3(0, 0, 0), 60,
                                   Vector3(0, 0, 0));
    for (float t = 0; t < 60; t += 5) {
        const float s = t / 60;
        Vector3 v;
        curve.value(v, t);
        EXPECT_NEAR(v.x, 3 * s * s - 2 * s * s * s, 1e-5f) << t;
        EXPECT_NEAR(v.y, 2 * (3 * s * s - 2 * s * s * s), 1e-5f) << t;
        EXPECT_NEAR(v.z, 10.0f, 1e-4f) << t;
        curve.velocity(v, t);
        // The slope in s is divided by 60 because velocity is per unit of t.
        EXPECT_NEAR(v.x, (6 * s - 6 * s * s) / 60, 1e-5f) << t;
    }
    Vector3 end;
    curve.value(end, 60);
    EXPECT_EQ(end.x, 1.0f);
    EXPECT_NEAR(curve.x.endVelocity(), 0.0f, 1e-6f);
}

TEST_F(CurveTest, TwoPointBuildersMeetTheirConstraints)
{
    const Vector3 from(0, 0, 0), to(10, 10, 10);
    VectorCurve curve;
    Vector3 v;

    curve.setQuadraticValue(60, from, to, 30, Vector3(8, 8, 8));
    curve.value(v, 30);
    EXPECT_NEAR(v.x, 8, 1e-4f);
    // A quadratic has the same acceleration throughout, so two separate times must agree.
    EXPECT_NEAR(curve.x.acceleration(10), curve.x.acceleration(50), 1e-6f);

    curve.setQuadraticVelocity(60, from, to, 0, Vector3(0, 0, 0));
    curve.value(v, 30);
    // Starting at rest leaves 10 x s^2, and halfway that is 10 x 0.25 = 2.5.
    EXPECT_NEAR(v.y, 2.5f, 1e-4f);

    curve.setCubicValueVelocity(60, from, to, 20, Vector3(1, 1, 1), 60, Vector3(0, 0, 0));
    curve.value(v, 20);
    EXPECT_NEAR(v.z, 1, 1e-4f);
    EXPECT_NEAR(curve.z.endVelocity(), 0, 1e-5f);

    curve.setCubicVelocityAccel(60, from, to, 0, Vector3(0, 0, 0), 0, Vector3(0, 0, 0));
    curve.value(v, 30);
    // Zero velocity and acceleration at the start leave 10 x s^3, so halfway gives 10 / 8.
    EXPECT_NEAR(v.x, 10.0f / 8, 1e-4f);
    curve.acceleration(v, 0);
    EXPECT_NEAR(v.x, 0, 1e-6f);
}

TEST_F(CurveTest, CubicPiecesJoinWithContinuousValueVelocityAndAcceleration)
{
    Curve curve;
    // The two velocities and the two end values fix the first cubic. The later pieces get their
    // missing conditions from the piece before, which is why the joints can be checked for
    // smoothness.
    read(curve,
         "c{degree 3;time 0;velocity 0;time 20;velocity 1;"
         "k{value 0;delay 20;}k{value 5;delay 30;}k{value -2;delay 10;degree 2;}k{value 4;delay 15;}k{value 0;}}");
    ASSERT_EQ(curve.keyCount(), 5);
    EXPECT_NEAR(curve.value(0), 0, 1e-4f);
    EXPECT_NEAR(curve.velocity(0.0f), 0, 1e-4f);
    EXPECT_NEAR(curve.velocity(20.0f), 1, 1e-3f);
    // A piece's time is where it ends, so the joints tested are at 20, 50 and 60. The last key
    // only closes the curve and has no piece of its own, hence the bound of two less.
    for (int32_t i = 0; i + 2 < curve.keyCount(); ++i) {
        const CurveSegment& before = curve.key(i);
        const CurveSegment& after = curve.key(i + 1);
        const float t = before.time;
        SCOPED_TRACE(i);
        EXPECT_NEAR(before.value(t), after.keyValue, 1e-3f);
        EXPECT_NEAR(after.value(t), after.keyValue, 1e-3f);
        EXPECT_NEAR(before.velocity(t), after.velocity(t), 1e-3f);
        if (i != 1) { // the quadratic after the second joint takes only the velocity
            EXPECT_NEAR(before.acceleration(t), after.acceleration(t), 1e-3f);
        }
    }
}

TEST_F(CurveTest, PiecesBeforeTheFirstSolvedOneAreSolvedBackwards)
{
    // The constraint at 40 makes the second key's piece the first solved;
    // the first piece then ends with its velocity.
    Curve curve;
    // The second piece runs from 10 to 10 and rests at its end, so it is flat. The first must then
    // arrive at 20 with velocity 0, which gives 10 x (1 - 0.5^2) = 7.5 at its middle.
    read(curve, "c{degree 2;time 40;velocity 0;k{value 0;delay 20;}k{value 10;delay 20;}k{value 10;}}");
    EXPECT_NEAR(curve.key(1).velocity(40), 0, 1e-4f);
    EXPECT_NEAR(curve.key(0).velocity(20), curve.key(1).velocity(20), 1e-4f);
    EXPECT_NEAR(curve.value(10), 7.5f, 1e-4f);
    EXPECT_NEAR(curve.value(20), 10, 1e-4f);
    EXPECT_NEAR(curve.value(30), 10, 1e-4f);
}

TEST_F(CurveTest, SparseAndDegenerateDocumentsStillGiveDefinedCurves)
{
    Curve curve;
    // A cubic without constraints falls back to the line through its keys.
    read(curve, "c{degree 3;k{value 0;delay 10;}k{value 1;}}");
    EXPECT_NEAR(curve.value(5), 0.5f, 1e-6f);
    // One velocity fixes a quadratic, not a cubic.
    read(curve, "c{degree 3;time 0;velocity 0;k{value 0;delay 10;}k{value 1;}}");
    // The result is the quadratic that starts at rest, 0.5^2 = 0.25; a fall back to the line would
    // give 0.5.
    EXPECT_NEAR(curve.value(5), 0.25f, 1e-5f);
    // A constraint that repeats an end value adds nothing.
    read(curve, "c{degree 2;time 0;value 0;k{value 0;delay 10;}k{value 1;}}");
    EXPECT_NEAR(curve.value(5), 0.5f, 1e-5f);
    // A key of no length inside a curve is skipped over.
    read(curve, "c{k{value 0;delay 10;}k{value 3;}k{value 1;delay 10;}k{value 2;}}");
    // The curve jumps at 10: the first piece climbs from 0 to 3, the next goes from 1 to 2, and
    // both pass 1.5 at their middle.
    EXPECT_NEAR(curve.value(5), 1.5f, 1e-5f);
    EXPECT_NEAR(curve.value(15), 1.5f, 1e-5f);
    // A constraint beyond the curve: every piece solved back from the end.
    read(curve, "c{degree 2;time 500;velocity 0;k{value 0;delay 10;}k{value 1;}}");
    // This is the quadratic that comes to rest at its end, 1 - 0.5^2 = 0.75.
    EXPECT_NEAR(curve.value(5), 0.75f, 1e-5f);
    // Degrees outside 1 .. 3 are read as the nearest.
    read(curve, "c{degree 9;time 0;velocity 0;accel 0;k{value 0;delay 10;}k{value 1;}}");
    // Read as degree 3, the curve starts with no velocity or acceleration and gives 0.5^3 = 0.125.
    EXPECT_NEAR(curve.value(5), 0.125f, 1e-5f);
    for (float t : {0.0f, 5.0f, -5.0f, 1e7f}) {
        EXPECT_TRUE(std::isfinite(curve.value(t))) << t;
    }
}

TEST_F(CurveTest, CurveOfNoLengthReadsAsItsFirstKey)
{
    Curve curve;
    // All three have length 0, as the delay in the second text sits on the last key. Folding a
    // time by that length would divide by zero, so the first key's value has to come back at any
    // time, with no motion.
    for (const char* text : {"c{k{value 7;}k{value 3;}}", "c{k{value 7;}k{value 3;delay 30;}}",
                             "c{degree 3;k{value 7;}k{value 3;}k{value 1;}}"}) {
        read(curve, text);
        for (float t : {-10.0f, 0.0f, 10.0f}) {
            EXPECT_EQ(curve.value(t), 7.0f) << text << " " << t;
            EXPECT_EQ(curve.velocity(t), 0.0f) << text << " " << t;
            EXPECT_EQ(curve.acceleration(t), 0.0f) << text << " " << t;
        }
    }
}

TEST_F(CurveTest, VectorCurveReadsAllThenItsComponents)
{
    VectorCurve curve;
    curve.setConstant(Vector3(1, 2, 3));
    // A one-key component is a constant that replaces the keys of "all".
    curve.read(element("v{all{k{value 0;delay 10;}k{value 10;}}y{k{value 5;}}}"));
    Vector3 v;
    curve.value(v, 2);
    EXPECT_NEAR(v.x, 2, 1e-5f);
    EXPECT_EQ(v.y, 5.0f);
    EXPECT_NEAR(v.z, 2, 1e-5f);

    // Scaling has to reach keyed and constant components alike: x goes from 2 to 4 and y from 5 to
    // 10.
    curve.scale(2);
    curve.value(v, 2);
    EXPECT_NEAR(v.x, 4, 1e-5f);
    EXPECT_EQ(v.y, 10.0f);
}

TEST(LinearSystemTest, SolvesWithPivotingAndReportsWhatItCannotFix)
{
    // 2y = 4, x + y + z = 6, x - z = -2: (1, 2, 3) needs a row swap.
    LinearSystem system(4, 3);
    const float rows[3][4] = {{0, 2, 0, 4}, {1, 1, 1, 6}, {1, 0, -1, -2}};
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t k = 0; k < 4; ++k) {
            // The column comes first and the row second; the fourth column holds the right-hand
            // sides.
            system.element(k, r) = rows[r][k];
        }
    }
    Array2D<float> out(3);
    ASSERT_TRUE(system.solve(&out));
    EXPECT_NEAR(*out.element(0), 1, 1e-6f);
    EXPECT_NEAR(*out.element(1), 2, 1e-6f);
    EXPECT_NEAR(*out.element(2), 3, 1e-6f);

    // A new system is zero; two equal rows leave an unknown free.
    LinearSystem singular(3, 2);
    // With all coefficients zero there is no pivot in the first column. No output array is needed
    // to learn that a system cannot be solved.
    EXPECT_FALSE(singular.solve(nullptr));
    singular.element(0, 0) = 1;
    singular.element(1, 0) = 1;
    singular.element(0, 1) = 1;
    singular.element(1, 1) = 1;
    // The rows now read x + y = 0 and x + y = 3. Subtracting one from the other leaves no
    // coefficient for the second unknown, so solve() must report failure.
    singular.element(2, 1) = 3;
    EXPECT_FALSE(singular.solve(nullptr));
}

} // namespace
