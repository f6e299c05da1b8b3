#include "ExpressionFuzzTarget.h"

#include "script/Expression.h"

#include <cstdio>
#include <cstring>
#include <string>

bool expressionFuzzOneInput(const uint8_t* data, size_t size)
{
    // Documents hand the compiler NUL-terminated text; the text ends at the
    // first NUL of the input.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t length = static_cast<int32_t>(std::strlen(text.c_str()));
    for (const char terminator : {'\0', ')'}) {
        Expression expression;
        const int32_t consumed = expression.compile(text.c_str(), terminator);
        if (consumed < 1 || consumed > length + 1) {
            std::fprintf(stderr, "compile with terminator %d consumed %d of %d bytes\n", terminator, consumed,
                         length + 1);
            return false;
        }
        expression.evaluate();
    }
    return true;
}
