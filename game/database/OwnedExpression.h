#pragma once

#include "database/Services.h"

#include <cstdint>

// A record's optional compiled expression, created only when its document
// has the expression attribute.
class OwnedExpression {
public:
    OwnedExpression() : mExpression(nullptr) {}
    OwnedExpression(const OwnedExpression&) = delete;
    OwnedExpression& operator=(const OwnedExpression&) = delete;
    ~OwnedExpression() { reset(); }

    // Replaces any earlier expression by one compiled from the text.
    void compile(const char* text);
    void reset();

    bool isSet() const { return mExpression != nullptr; }
    const DatabaseServices::ExpressionHandle* get() const { return mExpression; }
    // 0 when there is no expression.
    int32_t evaluate() const;

private:
    DatabaseServices::ExpressionHandle* mExpression;
};
