#pragma once

#include "foundation/containers/List.h"
#include "foundation/text/String.h"
#include "database/Database.h"
#include "database/OwnedExpression.h"

// The named expressions that the variable declarations' "func" lines add and
// the script function "func" evaluates.
class Database::FunctionTable {
public:
    struct Function {
        String name;
        OwnedExpression expression;
    };

    // A name that exists already keeps its first definition.
    void add(const char* name, const char* text);
    // Null when no function has the name.
    const Function* find(const char* name) const;
    // The name must be declared: an undeclared one stops the program.
    int32_t evaluate(const char* name) const;

    int32_t count() const { return mFunctions.count(); }

private:
    List<Function> mFunctions;
};
