/*
 * Runs one map symbol frame by frame. Commands are read only while no motion is under way; a step
 * command becomes a target cell, and the site is asked whether it can be entered and who is there.
 * A granted step changes the logical cell at once, while the motion carries the picture instance
 * across over the following frames. Bumps are noted on the site, which later has the touched chest
 * or door opened. A symbol never removes itself: it sets a vanish mark, the site collects it, and
 * the destructor makes the site drop its pointers.
 */
#include "field/site/FieldSymbol.h"

#include "database/Symbol.h"
#include "database/SymbolTable.h"
#include "database/Tool.h"
#include "field/site/FieldSite.h"
#include "flow/play/PlayState.h"
#include "picture/color/Color.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using Tarvik::Math::Vector3;

namespace {

// Without a generator the answer is 0, so each "random" step then goes by the first offset, (1,
// 0).
int32_t randomBelow(int32_t n)
{
    GameRandom* random = GameRandom::instance();
    return random ? random->getInt(n) : 0;
}

// Each name here needs its branch in readCommands(): the last one there takes whatever is left
// over as a chase.
bool isStep(const String& name)
{
    static const char* const kSteps[] = {"random", "move", "go", "hop", "jump", "advance", "chase"};
    for (const char* step : kSteps) {
        if (name.equals(step)) {
            return true;
        }
    }
    return false;
}

} // namespace

FieldSymbol::FieldSymbol(FieldSite* site) : mMotion(this), mSite(site)
{
}

FieldSymbol::~FieldSymbol()
{
    if (mInstance) {
        // The pool lets the instance go once "destroy" has played.
        mInstance->setHeld(false);
        if (!mInstance->play(kDestroyModel, false)) {
            mInstance->release();
        }
        mInstance = nullptr;
    }
    // Needed with or without an instance; the site must outlive its symbols.
    mSite->forgetSymbol(this);
}

void FieldSymbol::addCommand(const char* name, int32_t time, int32_t p0, int32_t p1, int32_t p2, int32_t p3)
{
    mCommands.add(new MotionCommand(name, time, p0, p1, p2, p3));
}

void FieldSymbol::addMove(int32_t time, int32_t dx, int32_t dy)
{
    addCommand("move", time, dx, dy, 0, 0);
}

void FieldSymbol::addDelete()
{
    addCommand("delete", 0, 0, 0, 0, 0);
}

void FieldSymbol::setModel(const char* typeName, const char* modelName)
{
    // A changed look keeps where the symbol stands and faces.
    Vector3 position(0.0f, 0.0f, 0.0f);
    Vector3 rotation(0.0f, 0.0f, 0.0f);
    const bool placed = mInstance != nullptr;
    // The placement is copied out first, because releaseInstance() clears the pointer it is read
    // from.
    if (placed) {
        mInstance->position.value(position);
        mInstance->rotation.value(rotation);
    }
    releaseInstance();
    mType = Database::instance()->symbols().find(typeName);
    // Remembered so that update() can go back to this look after "walk" has played.
    mModel.assign(modelName);
    mInstance = mSite->pool().create(mType->model(modelName), 0);
    mInstance->setHeld(true);
    if (placed) {
        mInstance->position.setValue(position);
        mInstance->rotation.setValue(rotation);
        mInstance->updateWorld();
    }
}

void FieldSymbol::turnToward(const FieldSymbol& other)
{
    if (mInstance && other.mInstance) {
        Vector3 target;
        other.mInstance->position.value(target);
        mInstance->turnToward(target);
    }
}

int32_t FieldSymbol::cellNumber() const
{
    // The logical cell is already the goal while a step is under way, so the number is withheld
    // until the motion has ended.
    if (mMotion.isMoving()) {
        return -1;
    }
    const MapCell* cell = mSite->terrain().cell(mX, mY);
    return cell ? cell->number : -1;
}

int32_t FieldSymbol::arrivedCellNumber() const
{
    return mMotion.arrivedNow() ? cellNumber() : -1;
}

int32_t FieldSymbol::facingQuarters() const
{
    // A yaw of 30 becomes 75 and stays in the first quarter; 60 becomes 105 and falls in the
    // second. A symbol without an instance counts as yaw 0.
    return GameMath::quadrant(GameMath::withinTurn(mInstance ? mInstance->rotation.z.value() : 0.0f) + 45.0f);
}

// A symbol without a type is not solid, so canEnter() lets it pass.
bool FieldSymbol::isSolid() const
{
    return mType && mType->reaction;
}

