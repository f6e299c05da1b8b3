#include "EffectFixture.h"

#include "effect/ChargeSP.h"
#include "effect/Dummy.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

using Tarvik::Math::Vector3;

namespace {

class CastScriptTest : public EffectTest {
protected:
    struct Timeline {
        int32_t resultsShown = -1; // the first frame the cast answers 1
        int32_t done = -1;         // the frame it answers 2
    };

    // Updates the cast from its first frame until it is done (at most 200
    // frames), calling after each the test's look at that frame, and notes
    // the frames; the first target, when there is one, must carry its
    // results from the frame the cast shows them.
    static Timeline play(Effect::Cast& cast, const std::function<void(int32_t)>& look = nullptr)
    {
        Timeline timeline;
        Unit* target = cast.firstTarget();
        for (int32_t frame = 0; frame < 200 && timeline.done < 0; ++frame) {
            const int32_t code = cast.update();
            if (look) {
                look(frame);
            }
            if (code >= 1 && timeline.resultsShown < 0) {
                timeline.resultsShown = frame;
                if (target) {
                    EXPECT_GT(target->messages.count(), 0) << frame;
                }
            }
            if (code == 2) {
                timeline.done = frame;
            }
        }
        return timeline;
    }

    // The instances of the pool that play the model.
    std::vector<Picture::Instance*> playing(const Picture::Model* model) const
    {
        std::vector<Picture::Instance*> out;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            Picture::Instance& instance = battle->pool.instance(i);
            if (model && instance.isAlive() && instance.model() == model) {
                out.push_back(&instance);
            }
        }
        return out;
    }
};

TEST_F(CastScriptTest, TheFactoryKnowsTheScriptedAnimationsByTheirExactNames)
{
    struct Case {
        const char* name;
        const std::type_info* cast;
    };
    const Case cases[] = {
        {"ＳＰ回復", &typeid(Effect::ChargeSP)},
        {"SP回復", &typeid(Effect::Dummy)},
        {"ＳＰ回復 ", &typeid(Effect::Dummy)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Effect::Cast> cast(Effect::createCast(c.name));
        ASSERT_NE(cast, nullptr) << c.name;
        EXPECT_EQ(typeid(*cast), *c.cast) << c.name;
    }
}

TEST_F(CastScriptTest, ChargeSPRaisesFourRingsOverTheCasterAndShowsItsResultsAt32)
{
    Unit& actor = partyUnit(0, 0);
    stand(actor);
    std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(act(actor, "息継ぎ", 0, 0, 0)));
    auto* charge = dynamic_cast<Effect::ChargeSP*>(cast.get());
    ASSERT_NE(charge, nullptr);
    ASSERT_EQ(cast->sounds.count(), 1);

    const Timeline timeline = play(*cast, [&](int32_t frame) {
        if (frame != 0) {
            return;
        }
        // The four start 0, 8, 16 and 24 frames later, where the caster
        // stands.
        std::vector<float> times;
        for (const Picture::Instance* ring : playing(charge->pictures.findModel("main"))) {
            times.push_back(ring->time());
            Vector3 at;
            ring->position.value(at);
            EXPECT_NEAR(at.x, actor.position().x, 1e-3f);
            EXPECT_NEAR(at.y, actor.position().y, 1e-3f);
        }
        std::sort(times.begin(), times.end());
        EXPECT_EQ(times, (std::vector<float>{-24.0f, -16.0f, -8.0f, 0.0f}));
    });
    EXPECT_EQ(timeline.resultsShown, 32);
    EXPECT_EQ(timeline.done, 33);
}

} // namespace
