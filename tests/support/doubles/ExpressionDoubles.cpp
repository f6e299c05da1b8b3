/*
 * Turns an expression's text into a number held on the heap and gives that number back on
 * evaluation, while a shared counter follows the handles still alive.
 */
#include "SeamAnswers.h"
#include "SeamDoubles.h"

#include "foundation/text/Number.h"

namespace DatabaseServices {

ExpressionHandle* compileExpression(const char* text)
{
    ExpressionHandle* expression = new ExpressionHandle();
    // The doubles' expressions are plain numbers, which the tests write.
    readNumber(&expression->value, nullptr, text);
    // deleteExpression takes this back, so a handle that a caller forgets leaves the count above
    // zero.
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