void FieldSymbol::open()
{
    PlayState& play = mSite->playState();
    if (mTool || mMoney != 0) {
        String text(512);
        if (mTool) {
            text.append("これは……　");
            text.append(mTool->name.text() ? mTool->name.text() : "");
            text.append("ね！\n");
        }
        // A reference, since the sum is written back through it below; the remarks compare with
        // the score before the payout.
        int32_t& score = play.variables().integer("score");
        if (mMoney != 0) {
            const int32_t s = score;
            // With a score of 1000, 99 gets the first remark, 100 to 499 the second, and 500 or
            // more the third.
            if (mMoney < s / 10) {
                text.append("たったの");
                text.appendInt(mMoney);
                text.append("円か");
            } else if (mMoney < s / 2) {
                text.appendInt(mMoney);
                text.append("円ね");
            } else {
                text.appendInt(mMoney);
                text.append("円もある！");
            }
        }
        // A chest whose tool the bag has no room for stays closed with all it
        // holds, its money too, so that it can be opened once there is room.
        const bool fits = !mTool || play.bag().hasRoomFor(mTool);
        if (!fits) {
            // The tool's line already ends in a line break; the money's remark does not.
            text.append(mMoney != 0 ? "\n" : "");
            text.append(kNoRoomText);
        }
        play.talkWindow().sayNotice(0, kOpenerName, text.text());
        if (fits) {
            play.bag().add(mTool);
            // A chest of a damaged or odd document must not wrap the score.
            const int64_t sum = int64_t(score) + mMoney;
            // A score of 2147483000 and 1000 more would pass the int range, and stays at
            // 2147483647.
            score = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
            String flag(int32_t(std::strlen(FieldSite::kContainerFlagPrefix)) + mSite->mapFile().length() +
                        mName.length() + 2);
            flag.append(FieldSite::kContainerFlagPrefix);
            flag.append(mSite->mapFile().text() ? mSite->mapFile().text() : "");
            flag.append('_');
            flag.append(mName.text() ? mName.text() : "");
            // The flag makes addContainer() leave this chest out from now on; its name has to be
            // built as it is there.
            play.variables().flagOn(flag.text());
            mVanish = true;
        }
    }
    if (mKey) {
        // The system key opens without being owned. Any other key is only counted, so it stays
        // with the player.
        if (mKey->name.equals(kSystemKey) || play.toolCount(mKey) >= 1) {
            mVanish = true;
        } else {
            play.talkWindow().sayNotice(0, "", kClosedText);
        }
    }
}

void FieldSymbol::update()
{
    if (!mMotion.isMoving()) {
        readCommands();
    }
    if (mInstance) {
        if (mMotion.isMoving()) {
            mInstance->position.setValue(mMotion.position());
            mInstance->play(kWalkModel, true);
        } else {
            mInstance->play(mModel.text() ? mModel.text() : "", true);
            placeInstance();
        }
        // Comes after both branches, as each of them writes the height of the cell or of the
        // motion.
        if (mType && mType->floats) {
            mInstance->position.z.setValue(0.0f);
        }
    }
    // Advancing after the placement means a frame shows the motion as it stood before this
    // advance; the light below is taken at that shown position.
    mMotion.advance();
    if (mInstance) {
        Vector3 position;
        mInstance->position.value(position);
        Color light;
        mSite->terrain().lightAt(position, light);
        mInstance->color.setValue(light.rgb());
    }
}

// The loop goes on after a command has been carried out, so that a "delete" right behind it takes
// effect in the same frame. It ends at the next other command, or once the queue is empty.
void FieldSymbol::readCommands()
{
    bool carriedOut = false;
    for (;;) {
        if (mCursor >= mCommands.count()) {
            mCursor = 0;
            if (mCommands.count() == 0) {
                return;
            }
        }
        const MotionCommand& command = *mCommands.get(mCursor);
        if (command.name.equals("delete")) {
            // What was carried out before it goes, and the delete with it.
            for (int32_t i = 0; i <= mCursor; ++i) {
                // With A, B, delete, C and the cursor at 2, three removals leave C at the front.
                // The command reference is dead after this, so the loop fetches anew.
                mCommands.removeAt(0);
            }
            mCursor = 0;
            continue;
        }
        if (carriedOut) {
            return;
        }
        // Moved on before the command runs: a blocked step is not tried again until the queue
        // comes round.
        ++mCursor;
        carriedOut = true;

        const int32_t* p = command.parameters;
        if (command.name.equals("wait")) {
            mMotion.addWait(command.time);
        } else if (command.name.equals("vanish")) {
            mVanish = true;
        } else if (isStep(command.name)) {
            int32_t targetX = mX;
            int32_t targetY = mY;
            bool jumping = false;
            bool found = true;
            if (command.name.equals("random")) {
                static const int32_t kOffsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                const int32_t* offset = kOffsets[randomBelow(4)];
                targetX += offset[0];
                targetY += offset[1];
            } else if (command.name.equals("move") || command.name.equals("hop")) {
                // In 64 bits: a target past the int range is no cell.
                const int64_t x = int64_t(targetX) + p[0];
                const int64_t y = int64_t(targetY) + p[1];
                // Out of range, the target stays as it was and the step is dropped, though the
                // command is used up.
                found = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
                targetX = static_cast<int32_t>(found ? x : targetX);
                targetY = static_cast<int32_t>(found ? y : targetY);
                jumping = command.name.equals("hop");
            } else if (command.name.equals("go") || command.name.equals("jump")) {
                // The cell may lie at any distance: it is reached in a single motion, and no cell
                // on the way is tested.
                const MapCell* cell = mSite->numberedCell(p[0]);
                found = cell != nullptr;
                if (cell) {
                    targetX = cell->x;
                    targetY = cell->y;
                }
                jumping = command.name.equals("jump");
            } else {
                int32_t dx = 0;
                int32_t dy = 0;
                if (command.name.equals("advance")) {
                    // One cell ahead is (1, 0) turned by the facing.
                    GameMath::rotateQuarterTurns(dx, dy, 1, 0, facingQuarters());
                } else if (mSite->player()) {
                    chaseStep(dx, dy);
                } else {
                    // Nothing to chase while there is no player.
                    found = false;
                }
                targetX += dx;
                targetY += dy;
            }
            if (found) {
                stepTo(command, targetX, targetY, jumping);
            }
        }
        // Any other name only uses up its frame.
    }
}

