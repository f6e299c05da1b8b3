#pragma once

#include "GameDriver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The player of a whole-game run, read from a file of lines done in order.
// It presses logical buttons through the driver, one frame each, and waits,
// as a player does, for what the screen shows rather than for frame
// numbers, so a changed map or talk moves its presses along with it:
//
//   up right down left decide cancel [N]   N presses, two frames apart;
//   camp, title        the camp menu's button, the back-to-title button
//   previous, next     q and w: on the field the camera's turn, in a list
//                      a page
//   walk DIR [N]       N steps, each once the party stands free
//   roam DIR DIR       a step one way and one back until a fight begins
//   back               after a roam's fight, its step back if the fight
//                      came on the far cell, so the party stands where
//                      the roam began
//   read               x on every line and notice until nothing is left
//   fight              until the fight is over, x on every line, and for
//                      each member whose command menu is up, as the
//                      battle-sim tool does: while a member of the party
//                      is below half its HP, the first heal of its weapon
//                      lists that it can use, on the most hurt member;
//                      ＳＰ回復 while none is and it lacks the SP for a
//                      heal; else the first attack it can use, on the
//                      first enemy; else ＳＰ回復. It walks the menu as a
//                      player: left or right to the list, down to the
//                      command, x, down to the target, x
//   pass               x on everything until the fight is over: each
//                      member takes the command its menu opens on
//   explore MAP [LIMIT] until the party stands free on the map MAP (the
//                      file of a site, world/shrine), as a new player who
//                      knows the keys alone and not the way: x on every
//                      line and notice; on the field a step toward the
//                      nearest cell it has not stood on, by the cells it
//                      has, unless stepping into it from there was refused
//                      (a bump, which a talk or an opening may follow, is
//                      tried twice); on the world map the last place a line
//                      or notice named, else the one it left. 18000 frames
//                      (5 minutes) unless the line gives a limit
//   wait WHAT [LIMIT]  until: field (the party stands free), talk (a line
//                      is shown whole), battle (a member's command menu
//                      takes input), menu (a menu takes input two frames
//                      in a row: one shown anew waits a few), title
//                      or a condition the program set with until()
//   wait N             N frames
//   shot NAME          once the screen is steady (the fade done, the
//                      pictures loaded), the screenshot NAME.bmp of the
//                      next frame, and the hook of NAME in it
//   mark NAME          the hook of NAME
//   retry SLOT         from here on, a fight lost ends at the title, whose
//                      ロード brings back the save in SLOT (counted from 0,
//                      the one just made), and the run plays on from the
//                      line after this one, as a player tries again
//   retry off          from here on a lost fight is not tried again: the
//                      lines after it play on
//
// A random fight that breaks in on any other line than a roam (one the
// field's step roll begins, not a script) is fought as the fight line
// fights, and the line goes on where it was once the field is back; lost,
// it is tried again as above, and without a save to go back to it stops
// the run. At most kRetries fights are tried again in a run.
//
// "//" starts a comment. A wait that lasts longer than its limit (600
// frames unless the line gives one; 12000 for a fight) stops the run and
// names the line.
class StoryPlayer {
public:
    // The plain player loses 古き祠's lord about 11 times in 40: eleven
    // losses in a row, which would stop the run, come about once in 1.5
    // million runs.
    static constexpr int kRetries = 10;

    StoryPlayer(GameDriver& driver, const std::string& path);

    // Runs at the end of the frame that reaches a shot or mark of that name.
    void on(const std::string& name, std::function<void()> hook) { mHooks[name] = std::move(hook); }
    // What "wait NAME" waits for, beyond what the player itself can see:
    // checked at the end of each frame, true once reached.
    void until(const std::string& name, std::function<bool()> reached) { mConditions[name] = std::move(reached); }
    // Plays on the driver: from its next run on, every frame. The run ends
    // soon after the last line.
    void attach();

