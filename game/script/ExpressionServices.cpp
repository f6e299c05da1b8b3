// The database's compiled expressions are this layer's Expression. This
// source is its own library (game_script_services), linked by the game, so
// that tests of the database alone can link their stand-ins instead.

#include "script/Expression.h"

#include "database/Services.h"

// The handle is never defined: it is the expression itself, seen from below.
DatabaseServices::ExpressionHandle* DatabaseServices::compileExpression(const char* text)
{
    Expression* expression = new Expression();
    expression->compile(text ? text : "", '\0');
    return reinterpret_cast<ExpressionHandle*>(expression);
}

int32_t DatabaseServices::evaluateExpression(const ExpressionHandle& expression)
{
    return reinterpret_cast<const Expression&>(expression).evaluate();
}

void DatabaseServices::deleteExpression(ExpressionHandle* expression)
{
    delete reinterpret_cast<Expression*>(expression);
}
