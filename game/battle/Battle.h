#pragma once

#include "battle/BattleEvent.h"
#include "battle/BattleMessage.h"
#include "battle/DefeatAnimations.h"
#include "member/Member.h"
#include "battle/Spoils.h"
#include "battle/SlidingNotice.h"
#include "battle/Unit.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"
#include "picture/color/Color.h"
#include "picture/instance/InstancePool.h"
#include "picture/motion/SmoothValue.h"
#include "picture/scene/SceneSet.h"
#include "flow/play/PlayModes.h"
#include "script/Script.h"

#include <vector>

#include <cstdint>

class BattleAction;
class PlayState;
namespace BattleEffects {
class Cast;
}

// One fight in progress and the play state's battle mode: its units on the
// two fields, the enemies' members, the instance pool of its models, the
// phases of its turns, its scripts and, once decided, its ending. Side 0 is
// the party, side 1 the enemies. The units are the party's first, in party
// slot order, then the enemies in creation order.
class Battle : public PlayModes::Battle {
public:
    static constexpr int32_t kPoolSize = 1024;
    static constexpr int32_t kMaxEnemies = 15;
    static constexpr const char* kEncounterScript = "src/data/encounter/script.txt";
    static constexpr const char* kSceneFolder = "src/picture/scene/";

    // The steps of a fight (the phase family) and its endings.
    class Phase;
    class Start;
    class Initialize;
    class Wait;
    class Command;
    class Cast;
    class TurnEnd;
    class Over;
    class Win;
    class Break;
    class Escape;
    class GameOver;

    // A fight of the play state's party (not owned) in the scene of that
    // name, or, with none, the scene of the field's encounter table; the
    // events (none when unset) are the battle command's, held until the
    // fight ends, and the situation says who strikes first. The opening and
    // the first scripts are queued, and "battleCount" counts the battle.
    Battle(PlayState* playState, const char* sceneName, const BattleEvents& events, int32_t situation);
    // The units and their rules alone: no scene, scripts, phases or count.
    // The play state, when there is one, gives the encounter level and shows
    // the message windows.
    explicit Battle(PlayState* playState);
    // The units first, so that they return their instances to the pool.
    ~Battle() override;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Whether the script document at the path holds an "over" command, in
    // one of its blocks or in a file one of its "run" commands names: the
    // encounter script ends every fight, and one without "over" could end
    // none. Which branch runs is the script's own affair.
    static bool canEndAFight(const char* path);
    // The same for a script document already read from the path: its root
    // element.
    static bool canEndAFight(const Nml::Element& root, const char* path);

    // One frame, drawn first; 1 once the fight is over.
    int32_t update() override;
    void draw();
    // Queues the event blocks whose conditions hold (one one-shot event per
    // check) and the encounter script, unless a script is still queued.
    void startEvents();
    // The camera turns to the unit of that name; nothing when none has it.
    void aimCameraAt(const char* name) override;

    // The ending of that result (1 win, 0 break, -1 game over) unless one is
    // set; "battleResult" tells the scripts.
    void over(int32_t result);
    // The party flees: the escape ending unless one is set.
    void escape();
    // The energy the party's losses cost: 2 x (hp / 5 + ep x 40).
    int32_t energyCost() const;

    // Pauses the battle for the frames (at least one) before anything else.
    void pushWait(int32_t frames);
    void pushTurnEnd();

    // The scripts' view of the fight.
    int32_t currentTurn() const override { return turn; }
    int32_t livingUnitCount(int32_t side) const override { return aliveCount(side); }
    int32_t unitHp(const Unit& unit) const override;
    float unitHpRatio(const Unit& unit) const override;

    // The first unit in list order whose member's short name or nick name is
    // the text; null when none.
    Unit* findUnit(const char* name) const override;
    // The first unit on the cell, alive or down; null when none.
    Unit* unitAt(int32_t side, int32_t x, int32_t y) const;
    // Units of the side with HP above 0.
    int32_t aliveCount(int32_t side) const;
    bool anyUnitWithState302() const;
    // The cast phase picks no further actor and the turn ends.
    void requestTurnEnd() { turnEndRequested = true; }
    // The lottery weight of a candidate target: 1 on the actor's own side,
    // else 16 / (L^2 + 16) with L the distance across the middle line.
    static float targetWeight(int32_t actorSide, int32_t actorX, int32_t actorY, int32_t side, int32_t x,
                              int32_t y);
    // A white flash of the screen at alpha 0.5 for 4 frames.
    void flashWhite();