    // Empty while nothing went wrong; else the file, the line and why.
    const std::string& failure() const { return mFailure; }
    bool finished() const { return mLine >= mLines.size(); }
    // The shots the file names, in order.
    std::vector<std::string> shots() const;
    // Fights lost and tried again, and random fights fought on a line.
    int retries() const { return mRetries; }
    int brokenIn() const { return mBrokenIn; }

private:
    struct Line {
        int number = 0;
        std::string text;
        std::vector<std::string> words;
    };

    void frame(int frame);
    // True once a fight begun by the field's step roll has broken in on
    // the line.
    bool randomFightBroke(const Line& line, int frame);
    // One frame of a fight as the fight line fights it (pass: x on
    // everything); true once it is over. Sets mLost when it was lost.
    bool fightOn(const Line& line, int frame, bool plain, int limit);
    // After a lost fight: back to the save of the last retry line, or the
    // run stops.
    void tryAgain(const Line& line);
    // One step of the current line at the end of the frame; true when the
    // line is done and the next one may start in the same frame.
    bool step(const Line& line, int frame);
    // One frame of an explore line; true once the party stands on its map.
    bool explore(const Line& line, int frame);
    // The button the explorer presses on the field, or -1 when it has
    // nowhere left to try.
    int32_t exploringStep();
    void press(int32_t button, int frame);
    void fail(const Line& line, const std::string& why);
    int limitOf(const Line& line, std::size_t word, int otherwise) const;

    GameDriver& mDriver;
    std::string mPath;
    std::vector<Line> mLines;
    std::size_t mLine = 0;
    // The lines that load a save from the title after a lost fight, played
    // before mLines goes on.
    std::vector<Line> mDetour;
    std::size_t mDetourLine = 0;
    // The last retry line's slot (-1: none) and the line after it.
    int mRetrySlot = -1;
    std::size_t mRetryLine = 0;
    int mRetries = 0;
    int mBrokenIn = 0;
    // A random fight is being fought on the current line.
    bool mInterlude = false;
    int mFightBegan = 0;
    // The fight's last battleResult while it ran (1 won, 0 fled, -1 lost).
    int32_t mFightResult = 0;
    // What the previous frame saw: a fight coming, and the step counter
    // of the encounter roll, which the roll empties when it starts one.
    bool mFightWasComing = false;
    int32_t mEncounterSteps = 0;
    // What the explorer knows of each map it walked: the cells it stood on
    // and, for a cell and a direction (cell x 4 + direction), how often a
    // step that way was refused (two a plain refusal, one a bump).
    struct Explored {
        std::set<int32_t> stood;
        std::map<int32_t, int> refused;
        // The cells that took the party elsewhere, and how often.
        std::map<int32_t, int> exits;
    };
    std::map<std::string, Explored> mExplored;
    // Its step under way: the map, the cell, the direction and whether a
    // symbol stood in the way; whether a line or notice came since.
    std::string mStepMap;
    int32_t mStepWidth = 0;
    int32_t mStepFrom = -1;
    int32_t mStepWay = 0;
    bool mStepBumps = false;
    bool mStepAnswered = false;
    // The field was left or changed its map since the step.
    bool mStepLeft = false;
    // The lines and notices it read, and the site it stood on last.
    std::vector<std::string> mRead;
    std::string mLeftSite;
    int mExploreBegan = 0;
    std::map<std::string, std::function<void()>> mHooks;
    std::map<std::string, std::function<bool()>> mConditions;
    std::string mFailure;
    // The frame the current line began, and how often it has pressed.
    int mBegan = 0;
    int mDone = 0;
    // The cell a roam goes to and fro from, and its way back.
    int mRoamFrom = 0;
    int32_t mRoamBack = 0;
    // The next frame a press may go to: a button is let go for a frame
    // between two presses.
    int mNextPress = 2;
    // Frames in a row the party stood free, and the menus' input count at
    // the end of the previous frame.
    int mFreeFrames = 0;
    uint32_t mMenuInputs = 0;
    bool mMenuTookInput = false;
    int mMenuFrames = 0;
};
