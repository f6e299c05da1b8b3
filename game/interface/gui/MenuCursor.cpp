/*
 * Moves the menu pointer: setTarget gives the goal, step halves the way to it, and a pending first
 * move jumps there instead.
 */
#include "interface/gui/MenuCursor.h"

#include "interface/gui/SystemPictures.h"

#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"

MenuCursor::MenuCursor() : mX(0), mY(0), mDepth(kDepth), mTargetX(0), mTargetY(0), mFirstMove(true) {}

void MenuCursor::setTarget(int32_t x, int32_t y)
{
    mTargetX = x;
    mTargetY = y;
    if (mFirstMove) {
        jump();
    }
}

void MenuCursor::step()
{
    // A pending jump is spent on whatever target stands, so a new target must be set before this
    // step.
    if (mFirstMove) {
        jump();
        return;
    }
    // Integer halving drops the fraction towards zero: for a target of 10, from 20 it goes 15, 12,
    // 11, 10, but from 0 it goes 5, 7, 8, 9 and rests there, one unit short.
    mX = (mX + mTargetX) / 2;
    mY = (mY + mTargetY) / 2;
}

void MenuCursor::jump()
{
    mX = mTargetX;
    mY = mTargetY;
    mFirstMove = false;
}

void MenuCursor::draw() const
{
    SystemPictures* pictures = SystemPictures::instance();
    const Picture::Batch* cursor = pictures ? pictures->cursor().batch(0) : nullptr;
    if (!cursor) {
        return;
    }
    Picture::DrawState state;
    state.setPosition(static_cast<float>(mX), static_cast<float>(mY), static_cast<float>(mDepth));
    state.depthTest = false;
    state.depthWrite = false;
    // The cursor belongs to the 2-D screen whatever its document says.
    state.frontEnd = true;
    cursor->draw(state);
}
