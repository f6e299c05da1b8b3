/*
 * Builds the script commands that open a fight and act on it, and opens the random encounters.
 * Constructors read their attributes once, when the script loads, against the number tables below,
 * and look types up in the database; execute works from the stored values alone. The "battle"
 * command and startEncounter both pass their new fight through handOver. The other commands reach
 * the running fight through BattleCommand::battle, directly or by way of namedUnit, and go on to
 * the next command when it is null.
 */
#include "battle/BattleCommands.h"

#include "battle/Battle.h"
#include "battle/BattleCamera.h"
#include "battle/Unit.h"
#include "database/EncounterTable.h"
#include "database/EnemyTable.h"
#include "database/RaceTable.h"
#include "database/StateTable.h"
#include "field/site/FieldEncounter.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "member/FormationGrid.h"
#include "picture/container/Container.h"
#include "picture/instance/Instance.h"
#include "database/values/TableBounds.h"
#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"
#include "script/ScriptLog.h"

#include <cstring>

namespace {

// Adapts a command that needs only its element to the signature registerCommand takes, dropping
// the play state. "battle" has a maker of its own because its blocks load with that state.
template <class T>
Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

Script::Command* makeBattle(const Nml::Element& element, ScriptHost::PlayState& state)
{
    return new Script::Battle(element, state);
}

// The frames between the escapes of two units, and the first unit's wait
// in those steps.
constexpr float kEscapeStep = 16.0f;
constexpr int32_t kFirstEscapeStep = 3;

// The fallback covers both a missing attribute and one whose first value is null. An empty text
// counts as given and is returned as it stands.
const char* optionalText(const Nml::Element& element, const char* key, const char* fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    const char* text = attribute ? attribute->value(0) : nullptr;
    return text ? text : fallback;
}

// An enemy's hit points as a percentage of its type's: a thousand times at
// most, which keeps the strongest type's far inside the int range.
constexpr int32_t kLargestGrade = 100000;
// As a fraction this is 1.0, the figure startEncounter passes directly for enemies at their type's
// own hit points.
constexpr int32_t kWholeGrade = 100;
// How a fallen enemy leaves: the common fall, a boss's, or no fall at all,
// its body left standing until the fight ends.
constexpr int32_t kLastDefeatStyle = 2;

// A row holds the key, the index of the value under that key, then the lowest and highest number.
// The constructors pick their row with at(key) or at(key, index), so a key changed here must
// change there too.
constexpr Nml::NumberDeclaration kBattleNumbers[] = {
    {"escape", 0, 0, 1, 1, "whether the party may flee"},
};
const CommandNumbers kBattleTable("battle", kBattleNumbers);

// "position" takes two rows, one per index, because row and column have different limits.
constexpr Nml::NumberDeclaration kEnemyNumbers[] = {
    {"position", 0, 0, FormationGrid::kRows - 1, 0, "the row of the enemy side an enemy stands on"},
    {"position", 1, 0, FormationGrid::kColumns - 1, 0, "the column of the enemy side an enemy stands on"},
    {"grade", 0, 1, kLargestGrade, kWholeGrade, "an enemy's hit points in percent of its type's"},
    {"destroyEffect", 0, 0, kLastDefeatStyle, 0, "how a fallen enemy leaves: 0 commonly, 1 as a boss, 2 not at all"},
};
const CommandNumbers kEnemyTable("createEnemy", kEnemyNumbers);

// The rank may be negative, down to the same size as its upper bound; the grade starts at 1, so it
// cannot be zero.
constexpr Nml::NumberDeclaration kRaceNumbers[] = {
    {"rank", 0, -TableBounds::kPower, TableBounds::kPower, 0, "a group's rank, in percent"},
    {"child", 0, 0, 1, 0, "whether followers come with the leader"},
    {"grade", 0, 1, kLargestGrade, kWholeGrade, "the leader's hit points in percent of its type's"},
    {"destroyEffect", 0, 0, kLastDefeatStyle, 0, "how the fallen leader leaves: 0 commonly, 1 as a boss, 2 not at all"},
};
const CommandNumbers kRaceTable("createRace", kRaceNumbers);

// Which ending, as the route of the story goes on from it: a flag more
// than a quantity.
constexpr Nml::NumberDeclaration kOverNumbers[] = {
    {"result", 0, -1, 1, 0, "the ending: 1 a win, 0 a break, -1 the game's end", true},
};
const CommandNumbers kOverTable("over", kOverNumbers);

constexpr Nml::NumberDeclaration kMetamorphoseNumbers[] = {
    {"grade", 0, 1, kLargestGrade, kWholeGrade, "the new type's hit points in percent of its own"},
};
const CommandNumbers kMetamorphoseTable("metamorphose", kMetamorphoseNumbers);

constexpr Nml::NumberDeclaration kStateNumbers[] = {
    {"level", 0, -TableBounds::kLevel, TableBounds::kLevel, 0, "the level of a state given or taken"},
};
const CommandNumbers kStateTable("setState", kStateNumbers);

// Percentages in the documents.
float fraction(const Nml::Element& element, const Nml::NumberDeclaration& number)
{
    // A grade of 150 becomes 1.5, and a rank of -50 becomes -0.5.
    return ScriptLoad::declaredFloat(element, number) / 100.0f;
}

// Leaves out untouched when the attribute is missing. A unit name then stays empty, which
// namedUnit treats as naming no unit.
void readText(String& out, const Nml::Element& element, const char* key)
{
    if (const char* text = ScriptLoad::requiredText(element, key)) {
        out.assign(text);
    }
}

// Null stands for a missing name as well as an unknown type. CreateEnemy and Metamorphose store it
// and test it when they run, so a bad name costs one command and not the whole script.
const Database::Enemy* readEnemy(const Nml::Element& element, const char* key)
{
    const char* name = ScriptLoad::requiredText(element, key);
    if (!name) {
        return nullptr;
    }
    const Database::Enemy* enemy = Database::instance()->enemies().find(name);
    if (!enemy) {
        ScriptLoad::report(element, "unknown enemy", name);
    }
    return enemy;
}

// Null and a bare terminator both count as empty. The null test must come first, since the second
// one reads through the pointer.
bool isEmpty(const String& text)
{
    return !text.text() || !*text.text();
}

// The index in kNames is the situation number handed to the battle, so the order of the names
// matters: "backAttacked" gives 3. An unknown or empty text gives 0, the same as "even". The text
// must not be null; the constructor passes "" when the attribute is missing.
int32_t situationOf(const char* text)
{
    static const char* const kNames[] = {"even", "forestall", "forestalled", "backAttacked"};
    for (int32_t i = 0; i < 4; ++i) {
        if (std::strcmp(text, kNames[i]) == 0) {
            return i;
        }
    }
    return 0;
}

// On a field the fight begins after the encounter transition; elsewhere at
// once.
void handOver(PlayState& play, ::Battle* battle)
{
    if (PlayModes::FieldSite* site = play.site()) {
        site->beginEncounter(battle);
    } else {
        play.setBattle(battle);
    }
}

} // namespace

