#pragma once

#include "script/ScriptHost.h"

#include "database/variables/VariableStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ScriptTestSupport {

// Documents served from memory by path (CP932 text, as the literals are).
void setDocument(const char* path, const char* text);

// A battle unit as the scripts' battle answers for it. The scripts pass the
// host's units, members and symbols back to their owners without looking
// inside, so the doubles hand out objects of their own behind those
// forward-declared types and turn them back here.
struct FakeUnit {
    int32_t hp = 0;
    float hpRatio = 0.0f;
};

template <class Host, class Own> const Host* handOut(const Own& own)
{
    return reinterpret_cast<const Host*>(&own);
}

template <class Own, class Host> const Own& takeBack(const Host& host)
{
    return reinterpret_cast<const Own&>(host);
}

} // namespace ScriptTestSupport

// The game in progress as the scripts see it, every part a recording double:
// what the event runner and the commands ask of it lands in `events` in
// order.
class FakeGame : public ScriptHost::Sequence, public ScriptHost::PlayState {
public:
    class Scene : public ScriptHost::SceneSet {
    public:
        explicit Scene(std::vector<std::string>& events) : mEvents(events) {}
        void draw(int32_t time) override { mEvents.push_back("scene.draw " + std::to_string(time)); }
        void clear() override { mEvents.push_back("scene.clear"); }

    private:
        std::vector<std::string>& mEvents;
    };

    class Talk : public ScriptHost::TalkWindow {
    public:
        explicit Talk(std::vector<std::string>& events) : mEvents(events) {}
        void draw() override { mEvents.push_back("talk.draw"); }
        bool update() override
        {
            mEvents.push_back("talk.update");
            return busyFrames <= 0 || --busyFrames < 0;
        }
        void clear() override { mEvents.push_back("talk.clear"); }
        const char* speakerName() const override { return speaker.c_str(); }

        // Frames that update still answers busy.
        int32_t busyFrames = 0;
        std::string speaker;

    private:
        std::vector<std::string>& mEvents;
    };

    class Roster : public ScriptHost::Party {
    public:
        const Member* memberByName(const char* name) const override
        {
            return members.count(name) ? ScriptTestSupport::handOut<Member>(mMember) : nullptr;
        }
        int32_t memberCount() const override { return static_cast<int32_t>(members.size()); }

        std::set<std::string> members;

    private:
        char mMember = 0;
    };

    class Field : public ScriptHost::FieldSite {
    public:
        bool isTouching(const char* mover, const char* other) const override
        {
            return touches.count({mover, other}) > 0;
        }
        const FieldSymbol* findSymbol(const char* name) const override
        {
            return symbols.count(name) ? ScriptTestSupport::handOut<FieldSymbol>(mSymbol) : nullptr;
        }
        bool isStandingOn(const char* name, int32_t cell) const override
        {
            return standing.count({name, cell}) > 0;
        }
        bool isStepping(const char* name, int32_t cell) const override { return stepping.count({name, cell}) > 0; }

        std::set<std::pair<std::string, std::string>> touches;
        std::set<std::string> symbols;
        std::set<std::pair<std::string, int32_t>> standing;
        std::set<std::pair<std::string, int32_t>> stepping;

    private:
        char mSymbol = 0;
    };

    class Fight : public ScriptHost::Battle {
    public:
        explicit Fight(std::vector<std::string>& events) : mEvents(events) {}
        int32_t currentTurn() const override { return turnNumber; }
        int32_t livingUnitCount(int32_t side) const override
        {
            int32_t n = 0;
            for (const auto& [name, unit] : units) {
                n += (unit.hp > 0 && sides.at(name) == side) ? 1 : 0;
            }
            return n;
        }
        const Unit* findUnit(const char* name) const override
        {
            const auto found = units.find(name);
            return found == units.end() ? nullptr : ScriptTestSupport::handOut<Unit>(found->second);
        }
        int32_t unitHp(const Unit& unit) const override { return ScriptTestSupport::takeBack<ScriptTestSupport::FakeUnit>(unit).hp; }
        float unitHpRatio(const Unit& unit) const override
        {
            return ScriptTestSupport::takeBack<ScriptTestSupport::FakeUnit>(unit).hpRatio;
        }
        void aimCameraAt(const char* name) override { mEvents.push_back(std::string("battle.aim ") + name); }

        void addUnit(const char* name, int32_t side, int32_t hp, float ratio)
        {
            units[name] = ScriptTestSupport::FakeUnit{hp, ratio};
            sides[name] = side;
        }

        int32_t turnNumber = 0;
        std::map<std::string, ScriptTestSupport::FakeUnit> units;
        std::map<std::string, int32_t> sides;

    private:
        std::vector<std::string>& mEvents;
    };

    // Reads "src/data/map/head.txt" (set it first) and registers itself as
    // the game's sequence.
    FakeGame();
    ~FakeGame() override;

    // Sequence
    ScriptHost::PlayState* playState() override { return this; }
    int32_t count() const override { return frame; }
    void requestTitle() override { events.push_back("sequence.requestTitle"); }

    // PlayState
    VariableStore& variables() override { return mVariables; }
    ScriptHost::SceneSet& sceneSet() override { return scene; }
    ScriptHost::TalkWindow& talkWindow() override { return talk; }
    bool updateMessages() override
    {
        events.push_back("messages");
        return messageFrames <= 0 || --messageFrames < 0;
    }
    int32_t toolCount(const Database::Tool& tool) const override;
    int32_t totalToolCount(const Database::Tool& tool) const override;
    const ScriptHost::Party& party() const override { return roster; }
    const ScriptHost::FieldSite* fieldSite() const override { return hasField ? &field : nullptr; }
    ScriptHost::Battle* battle() override { return hasBattle ? &fight : nullptr; }

    // The events since the last call, and none kept.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    int32_t frame = 0;
    int32_t messageFrames = 0;
    Scene scene{events};
    Talk talk{events};
    Roster roster;
    Field field;
    Fight fight{events};
    bool hasField = false;
    bool hasBattle = false;
    // Counts by the tool's full name.
    std::map<std::string, int32_t> tools;
    std::map<std::string, int32_t> totalTools;

private:
    VariableStore mVariables;
};

// Documents from memory, the term table and a database with two tools and a
// few named functions; each test makes its game.
class ScriptTest : public ::testing::Test {
protected:
    static constexpr const char* kHead = "int a; int b; int progress; int score; int answer; func seven,7; func twice,int(a)*2;"
                                         " func loop,func(loop)+1;";

    void SetUp() override;
    void TearDown() override;
};
