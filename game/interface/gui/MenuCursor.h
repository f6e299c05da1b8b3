#pragma once

#include <cstdint>

// The pointer that slides to the row under a menu window's cursor: halfway
// to its target on every step, or straight there on its first move and on
// the first move after the window chose a row anew. Virtual-screen units.
class MenuCursor {
public:
    static constexpr int32_t kDepth = 510;

    MenuCursor();

    // On the first move the cursor lands on the target at once.
    void setTarget(int32_t x, int32_t y);
    void step();
    // Batch 0 of the system cursor pictures at the position.
    void draw() const;

    // The next move jumps instead of sliding.
    void setFirstMove() { mFirstMove = true; }

    int32_t x() const { return mX; }
    int32_t y() const { return mY; }

private:
    void jump();

    int32_t mX;
    int32_t mY;
    int32_t mDepth;
    int32_t mTargetX;
    int32_t mTargetY;
    bool mFirstMove;
};
