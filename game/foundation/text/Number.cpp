#include "foundation/text/Number.h"

#include "Tarvik/Base/ShiftJis.h"

namespace {

bool isOperator(char c)
{
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '>':
    case '<':
    case '=':
    case '!':
        return true;
    default:
        return false;
    }
}

// Integer steps wrap in 32 bits, as documents written for this reader expect,
// and a division or remainder by zero gives 0: a hand-edited "config.ini"
// must not bring the game down.
int32_t combine(char op, int32_t a, int32_t v)
{
    const uint32_t ua = static_cast<uint32_t>(a);
    const uint32_t uv = static_cast<uint32_t>(v);
    switch (op) {
    case '+':
        return static_cast<int32_t>(ua + uv);
    case '-':
        return static_cast<int32_t>(ua - uv);
    case '*':
        return static_cast<int32_t>(ua * uv);
    case '/':
        if (v == 0) {
            return 0;
        }
        if (v == -1) {
            return static_cast<int32_t>(0u - ua);
        }
        return a / v;
    case '%':
        if (v == 0 || v == -1) {
            return 0;
        }
        return a % v;
    case '>':
        return a > v ? 1 : 0;
    case '<':
        return a < v ? 1 : 0;
    case '=':
        return a == v ? 1 : 0;
    default: // '!'
        return a != v ? 1 : 0;
    }
}

float combine(char op, float f, float v)
{
    switch (op) {
    case '+':
        return f + v;
    case '-':
        return f - v;
    case '*':
        return f * v;
    case '/':
        return v == 0.0f ? 0.0f : f / v;
    case '%':
        return f;
    case '>':
        return f > v ? 1.0f : 0.0f;
    case '<':
        return f < v ? 1.0f : 0.0f;
    case '=':
        return f == v ? 1.0f : 0.0f;
    default: // '!'
        return f != v ? 1.0f : 0.0f;
    }
}

int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9') {
        const int d = c - '0';
        return d < base ? d : -1;
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return 10 + (c - 'a');
    }
    return -1;
}

constexpr int64_t kLargestTerm = int64_t(INT32_MAX) + 1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The exact value of one step, for telling whether the wrapped one is true.
int64_t combineExactly(char op, int64_t a, int64_t v)
{
    switch (op) {
    case '+':
        return a + v;
    case '-':
        return a - v;
    case '*':
        return a * v;
    case '/':
        return a / v;
    default: // '%'
        return a % v;
    }
}

bool isComparison(char op)
{
    return op == '>' || op == '<' || op == '=' || op == '!';
}

} // namespace

NumberProblem readNumber(int32_t* intOut, float* floatOut, const char* text)
{
    int32_t integer = 0;
    float real = 0.0f;
    char pending = '+';
    int base = 10;
    uint32_t term = 0;
    // The term without wrapping (held at one past the int range), and each
    // step taken again exactly, to tell whether the wrapped result is true.
    int64_t exact = 0;
    int64_t exactTerm = 0;
    NumberProblem problem = NumberProblem::None;
    const auto note = [&problem](NumberProblem found) {
        if (problem == NumberProblem::None) {
            problem = found;
        }
    };
    const char* p = text ? text : "";
    for (;;) {
        const char c = *p;
        if (c == '\0' || isOperator(c)) {
            const int32_t v = static_cast<int32_t>(term);
            if ((pending == '/' || pending == '%') && exactTerm == 0) {
                note(NumberProblem::NotANumber);
            } else if (problem == NumberProblem::None && !isComparison(pending)) {
                const int64_t step = combineExactly(pending, exact, exactTerm);
                if (step < INT32_MIN || step > INT32_MAX) {
                    note(NumberProblem::OutOfRange);
                }
            }
            integer = combine(pending, integer, v);
            // The float takes the term as written (held at one past the int
            // range), never its wrapped int: "3000000000" is no negative
            // number of frames.
            real = combine(pending, real, static_cast<float>(exactTerm));
            exact = integer;
            if (c == '\0') {
                break;
            }
            pending = c;
            base = 10;
            term = 0;
            exactTerm = 0;
            ++p;
            continue;
        }
        // A two-byte character is no digit, and its trail byte may look like
        // one ('a'..'f', 'b', 'x'): step over the pair whole.
        if (Tarvik::isLeadByte(c) && p[1] != '\0') {
            note(NumberProblem::NotANumber);
            p += 2;
            continue;
        }
        if (base == 10 && c == 'x') {
            base = 16;
        } else if (base == 10 && c == 'b') {
            base = 2;
        } else {
            const int d = digitValue(c, base);
            if (d >= 0) {
                term = term * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
                exactTerm = exactTerm * base + d;
                if (exactTerm > kLargestTerm) {
                    note(NumberProblem::OutOfRange);
                    exactTerm = kLargestTerm;
                }
            } else if (!isBlank(c)) {
                note(NumberProblem::NotANumber);
            }
        }
        ++p;
    }
    if (intOut) {
        *intOut = integer;
    }
    if (floatOut) {
        *floatOut = real;
    }
    return problem;
}

NumberProblem readNumberWithin(int32_t low, int32_t high, int32_t* intOut, float* floatOut, const char* text)
{
    int32_t integer = 0;
    float real = 0.0f;
    const NumberProblem problem = readNumber(&integer, &real, text);
    if (problem != NumberProblem::None) {
        return problem;
    }
    const bool inside = intOut || !floatOut ? integer >= low && integer <= high
                                             : real >= static_cast<float>(low) && real <= static_cast<float>(high);
    if (!inside) {
        return NumberProblem::OutsideRange;
    }
    if (intOut) {
        *intOut = integer;
    }
    if (floatOut) {
        *floatOut = real;
    }
    return NumberProblem::None;
}

NumberProblem readBits(uint32_t* out, const char* text)
{
    if (!text) {
        return NumberProblem::NotANumber;
    }
    // One term alone may use the 32nd bit; anything else is an int.
    const char* p = text;
    while (isBlank(*p)) {
        ++p;
    }
    int base = 10;
    uint64_t term = 0;
    bool digits = false;
    for (; *p && !isBlank(*p); ++p) {
        if (base == 10 && (*p == 'x' || *p == 'b')) {
            base = *p == 'x' ? 16 : 2;
            continue;
        }
        const int d = digitValue(*p, base);
        if (d < 0) {
            break;
        }
        digits = true;
        term = term * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (term > UINT32_MAX) {
            return NumberProblem::OutOfRange;
        }
    }
    while (isBlank(*p)) {
        ++p;
    }
    if (digits && *p == '\0') {
        *out = static_cast<uint32_t>(term);
        return NumberProblem::None;
    }
    int32_t value = 0;
    const NumberProblem problem = readNumber(&value, nullptr, text);
    if (problem == NumberProblem::None) {
        *out = static_cast<uint32_t>(value);
    }
    return problem;
}

std::string describeNumberProblem(NumberProblem problem, const char* attribute, int32_t low, int32_t high)
{
    const std::string name = attribute ? attribute : "";
    switch (problem) {
    case NumberProblem::OutOfRange:
        return "a number out of range in \"" + name + "\":";
    case NumberProblem::OutsideRange:
        return "\"" + name + "\" outside " + std::to_string(low) + " to " + std::to_string(high) + ":";
    default:
        return "not a number in \"" + name + "\":";
    }
}
