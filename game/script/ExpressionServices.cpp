// The database's compiled expressions are this layer's Expression. This
// source is its own library (game_script_services), linked by the game, so
// that tests of the database alone can link their stand-ins instead.

#include "script/Expression.h"

#include "foundation/database/Services.h"

Expression* DatabaseServices::compileExpression(const char* text)
{
    Expression* expression = new Expression();
    expression->compile(text ? text : "", '\0');
    return expression;
}

int32_t DatabaseServices::evaluateExpression(const Expression& expression)
{
    return expression.evaluate();
}

void DatabaseServices::deleteExpression(Expression* expression)
{
    delete expression;
}