    // The scene's light eases to x (0 dark, 1 lit) over 30 frames.
    void setBrightness(float x);
    void dimScene() { setBrightness(0.0f); }
    void lightScene() { setBrightness(1.0f); }
    // The screen covered by the colour, blended by its alpha, in the next
    // frames drawn; replaces a flash still running.
    void flash(uint32_t argb, int32_t frames);
    // One frame of the flash over everything drawn so far; nothing once its
    // frames are over.
    void drawFlash();
    // A notice sliding in, in the side's colours.
    void addNotice(const char* text, int32_t side);
    // Every notice shown slides out now (or once it has slid in).
    void sendNoticesOut();
    // Every notice one frame on, in order; the finished ones are deleted.
    void updateNotices();
    // The unit's announcement waits behind those already queued.
    void queueMessage(Unit& unit, const char* text);
    // One frame of the first message, deleted when done; false when none
    // waits, and the battle goes on.
    bool updateMessages();

    // An enemy of the type at the play state's encounter level, its HP
    // times the grade, on the cell or the nearest free one, playing its
    // appearance; null once the battle holds kMaxEnemies.
    Unit* createEnemy(const Database::Enemy& type, int32_t row, int32_t column, float grade);
    // A group drawn from the race: a leader as strong as the level ratio
    // plus the rank, and, when asked, followers from the race's ring while
    // the leader's surplus lasts; the first group of a fight is centred on
    // the field. Returns the leader, or null when no leader was made.
    Unit* createRace(const Database::Race& race, float rank, bool withFollowers, float grade);
    // Every enemy able to act with nothing reserved draws its abilities for
    // the turn from its behaviour tree and reserves each usable one at a
    // target of its lottery.
    void decideEnemies();

    // Every unit recomputed, then every unit clamped.
    void refreshUnits();
    // Every unit on its cell in its idle motion.
    void poseUnits();
    // The party's status blocks along the bottom of the screen, the raised unit's a little higher.
    void layOutStatusLines(const Unit* raised);
    // Fallen enemies that do not rise again leave for their defeat
    // animations; fallen party members stay, down.
    void removeFallen();
    // The ready unit with the highest turn-order value, drawn anew for each
    // (the earlier unit on a tie); null when none is ready or the turn is
    // to end.
    Unit* nextActor();
    // The unit's first reservation made into an action and taken from the
    // queue; null when aiming anew found nobody in reach (the action is
    // dropped).
    BattleAction* takeAction(Unit& actor);

    // The party's losses in the fight: HP taken and EP lost or spent.
    struct Cost {
        int32_t hp = 0;
        int32_t ep = 0;
    };

    PlayState* playState;
    SceneSet scene;
    // The first phase runs; the pre-phases run before anything else.
    List<Phase> phases;
    List<Phase> prePhases;
    AutoPtr<Over> ending;
    // The last batch of casts, kept until the next batch has finished.
    List<BattleEffects::Cast> finishedCasts;
    List<Unit> units;
    // One per enemy unit.
    List<Member> enemyMembers;
    Picture::InstancePool pool;
    Spoils spoils;
    DefeatAnimations defeats;
    List<SlidingNotice> notices;
    List<BattleMessage> messages;
    Color flashColor;
    int32_t flashFrames;
    int32_t frame;
    // The battle command's events, held so that they outlive the command.
    BattleEvents commandEvents;
    // One per command event, in order; a used one-shot event's slot is null.
    std::vector<BattleEvent*> events;
    // Every fight's own script: it decides when the fight ends.
    Script script;
    // The blocks waiting to run, the first running (not owned).
    std::vector<Script*> running;
    bool turnEndRequested;
    int32_t turn;
    // 0 none, 1 and 2 the battle-wide effects of the instant states 6 and 9;
    // none again at each turn end.
    int32_t fieldEffect;
    // 0 even, 1 the party struck first, 2 it was surprised, 3 attacked from
    // behind.
    int32_t situation;
    // The scene's light level, 0 .. 1.
    SmoothValue brightness;
    Cost cost;
    // The music the opening starts.
    String bgm;
    // The party may escape while this holds and "energy" is above 0.
    bool escapeAllowed;
};
