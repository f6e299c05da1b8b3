#include "battle/Battle.h"
#include "battle/BattleMessage.h"
#include "battle/SlidingNotice.h"
#include "battle/Unit.h"
#include "picture/manager/DrawQueue.h"
#include "picture/manager/Manager.h"

// The battle's light, flash, notices and message queue.

BattleMessage::BattleMessage(Unit& speaker, const char* message) : unit(&speaker), count(0)
{
    text.assign(message);
}

int32_t BattleMessage::update()
{
    if (count == 0) {
        unit->battle->addNotice(text.text(), unit->side);
    }
    count += 1;
    unit->focusCamera();
    return count > kFrames ? 1 : 0;
}

void Battle::setBrightness(float x)
{
    brightness.setTarget(x);
}

void Battle::flash(uint32_t argb, int32_t frames)
{
    flashColor.setARGB(argb);
    flashFrames = frames;
}

void Battle::drawFlash()
{
    if (flashFrames > 0) {
        Picture::Manager& manager = *Picture::Manager::instance();
        manager.queues().flushAll();
        manager.drawColorOverlay(flashColor);
        flashFrames -= 1;
    }
}

void Battle::addNotice(const char* text, int32_t side)
{
    // One notice rests at the top at a time, that of the action now shown:
    // those still there slide out as it slides in, rather than rest on over
    // it or pile up under it.
    sendNoticesOut();
    notices.add(new SlidingNotice(text, side));
}

void Battle::sendNoticesOut()
{
    for (List<SlidingNotice>::Iterator i(notices); !i.atEnd(); i.next()) {
        i.current()->leave();
    }
}

void Battle::updateNotices()
{
    for (List<SlidingNotice>::Iterator i(notices); !i.atEnd();) {
        if (i.current()->update() != 0) {
            i.erase(notices);
        } else {
            i.next();
        }
    }
}

void Battle::queueMessage(Unit& unit, const char* text)
{
    messages.add(new BattleMessage(unit, text));
}

bool Battle::updateMessages()
{
    BattleMessage* message = messages.first();
    if (!message) {
        return false;
    }
    if (message->update() != 0) {
        messages.removeAt(0);
    }
    return true;
}
