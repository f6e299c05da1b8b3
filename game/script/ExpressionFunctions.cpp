#include "script/ExpressionFunctions.h"

#include "script/ScriptHost.h"
#include "script/ScriptLog.h"

#include "foundation/database/Database.h"
#include "foundation/database/FunctionTable.h"
#include "foundation/database/Services.h"
#include "foundation/database/ToolTable.h"
#include "foundation/text/ConstString.h"
#include "foundation/variables/VariableStore.h"


namespace {

enum Function {
    kRnd,
    kInt,
    kFlag,
    kFunc,
    kTouch,
    kSymbol,
    kTurn,
    kParty,
    kInvade,
    kStep,
    kLive,
    kHp,
    kGhost,
    kTool,
    kTotalTool,
    kPartyNumber,
    kFunctionCount
};

const ConstString kNames[kFunctionCount] = {
    "rnd",   "int",  "flag", "func", "touch", "symbol", "turn",      "party",
    "invade", "step", "live", "HP",   "ghost", "tool",   "totalTool", "partyNumber",
};

int32_t gFuncDepth = 0;
bool gDepthReported = false;

int32_t flag(bool on)
{
    return on ? 1 : 0;
}

// The named expressions of the variable declarations may call each other;
// a cycle stops at the depth limit instead of exhausting the stack.
int32_t evaluateFunction(const char* name)
{
    Database* database = Database::instance();
    if (!database) {
        return 0;
    }
    if (gFuncDepth >= ExpressionFunctions::kMaxDepth) {
        // Once: a cycle is met again every time its expression is evaluated.
        if (!gDepthReported) {
            gDepthReported = true;
            ScriptLog::line("Expression : func(", name, ") nested deeper than 32 calls; read as 0");
        }
        return 0;
    }
    ++gFuncDepth;
    const int32_t value = database->functions().evaluate(name);
    --gFuncDepth;
    return value;
}

int32_t percentOf(float ratio)
{
    const float percent = ratio * 100.0f;
    // A unit without maximum HP gives no finite ratio.
    if (!(percent > -2147483520.0f && percent < 2147483520.0f)) {
        return 0;
    }
    return static_cast<int32_t>(percent);
}

int32_t toolCount(ScriptHost::PlayState* state, const char* name, bool total)
{
    Database* database = Database::instance();
    if (!state || !database) {
        return 0;
    }
    const Database::Tool* tool = database->tools().find(name);
    if (!tool) {
        return 0;
    }
    return total ? state->totalToolCount(*tool) : state->toolCount(*tool);
}

} // namespace

int32_t ExpressionFunctions::find(const char* name)
{
    for (int32_t i = 0; i < kFunctionCount; ++i) {
        if (kNames[i].equals(name)) {
            return i;
        }
    }
    return -1;
}

bool ExpressionFunctions::readsNumbers(int32_t function)
{
    return function == kRnd || function == kParty || function == kInvade || function == kStep;
}

int32_t ExpressionFunctions::call(const Expression::Call& call)
{
    const int32_t function = call.function();
    if (function < 0) {
        return 0;
    }
    // Functions of no argument but "turn" and "partyNumber" read nothing
    // without one.
    const char* first = call.argument(0);
    const bool needsOne = function != kTurn && function != kPartyNumber;
    const bool needsTwo = function == kTouch || function == kInvade || function == kStep;
    if ((needsOne && !first) || (needsTwo && call.argumentCount() < 2)) {
        return 0;
    }
    if (function == kRnd) {
        const int32_t n = call.number(0);
        return n > 0 ? DatabaseServices::randomInt(n) : 0;
    }
    if (function == kFunc) {
        return evaluateFunction(first);
    }

    ScriptHost::PlayState* state = ScriptHost::playState();
    if (!state) {
        return 0;
    }
    switch (function) {
    case kInt:
        return state->variables().integerValue(first);
    case kFlag:
        return flag(state->variables().flag(first));
    case kGhost:
        return flag(state->party().memberByName(first) != nullptr);
    case kTool:
        return toolCount(state, first, false);
    case kTotalTool:
        return toolCount(state, first, true);
    case kPartyNumber:
        return state->party().memberCount();
    default:
        break;
    }

    if (const ScriptHost::FieldSite* field = state->fieldSite()) {
        switch (function) {
        case kTouch:
            return flag(field->isTouching(first, call.argument(1)));
        case kSymbol:
            return flag(field->findSymbol(first) != nullptr);
        case kInvade:
            return flag(field->isStandingOn(first, call.number(1)));
        case kStep:
            return flag(field->isStepping(first, call.number(1)));
        default:
            break;
        }
    }

    if (const ScriptHost::Battle* battle = state->battle()) {
        switch (function) {
        case kTurn:
            return battle->turn();
        case kParty:
            return battle->livingUnitCount(call.number(0));
        case kLive:
            if (const Unit* unit = battle->findUnit(first)) {
                return battle->unitHp(*unit) > 0 ? 1 : -1;
            }
            return 0;
        case kHp:
            if (const Unit* unit = battle->findUnit(first)) {
                return percentOf(battle->unitHpRatio(*unit));
            }
            return 0;
        default:
            break;
        }
    }
    return 0;
}
