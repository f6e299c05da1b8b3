/*
 * Owns at most one compiled expression and deletes it on replacement, reset or destruction.
 */
#include "database/OwnedExpression.h"

#include "database/Services.h"

void OwnedExpression::compile(const char* text)
{
    DatabaseServices::ExpressionHandle* compiled = DatabaseServices::compileExpression(text ? text : "");
    // The old expression is deleted only after the new one has been compiled.
    reset();
    mExpression = compiled;
}

void OwnedExpression::reset()
{
    if (mExpression) {
        DatabaseServices::deleteExpression(mExpression);
        mExpression = nullptr;
    }
}

int32_t OwnedExpression::evaluate() const
{
    return mExpression ? DatabaseServices::evaluateExpression(*mExpression) : 0;
}
