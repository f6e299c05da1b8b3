#include "script/ExpressionFunctions.h"

#include "script/ScriptHost.h"
#include "script/ScriptLog.h"

#include "database/Database.h"
#include "database/FunctionTable.h"
#include "database/Services.h"
#include "database/ToolTable.h"
#include "database/variables/VariableStore.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/ConstString.h"

#include <algorithm>
#include <vector>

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

// The numbers the functions take. One past its range is a fault of the
// data, and is still answered as the function answers it: a draw of no
// outcomes is 0, and a side or a cell that no unit or cell has counts
// nothing.
constexpr Nml::NumberDeclaration kRndCount = {"rnd", 0, 1, INT32_MAX, 1, "the count of a draw's outcomes"};
constexpr Nml::NumberDeclaration kPartySide = {"party", 0, 0, 1, 0, "a side of the fight: 0 the party, 1 the enemies"};
// -1 asks after the frames on which the symbol stands on no numbered cell.
constexpr Nml::NumberDeclaration kInvadeCell = {"invade", 1, -1, INT32_MAX, -1, "a cell's number, -1 for none"};
constexpr Nml::NumberDeclaration kStepCell = {"step", 1, -1, INT32_MAX, -1, "a cell's number, -1 for none"};

// The named functions being evaluated, outermost first.
thread_local std::vector<const Database::FunctionTable::Function*> gCallPath;
bool gDepthReported = false;

int32_t flag(bool on)
{
    return on ? 1 : 0;
}

// The named expressions of the variable declarations may call each other,
// but a call of one that is already being evaluated would never end: it
// reads 0, and the log says so once for the call.
int32_t evaluateFunction(const Expression::Call& call, const char* name)
{
    Database* database = Database::instance();
    const Database::FunctionTable::Function* function = database ? database->functions().find(name) : nullptr;
    // An unknown name was reported when its script loaded.
    if (!function) {
        return 0;
    }
    if (std::find(gCallPath.begin(), gCallPath.end(), function) != gCallPath.end()) {
        if (call.firstRefusal()) {
            ScriptLog::line("Expression : func(", name, ") is already being evaluated; read as 0");
        }
        return 0;
    }
    if (int32_t(gCallPath.size()) >= ExpressionFunctions::kMaxDepth) {
        if (!gDepthReported) {
            gDepthReported = true;
            ScriptLog::line("Expression : func(", name, ") nested deeper than 32 calls; read as 0");
        }
        return 0;
    }
    gCallPath.push_back(function);
    const int32_t value = function->expression.evaluate();
    gCallPath.pop_back();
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
    // An unknown name was reported when its script loaded.
    const int32_t index = database->tools().indexOf(name);
    if (index < 0) {
        return 0;
    }
    const Database::Tool& tool = *database->tools().at(index);
    return total ? state->totalToolCount(tool) : state->toolCount(tool);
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

int32_t ExpressionFunctions::count()
{
    return kFunctionCount;
}

const char* ExpressionFunctions::name(int32_t function)
{
    return function >= 0 && function < kFunctionCount ? kNames[function].text() : nullptr;
}

const Nml::NumberDeclaration* ExpressionFunctions::numberArgument(int32_t function)
{
    switch (function) {
    case kRnd:
        return &kRndCount;
    case kParty:
        return &kPartySide;
    case kInvade:
        return &kInvadeCell;
    case kStep:
        return &kStepCell;
    default:
        return nullptr;
    }
}

ExpressionFunctions::Argument ExpressionFunctions::firstArgument(int32_t function)
{
    switch (function) {
    case kInt:
        return Argument::kInteger;
    case kFlag:
        return Argument::kFlag;
    case kFunc:
        return Argument::kFunction;
    case kTool:
    case kTotalTool:
        return Argument::kTool;
    default:
        return Argument::kOther;
    }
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
        return evaluateFunction(call, first);
    }

    ScriptHost::PlayState* state = ScriptHost::playState();
    if (!state) {
        return 0;
    }
    switch (function) {
    case kInt: {
        // An undeclared name was reported when its script loaded.
        const int32_t* value = call.integer().find(state->variables());
        return value ? *value : 0;
    }
    case kFlag:
        return flag(call.flag().isOn(state->variables()));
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
            return battle->currentTurn();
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