// The keyword here selects the maker for a script element. The one a constructor gives to
// BattleCommand only labels log lines, so a renamed command needs both changed.
void BattleCommands::registerAll()
{
    Script::registerCommand("battle", makeBattle);
    Script::registerCommand("createEnemy", make<Script::CreateEnemy>);
    Script::registerCommand("createRace", make<Script::CreateRace>);
    Script::registerCommand("over", make<Script::Over>);
    Script::registerCommand("metamorphose", make<Script::Metamorphose>);
    Script::registerCommand("careUnit", make<Script::CareUnit>);
    Script::registerCommand("turnEnd", make<Script::TurnEnd>);
    Script::registerCommand("lastEscape", make<Script::LastEscape>);
    Script::registerCommand("setState", make<Script::SetState>);
}

void BattleCommands::startEncounter(PlayState& state, const FieldEncounter::BattleStart& start)
{
    ::Battle* battle = new ::Battle(&state, start.scene, BattleEvents(), start.situation);
    // The battle is handed over still without enemies and filled through the same pointer below,
    // so the receiver has to keep it alive past this call.
    handOver(state, battle);
    battle->bgm.assign(FieldEncounter::kBattleMusic);
    // Without a group the fight still opens with its scene, situation and music, only with no
    // enemies added here.
    if (!start.group) {
        return;
    }
    const EncounterGroup& group = *start.group;
    // Members name their cells, and a taken cell sends an enemy to the nearest free one. Adding
    // them before the races lets them claim their places first, and matters too when the battle
    // fills up.
    for (int32_t i = 0; i < group.members.count(); ++i) {
        const EncounterMember& member = *group.members.element(i);
        if (const Database::Enemy* type = Database::instance()->enemies().at(member.enemy)) {
            battle->createEnemy(*type, member.first, member.second, 1.0f);
        }
    }
    for (int32_t i = 0; i < group.races.count(); ++i) {
        // A null entry is skipped, and the races after it are still created.
        if (const Database::Race* race = *group.races.element(i)) {
            battle->createRace(*race, group.rank + start.levelBonus, true, 1.0f);
        }
    }
}

