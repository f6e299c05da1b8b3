/*
 * Keeps expressions that are compiled once, when they are added, and evaluates them later by name,
 * searching the list from its start each time.
 */
#include "database/FunctionTable.h"

#include "database/values/DataContext.h"

void Database::FunctionTable::add(const char* name, const char* text)
{
    // Tested before addNew, so a repeated name adds no entry and its text is not compiled.
    if (find(name)) {
        return;
    }
    Function* function = mFunctions.addNew();
    function->name.assign(name);
    function->expression.compile(text);
}

const Database::FunctionTable::Function* Database::FunctionTable::find(const char* name) const
{
    for (List<Function>::Iterator it(mFunctions); !it.atEnd(); it.next()) {
        if (it.current()->name.equals(name)) {
            return it.current();
        }
    }
    return nullptr;
}

int32_t Database::FunctionTable::evaluate(const char* name) const
{
    const Function* function = find(name);
    if (!function) {
        DataContext::fail("no function is declared with the name", name);
    }
    return function->expression.evaluate();
}
