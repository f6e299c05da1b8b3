#pragma once

#include "database/variables/VariableStore.h"
#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <utility>

// An integer formula of the data documents and scripts, compiled once from its
// text into terms and evaluated whenever its value is needed. Terms apply to
// an accumulator that starts at 0 strictly from left to right, without
// precedence: 1+2*3 is 9 and 1+(2*3) is 7. Evaluation reads the game in
// progress through the built-in functions (see ExpressionFunctions.h).
class Expression {
public:
    class Call;

    struct Term {
        Term() = default;
        Term(const Term&) = delete;
        Term& operator=(const Term&) = delete;
        Term(Term&& other) noexcept { *this = static_cast<Term&&>(other); }
        Term& operator=(Term&& other) noexcept;
        ~Term();

        // Reads one term from the text; returns the bytes consumed. A term
        // that finds nothing to read (the end of the text or a ')') is not
        // valid and consumes nothing past what it skipped.
        int32_t read(const char* text);
        // The call's result, the group's value or the number.
        int32_t evaluate() const;

        // One of + - * / % < > = ! & |.
        char operation = '+';
        Call* call = nullptr;
        Expression* group = nullptr;
        // The number written in the text; 0 for a call or a group.
        int32_t value = 0;
        bool valid = true;

    private:
        int32_t readCall(const char* text);
        int32_t readGroup(const char* text);
    };

    class Call {
    public:
        static constexpr int32_t kNameCapacity = 64;
        static constexpr int32_t kArgumentCapacity = 256;

        // Reads "name(arguments)" from the first letter of the name; returns
        // the bytes consumed, the closing ')' included. The end of the text
        // ends the name and the arguments wherever it stands.
        int32_t read(const char* text);

        const String& name() const { return mName; }
        int32_t argumentCount() const { return mArguments.count(); }
        // Null past the last argument.
        const char* argument(int32_t index) const;
        // The argument read as a number (0 past the last argument).
        int32_t number(int32_t index) const;
        // The index of the built-in function of the name, -1 when none.
        int32_t function() const { return mFunction; }
        // The first argument as the name of an integer or a flag, for "int"
        // and "flag": found in the variables once, not at every evaluation.
        const VariableStore::IntegerName& integer() const { return mInteger; }
        const VariableStore::FlagName& flag() const { return mFlag; }

        // True the first time only: a refused call (a named function that is
        // already being evaluated) is logged once, not at every evaluation.
        bool firstRefusal() const { return !std::exchange(mRefused, true); }

    private:
        String mName;
        Array2D<String> mArguments;
        // The arguments read as numbers, for the functions that take them.
        int32_t mNumbers[2] = {0, 0};
        int32_t mFunction = -1;
        VariableStore::IntegerName mInteger;
        VariableStore::FlagName mFlag;
        mutable bool mRefused = false;
    };

    // Parentheses nested deeper than this make the whole expression read 0:
    // no formula of the data comes near it, and each level costs stack.
    static constexpr int32_t kMaxNesting = 64;

    Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // Replaces the terms by those read from the text up to the terminator
    // (0 for a whole document text, ')' for a group); returns the bytes
    // consumed, the terminator included. Reading stops at the first place
    // where a term is expected and none stands; what was read stays. Names
    // that the calls read are checked when a script is loading
    // (ScriptLoad::useName).
    int32_t compile(const char* text, char terminator);
    // 0 for an empty expression. 32-bit arithmetic wraps; division and
    // remainder by 0, and of the smallest integer by -1, give 0.
    int32_t evaluate() const;

    int32_t termCount() const { return mTerms.count(); }
    const Term& term(int32_t index) const { return *mTerms.element(index); }

private:
    Array2D<Term> mTerms;
};