// The flag belongs to the command object, not to the problem: once "no battle is in progress" has
// been logged, an unknown unit name in the same command stays silent. The name may be null, as
// battle passes it.
void BattleCommand::logOnce(const char* problem, const char* name)
{
    if (mLogged) {
        return;
    }
    mLogged = true;
    ScriptLog::line("Script : ", mKeyword, ": ", problem, name);
}

::Battle* BattleCommand::battle(ScriptHost::PlayState& state)
{
    ::PlayState* owner = state.owner();
    // The game's only battle mode is the battle itself.
    ::Battle* battle = owner ? dynamic_cast<::Battle*>(owner->battle()) : nullptr;
    // dynamic_cast passes null through, so a missing owner, no battle and another kind of mode all
    // end here.
    if (!battle) {
        logOnce("no battle is in progress", nullptr);
    }
    return battle;
}

Unit* BattleCommand::namedUnit(ScriptHost::PlayState& state, const String& name)
{
    ::Battle* fight = battle(state);
    // battle has already dealt with the log line for this case.
    if (!fight) {
        return nullptr;
    }
    // An empty name is not searched for and counts as not found. The log line then gets an empty
    // text, not a null pointer.
    Unit* unit = isEmpty(name) ? nullptr : fight->findUnit(name.text());
    if (!unit) {
        logOnce("no unit named ", isEmpty(name) ? "" : name.text());
    }
    return unit;
}

Script::Battle::Battle(const Nml::Element& element, ScriptHost::PlayState& state)
    : mEscape(ScriptLoad::declaredSwitch(element, kBattleTable.at("escape"))),
      mSituation(situationOf(optionalText(element, "encounter", "")))
{
    mScene.assign(optionalText(element, "scene", ""));
    mBgm.assign(optionalText(element, "BGM", FieldEncounter::kBattleMusic));

    const Nml::Element* start = element.findChild("start");
    const Nml::Element* script = element.findChild("script");
    const int32_t eventCount = element.childCount("event");
    mEvents.reset(new Array2D<BattleEvent>());
    Array2D<BattleEvent>& events = *mEvents.get();
    // Entry 0 is the start block, 1 to eventCount are the events, and the script block comes last
    // if there is one. Two events and a script make four entries, with the script at 3.
    events.setSize(1 + eventCount + (script ? 1 : 0));

    BattleEvent& first = *events.element(0);
    // A constant condition, so the start block waits for nothing in the game's variables.
    first.condition.compile("1", '\0');
    if (start) {
        first.block.load(*start, state);
    } else {
        // The fight still opens, with nothing scripted.
        ScriptLoad::report(element, "battle without a start block", "start");
    }
    for (int32_t i = 0; i < eventCount; ++i) {
        // childCount with the same key bounds i, so the child exists and can be dereferenced.
        const Nml::Element& child = *element.findChild("event", i);
        BattleEvent& event = *events.element(1 + i);
        const Nml::Attribute* condition = child.attribute(0);
        if (!condition) {
            ScriptLoad::report(child, "event without a condition", "");
        }
        // The condition is the name of the child's first attribute, not its value. Without one an
        // empty text is compiled and the block still loads, so the later entries keep their index.
        event.condition.compile(condition ? condition->nameText() : "", '\0');
        event.block.load(child, state);
    }
    if (script) {
        BattleEvent& repeated = *events.element(1 + eventCount);
        repeated.condition.compile("1", '\0');
        repeated.block.load(*script, state);
        // Set on this entry alone; it is what lets the block run again at every check, where the
        // start block and the events keep BattleEvent's own setting.
        repeated.persistent = true;
    }
}

