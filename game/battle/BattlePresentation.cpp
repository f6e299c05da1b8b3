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
    // A notice rests under those still shown, in the first free row from the
    // top: two at one spot would read as one text over another.
    SlidingNotice* notice = new SlidingNotice(text, side);
    const int32_t step = notice->window.totalHeight() + SlidingNotice::kRowGap;
    for (int32_t row = 0;; ++row) {
        const int32_t y = SlidingNotice::kRestY - row * step;
        bool taken = false;
        for (List<SlidingNotice>::Iterator i(notices); !i.atEnd(); i.next()) {
            taken = taken || i.current()->centre[1] == y;
        }
        if (!taken) {
            notice->centre[1] = y;
            break;
        }
    }
    notices.add(notice);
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
