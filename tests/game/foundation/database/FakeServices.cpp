#include "FakeServices.h"

#include "foundation/text/Number.h"
#include "foundation/database/Services.h"

#include <map>
#include <memory>

namespace {

int32_t gRandom = 0;
int32_t gLiveExpressions = 0;
} // namespace

namespace DatabaseServices {

Expression* compileExpression(const char* text)
{
    Expression* expression = new Expression();
    expression->value = parseInt(text);
    ++gLiveExpressions;
    return expression;
}

int32_t evaluateExpression(const Expression& expression)
{
    return expression.value;
}

void deleteExpression(Expression* expression)
{
    --gLiveExpressions;
    delete expression;
}

int32_t randomInt(int32_t n)
{
    return n > 0 ? gRandom % n : 0;
}

const Picture::Model* findGuiIcon(const char* name)
{
    if (!name || !name[0]) {
        return nullptr;
    }
    // Kept to the very end: a model's destruction reports to the instance
    // pools' fake, whose own record may go first at exit.
    static auto* models = new std::map<std::string, std::unique_ptr<Picture::Model>>();
    std::unique_ptr<Picture::Model>& model = (*models)[name];
    if (!model) {
        // Every non-empty name has an icon model of that name.
        model = std::make_unique<Picture::Model>();
        model->name.assign(name);
    }
    return model.get();
}

float unitHpRatio(const Unit& unit)
{
    return unit.hpRatio;
}

bool unitIsActive(const Unit& unit)
{
    return unit.active;
}

int32_t unitMemberLevel(const Unit& unit)
{
    return unit.memberLevel;
}

} // namespace DatabaseServices

void FakeServices::setRandom(int32_t value)
{
    gRandom = value;
}

int32_t FakeServices::liveExpressions()
{
    return gLiveExpressions;
}
