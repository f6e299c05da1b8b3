#pragma once

#include "battle/Battle.h"
#include "foundation/containers/List.h"
#include "interface/menu/MenuWindow.h"
#include "picture/container/Container.h"

#include <cstdint>

// How a fight ends. The battle runs its ending once its messages and defeat
// animations are idle; an update returns non-zero once the battle may end.
class Battle::Over {
public:
    virtual ~Over() = default;
    virtual int32_t update() = 0;
};

// A victory: the growth and the spoils paid, one window per gain over the
// member who made it, the fanfare, then the fade.
class Battle::Win : public Battle::Over {
public:
    static constexpr const char* kMusic = "ファンファーレ";

    // A window over a party unit's head.
    class ResultWindow {
    public:
        explicit ResultWindow(Unit& owner);

        Unit* unit;
        MenuWindow window;
    };

    explicit Win(Battle& owner);
    int32_t update() override;

    Battle* battle;
    PlayState* playState;
    List<ResultWindow> windows;
    int32_t count;
    bool rewarded;

private:
    void payRewards();
    // A new window over the unit, last in the queue.
    MenuWindow& addWindow(Unit& unit);
};

class Battle::Break : public Battle::Over {
public:
    Break() : count(0) {}
    int32_t update() override;

    int32_t count;
};

// The party flees; the escape costs energy.
class Battle::Escape : public Battle::Over {
public:
    explicit Escape(Battle& owner);
    int32_t update() override;

    PlayState* playState;
    int32_t count;
};

// The party has fallen: the music stops, the picture fades, and the title
// replaces the game. It never reports done.
class Battle::GameOver : public Battle::Over {
public:
    static constexpr const char* kPicturePath = "src/picture/battle/gameover.txt";

    GameOver();
    int32_t update() override;

    Picture::Container picture;
    int32_t count;
};
