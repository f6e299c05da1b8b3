#include "script/Expression.h"

#include "script/ExpressionFunctions.h"
#include "script/ScriptLoad.h"

#include "foundation/Nml/NumberTable.h"
#include "foundation/text/Number.h"
#include "foundation/text/TextTable.h"

#include "Tarvik/Base/ShiftJis.h"

#include <climits>
#include <string>
#include <vector>

namespace {

bool isOperator(char c)
{
    switch (c) {
    case '+': case '-': case '*': case '/': case '%': case '>': case '<': case '=': case '!': case '&': case '|':
        return true;
    default:
        return false;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// By code, so '[', '\', ']', '^', '_' and '`' start a name too.
bool startsName(char c)
{
    return c >= 'A' && c <= 'z';
}

// A number as the text writes it: digits, without a sign of their own.
constexpr Nml::NumberDeclaration kLiteral = {"", 0, 0, INT32_MAX, 0, "a number written in an expression"};

// How deep the group being compiled stands, and whether a group went past
// the limit (which then unwinds every level of the compile).
thread_local int32_t gNesting = 0;
thread_local bool gTooDeep = false;
// The first thing the text of the expression being compiled holds that the
// syntax has no place for; null while none. The rest of such a text would
// be read as nothing, without a word, so it is reported once compiled.
thread_local const char* gFault = nullptr;

void noteFault(const char* fault)
{
    if (!gFault) {
        gFault = fault;
    }
}

// Why a term found nothing to read: what it skipped and where it stopped.
void noteEmptyTerm(const char* skipped, int32_t length, char stop, char terminator)
{
    if (stop == ')' && terminator != ')') {
        noteFault("a ')' closes nothing");
        return;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (isOperator(skipped[i])) {
            noteFault("an operator has no operand");
            return;
        }
    }
    if (stop == '\0' && terminator == ')') {
        noteFault("a '(' is never closed");
    }
}

// The bytes up to the terminator outside parentheses, or up to the end of
// the text.
int32_t skipTo(const char* text, char terminator)
{
    int32_t nesting = 0;
    int32_t p = 0;
    while (text[p] != '\0' && !(nesting == 0 && text[p] == terminator)) {
        if (text[p] == '(') {
            ++nesting;
        } else if (text[p] == ')') {
            --nesting;
        }
        p += (Tarvik::isLeadByte(text[p]) && text[p + 1] != '\0') ? 2 : 1;
    }
    return p;
}

// The data's arithmetic is 32-bit two's complement: it wraps instead of
// overflowing.
int32_t wrap(uint32_t value)
{
    return static_cast<int32_t>(value);
}

int32_t apply(char operation, int32_t a, int32_t b)
{
    switch (operation) {
    case '+':
        return wrap(uint32_t(a) + uint32_t(b));
    case '-':
        return wrap(uint32_t(a) - uint32_t(b));
    case '*':
        return wrap(uint32_t(a) * uint32_t(b));
    case '/':
        return (b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a / b;
    case '%':
        return (b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a % b;
    case '<':
        return a < b ? 1 : 0;
    case '>':
        return a > b ? 1 : 0;
    case '=':
        return a == b ? 1 : 0;
    case '!':
        return a != b ? 1 : 0;
    case '&':
        return (a != 0 && b != 0) ? 1 : 0;
    case '|':
        return (a != 0 || b != 0) ? 1 : 0;
    default:
        return a;
    }
}

// Copies the bytes of a name or an argument text while scanning: a two-byte
// character is copied whole and its trail byte is never taken for a
// delimiter. Bytes past the capacity are scanned and dropped, never split.
class Collector {
public:
    Collector(char* buffer, int32_t capacity) : mBuffer(buffer), mCapacity(capacity) {}

    // Takes the character at the text and returns its length in bytes (a
    // lead byte at the end of the text stands alone).
    int32_t take(const char* text)
    {
        const int32_t length = (Tarvik::isLeadByte(text[0]) && text[1] != '\0') ? 2 : 1;
        if (mLength + length < mCapacity) {
            for (int32_t i = 0; i < length; ++i) {
                mBuffer[mLength++] = text[i];
            }
        } else {
            mCapacity = mLength + 1;
        }
        return length;
    }

    int32_t finish()
    {
        mBuffer[mLength] = '\0';
        return mLength;
    }

private:
    char* mBuffer;
    int32_t mCapacity;
    int32_t mLength = 0;
};

} // namespace

Expression::Term& Expression::Term::operator=(Term&& other) noexcept
{
    if (this != &other) {
        delete call;
        delete group;
        operation = other.operation;
        call = other.call;
        group = other.group;
        value = other.value;
        valid = other.valid;
        other.call = nullptr;
        other.group = nullptr;
    }
    return *this;
}

Expression::Term::~Term()
{
    delete call;
    delete group;
}

int32_t Expression::Term::read(const char* text)
{
    enum { kOperand, kAfterOperator, kNumber };
    int32_t state = kOperand;
    int32_t p = 0;
    for (;;) {
        const char c = text[p];
        if (state == kNumber) {
            if (!isDigit(c)) {
                return p;
            }
            // A literal is what it says or a fault: wrapped, "4294967296"
            // would read as 0 and turn a condition off without a word.
            // Past its range it is held at the range's end.
            const int64_t longer = int64_t(value) * 10 + (c - '0');
            if (!kLiteral.holds(longer)) {
                noteFault("a number past the int range");
            }
            value = kLiteral.clamped(longer);
            ++p;
            continue;
        }
        if (state == kOperand && isOperator(c)) {
            operation = c;
            state = kAfterOperator;
            ++p;
        } else if (isDigit(c)) {
            state = kNumber;
        } else if (startsName(c)) {
            return p + readCall(text + p);
        } else if (c == '(') {
            return p + readGroup(text + p);
        } else if (c == '\0' || c == ')') {
            // Nothing left to read, also right after an operator: that
            // operator's term is dropped with this one.
            valid = false;
            return p;
        } else {
            // Blanks, and after an operator any sign: 3*-2 is 6.
            ++p;
        }
    }
}

int32_t Expression::Term::readCall(const char* text)
{
    call = new Call();
    return call->read(text);
}

int32_t Expression::Term::readGroup(const char* text)
{
    if (gNesting > kMaxNesting) {
        gTooDeep = true;
        valid = false;
        return 0;
    }
    group = new Expression();
    const int32_t consumed = 1 + group->compile(text + 1, ')');
    // A group that the end of the text closed leaves that end to the
    // enclosing expression, so that nothing reads past it.
    return text[consumed - 1] == '\0' ? consumed - 1 : consumed;
}

int32_t Expression::Term::evaluate() const
{
    if (call) {
        return ExpressionFunctions::call(*call);
    }
    if (group) {
        return group->evaluate();
    }
    return value;
}

int32_t Expression::Call::read(const char* text)
{
    int32_t p = 0;
    char name[kNameCapacity];
    Collector nameCollector(name, kNameCapacity);
    while (text[p] != '\0' && text[p] != '(') {
        p += nameCollector.take(text + p);
    }
    nameCollector.finish();
    mName.assign(name);
    mFunction = ExpressionFunctions::find(name);
    if (mFunction >= 0) {
        ScriptLoad::noteFunction(name);
    }

    char arguments[kArgumentCapacity];
    Collector argumentCollector(arguments, kArgumentCapacity);
    if (text[p] == '(') {
        ++p;
        int32_t nesting = 1;
        while (text[p] != '\0') {
            if (text[p] == '(') {
                ++nesting;
            } else if (text[p] == ')' && --nesting == 0) {
                break;
            }
            p += argumentCollector.take(text + p);
        }
        if (text[p] == ')') {
            ++p;
        } else {
            noteFault("a '(' is never closed");
        }
    } else {
        noteFault("a name without '(' after it");
    }
    argumentCollector.finish();

    TextTable table;
    table.parse(arguments, ':');
    mArguments.setSize(table.cellTotal());
    int32_t index = 0;
    for (List<TextTable::Row>::Iterator row(table.rows()); !row.atEnd(); row.next()) {
        for (List<String>::Iterator cell(row.current()->cells()); !cell.atEnd(); cell.next()) {
            mArguments.element(index++)->assign(cell.current()->text() ? cell.current()->text() : "");
        }
    }
    // A count of outcomes, a side of the fight or a cell's number: a text
    // the number reader cannot hold as written reads 0 and is a fault; one
    // past what the number stands for is a fault too, and is answered as
    // the function answers it.
    const Nml::NumberDeclaration* number = ExpressionFunctions::numberArgument(mFunction);
    if (number && number->index < mArguments.count()) {
        int32_t value = 0;
        if (readNumber(&value, nullptr, argument(number->index)) != NumberProblem::None) {
            noteFault("an argument that is no number the reader holds");
            value = 0;
        } else if (!number->holds(value)) {
            noteFault("an argument outside what it stands for");
        }
        mNumbers[number->index] = value;
    }
    if (const char* first = argument(0)) {
        switch (ExpressionFunctions::firstArgument(mFunction)) {
        case ExpressionFunctions::Argument::kInteger:
            mInteger.assign(first);
            ScriptLoad::useName(ScriptLoad::Name::kInteger, first);
            break;
        case ExpressionFunctions::Argument::kFlag:
            mFlag.assign(first);
            break;
        case ExpressionFunctions::Argument::kFunction:
            ScriptLoad::useName(ScriptLoad::Name::kFunction, first);
            break;
        case ExpressionFunctions::Argument::kTool:
            ScriptLoad::useName(ScriptLoad::Name::kTool, first);
            break;
        case ExpressionFunctions::Argument::kOther:
            break;
        }
    }
    return p;
}

const char* Expression::Call::argument(int32_t index) const
{
    if (index < 0 || index >= mArguments.count()) {
        return nullptr;
    }
    const char* text = mArguments.element(index)->text();
    return text ? text : "";
}

int32_t Expression::Call::number(int32_t index) const
{
    return (index >= 0 && index < 2 && index < mArguments.count()) ? mNumbers[index] : 0;
}

int32_t Expression::compile(const char* text, char terminator)
{
    const bool outermost = gNesting == 0;
    if (outermost) {
        gFault = nullptr;
    }
    ++gNesting;
    std::vector<Term> terms;
    int32_t p = 0;
    while (text[p] != terminator) {
        Term term;
        const int32_t start = p;
        p += term.read(text + p);
        if (gTooDeep) {
            break;
        }
        if (!term.valid) {
            noteEmptyTerm(text + start, p - start, text[p], terminator);
            break;
        }
        if ((term.operation == '/' || term.operation == '%') && !term.call && !term.group && term.value == 0) {
            noteFault("a division by 0");
        }
        terms.push_back(static_cast<Term&&>(term));
    }
    --gNesting;
    if (outermost && gTooDeep) {
        gTooDeep = false;
        gFault = nullptr;
        terms.clear();
        p = skipTo(text, terminator);
        ScriptLoad::reportHere("expression nested deeper than 64 parentheses; it reads 0");
    }
    if (outermost && gFault) {
        const std::string problem = std::string("a malformed expression (") + gFault + ")";
        gFault = nullptr;
        ScriptLoad::reportExpression(problem.c_str(), text);
    }
    mTerms.setSize(static_cast<int32_t>(terms.size()));
    for (int32_t i = 0; i < mTerms.count(); ++i) {
        *mTerms.element(i) = static_cast<Term&&>(terms[size_t(i)]);
    }
    return p + 1;
}

int32_t Expression::evaluate() const
{
    int32_t a = 0;
    for (int32_t i = 0, n = mTerms.count(); i < n; ++i) {
        const Term& term = *mTerms.element(i);
        a = apply(term.operation, a, term.evaluate());
    }
    return a;
}