int32_t Script::Battle::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play) {
        ScriptLog::line("Script : battle: no game is in progress");
        return kNextAndYield;
    }
    // A new fight would delete the one whose script runs this command.
    if (play->battle()) {
        ScriptLog::line("Script : battle: a battle is already in progress");
        return kNextAndYield;
    }
    ::Battle* battle = new ::Battle(play, isEmpty(mScene) ? nullptr : mScene.text(), mEvents, mSituation);
    // Music and escape permission are set before handOver, which starts the fight at once when
    // there is no field.
    battle->bgm.assign(mBgm);
    battle->escapeAllowed = mEscape;
    handOver(*play, battle);
    return kNextAndYield;
}

Script::CreateEnemy::CreateEnemy(const Nml::Element& element)
    : BattleCommand("createEnemy"), mEnemy(readEnemy(element, "name")), mRow(0), mColumn(0),
      mGrade(fraction(element, kEnemyTable.at("grade"))),
      mDestroyEffect(ScriptLoad::declaredInt(element, kEnemyTable.at("destroyEffect")))
{
    const Nml::Attribute* position = element.findAttribute("position");
    // Row and column are needed together. A position with a single value is reported like a
    // missing one, and the enemy keeps the cell (0, 0) set above.
    if (position && position->valueCount() >= 2) {
        mRow = ScriptLoad::declaredInt(element, kEnemyTable.at("position", 0));
        mColumn = ScriptLoad::declaredInt(element, kEnemyTable.at("position", 1));
    } else {
        ScriptLoad::report(element, "missing attribute", "position");
    }
    mNickName.assign(optionalText(element, "nickName", ""));
}

int32_t Script::CreateEnemy::execute(ScriptHost::PlayState& state)
{
    ::Battle* fight = battle(state);
    if (!fight || !mEnemy) {
        return kNext;
    }
    // Null when no unit was made, as in a full battle. The nick name and defeat style are not
    // arguments of createEnemy, so they are written into the new unit afterwards.
    if (Unit* unit = fight->createEnemy(*mEnemy, mRow, mColumn, mGrade)) {
        unit->nickName.assign(mNickName);
        unit->destroyEffect = mDestroyEffect;
    }
    return kNext;
}

Script::CreateRace::CreateRace(const Nml::Element& element)
    : BattleCommand("createRace"), mRace(nullptr), mRank(fraction(element, kRaceTable.at("rank"))),
      mChild(ScriptLoad::declaredSwitch(element, kRaceTable.at("child"))),
      mGrade(fraction(element, kRaceTable.at("grade"))),
      mDestroyEffect(ScriptLoad::declaredInt(element, kRaceTable.at("destroyEffect")))
{
    if (const char* name = ScriptLoad::requiredText(element, "name")) {
        // A missing name skips the lookup and leaves mRace null, just as an unknown race does;
        // execute then creates nothing.
        mRace = Database::instance()->races().find(name);
        if (!mRace) {
            ScriptLoad::report(element, "unknown race", name);
        }
    }
    mNickName.assign(optionalText(element, "nickName", ""));
}

int32_t Script::CreateRace::execute(ScriptHost::PlayState& state)
{
    ::Battle* fight = battle(state);
    if (!fight || !mRace) {
        return kNext;
    }
    // Only the leader comes back from createRace, so followers get neither the nick name nor the
    // defeat style from here.
    if (Unit* leader = fight->createRace(*mRace, mRank, mChild, mGrade)) {
        leader->nickName.assign(mNickName);
        leader->destroyEffect = mDestroyEffect;
    }
    return kNext;
}