void FieldSymbol::stepTo(const MotionCommand& command, int32_t targetX, int32_t targetY, bool jumping)
{
    MapTerrain& terrain = mSite->terrain();
    const MapCell* target = terrain.cell(targetX, targetY);
    // Turning comes before the entry test, so a blocked symbol still faces where it wanted to go.
    if (target && mInstance) {
        mInstance->turnToward(target->centre());
    }
    if (!mSite->canEnter(*this, targetX, targetY, jumping)) {
        return;
    }
    FieldSymbol* other = mSite->symbolAt(targetX, targetY);
    // A footprint of several cells can cover the target itself, which is no bump. The bump is
    // noted for each mover, but only a solid one is stopped by it.
    if (other && other != this) {
        mSite->addCollision(mName.text(), other->mName.text());
        if (isSolid()) {
            return;
        }
    }
    // The motion needs the old cell as its start, so mX and mY are changed only after this.
    mMotion.start(command.time, mX, mY, targetX, targetY, jumping);
    if (mInstance) {
        float speed = 0.5f;
        if (!jumping) {
            const MapCell* from = terrain.cell(mX, mY);
            const Vector3 a = from ? from->centre() : Vector3(0.0f, 0.0f, 0.0f);
            const Vector3 b = target ? target->centre() : a;
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float dz = b.z - a.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The walk animation keeps pace with the ground covered: a distance of 40 in a time of
            // 10 gives 1, and in a time of 20 gives 0.5.
            speed = distance / 40.0f * 10.0f / static_cast<float>(mMotion.time);
        }
        mInstance->setSpeed(speed);
    }
    // The cell is claimed at the start of the step, so symbols moving later in this frame already
    // bump into it here.
    mX = targetX;
    mY = targetY;
}

void FieldSymbol::chaseStep(int32_t& dx, int32_t& dy) const
{
    const FieldSymbol& player = *mSite->player();
    const int32_t ex = mX - player.mX;
    const int32_t ey = mY - player.mY;
    // With the symbol at 4 and the player at 7, ex is -3 and the step is 1. The step for a
    // difference of 0 is discarded by the ex and ey tests below.
    const int32_t stepX = ex < 0 ? 1 : -1;
    const int32_t stepY = ey < 0 ? 1 : -1;
    const bool alongX = ex != 0 && mSite->canEnter(*this, mX + stepX, mY, false);
    const bool alongY = ey != 0 && mSite->canEnter(*this, mX, mY + stepY, false);
    bool takeX = alongX;
    if (alongX && alongY) {
        takeX = GameRandom::instance() ? GameRandom::instance()->getBool() : true;
    }
    if (takeX) {
        dx = stepX;
        dy = 0;
    } else if (alongY) {
        dx = 0;
        dy = stepY;
    } else {
        // Reached when both ways are barred or the symbol shares the player's cell. The random
        // side may be barred too; stepTo() tests it again.
        GameMath::rotateQuarterTurns(dx, dy, 1, 0, randomBelow(4));
    }
}

// The caller must have checked mInstance. Outside the map the instance keeps its last position.
void FieldSymbol::placeInstance()
{
    const MapCell* cell = mSite->terrain().cell(mX, mY);
    if (cell) {
        mInstance->position.setValue(cell->centre());
    }
}

// Lets the instance go at once, without the "destroy" animation the destructor tries first.
void FieldSymbol::releaseInstance()
{
    if (mInstance) {
        mInstance->release();
        mInstance = nullptr;
    }
}
