#include "SeamAnswers.h"
#include "SeamDoubles.h"

#include "foundation/text/Number.h"

namespace DatabaseServices {

ExpressionHandle* compileExpression(const char* text)
{
    ExpressionHandle* expression = new ExpressionHandle();
    expression->value = parseInt(text);
    ++SeamAnswers::answers().liveExpressions;
    return expression;
}

int32_t evaluateExpression(const ExpressionHandle& expression)
{
    return expression.value;
}

void deleteExpression(ExpressionHandle* expression)
{
    --SeamAnswers::answers().liveExpressions;
    delete expression;
}

} // namespace DatabaseServices