// A result past -1 to 1 ends nothing, as the battle takes it; one that is
// missing is reported and breaks the fight off.
Script::Over::Over(const Nml::Element& element) : BattleCommand("over")
{
    // The returned text is dropped: the call is made for its report on a missing attribute.
    // declaredWithin then keeps -1, 0 or 1, while a 2 leaves mResult empty.
    ScriptLoad::requiredText(element, "result");
    mResult = ScriptLoad::declaredWithin(element, kOverTable.at("result"));
}

int32_t Script::Over::execute(ScriptHost::PlayState& state)
{
    ::Battle* fight = battle(state);
    // This asks whether the optional holds a value, not whether the value is non-zero, so a result
    // of 0 still reaches over and breaks the fight off.
    if (fight && mResult) {
        fight->over(*mResult);
    }
    return kNext;
}

Script::Metamorphose::Metamorphose(const Nml::Element& element)
    : BattleCommand("metamorphose"), mEnemy(readEnemy(element, "enemy")),
      mGrade(fraction(element, kMetamorphoseTable.at("grade")))
{
    readText(mName, element, "name");
}

int32_t Script::Metamorphose::execute(ScriptHost::PlayState& state)
{
    Unit* unit = namedUnit(state, mName);
    if (unit && mEnemy) {
        // The same Unit object is set up anew, so what points to it stays valid. A grade of 50
        // arrives here as 0.5 of the new type's hit points.
        unit->setUpAsEnemy(*mEnemy, mGrade);
    }
    return kNext;
}

Script::CareUnit::CareUnit(const Nml::Element& element) : BattleCommand("careUnit")
{
    readText(mName, element, "name");
}

int32_t Script::CareUnit::execute(ScriptHost::PlayState& state)
{
    if (Unit* unit = namedUnit(state, mName)) {
        unit->reset();
        // Has to follow reset, which leaves points above their limits for this call to bring down.
        unit->clampPoints();
    }
    return kNext;
}

Script::SetState::SetState(const Nml::Element& element)
    : BattleCommand("setState"), mState(nullptr), mLevel(0)
{
    // Without the attribute the level stays at the 0 set above. The table admits negative levels,
    // which take a state away.
    if (ScriptLoad::requiredText(element, "level")) {
        mLevel = ScriptLoad::declaredInt(element, kStateTable.at("level"));
    }
    if (const char* name = ScriptLoad::requiredText(element, "state")) {
        mState = Database::instance()->states().find(name);
    }
    readText(mName, element, "name");
}

int32_t Script::SetState::execute(ScriptHost::PlayState& state)
{
    Unit* unit = namedUnit(state, mName);
    if (unit && mState) {
        unit->applyEffect(*mState, mLevel);
    }
    return kNext;
}

int32_t Script::TurnEnd::execute(ScriptHost::PlayState& state)
{
    if (::Battle* fight = battle(state)) {
        // Only a request: the script itself goes on to its next command straight away.
        fight->requestTurnEnd();
    }
    return kNext;
}

int32_t Script::LastEscape::execute(ScriptHost::PlayState& state)
{
    ::Battle* fight = battle(state);
    if (!fight) {
        return kNext;
    }
    BattleCamera::setFovScale(1.0f);
    // The instances keep the animation after the container is gone.
    Picture::Container picture;
    picture.load(kPicturePath);
    const SharedPtr<Picture::Animation> escape = picture.animation(0);
    int32_t step = kFirstEscapeStep;
    for (List<Unit>::Iterator i(fight->units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        // Skipped before step is raised, so the player character leaves no gap in the row of
        // departures.
        if (unit->matchesName(kPlayerCharacter)) {
            continue;
        }
        if (unit->instance) {
            unit->instance->addAnimation(escape, kEscapeStep * static_cast<float>(step));
        }
        // Counts a unit without an instance too. With three units the waits are 48, 64 and 80, and
        // if the second has no instance the third still waits 80.
        step += 1;
    }
    return kNext;
}
