#include "foundation/Nml/Reader.h"

#include "foundation/Nml/Element.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"

#include <cstdio>

namespace Nml {

const char* describe(Problem::Kind kind)
{
    switch (kind) {
    case Problem::Kind::None:
        return "no problem";
    case Problem::Kind::UnclosedElement:
        return "element is never closed";
    case Problem::Kind::StrayClose:
        return "'}' without an open element";
    case Problem::Kind::TooDeep:
        return "elements nested too deep";
    case Problem::Kind::TokenCut:
        return "token longer than 255 bytes is cut";
    case Problem::Kind::NameEndsWithSpace:
        return "element name ends with a space";
    }
    return "unknown problem";
}

Reader::Reader(bool strict, const char* sourceName)
    : mStrict(strict), mSourceName(sourceName), mText(nullptr), mTokenLength(0), mTokenCut(false)
{
    mToken[0] = '\0';
}

int32_t Reader::read(Element& element, const char* text)
{
    mText = text;
    mTokenLength = 0;
    mTokenCut = false;
    return readBody(element, text, 0);
}

void Reader::note(Problem::Kind kind, const char* at)
{
    if (mProblem.kind == Problem::Kind::None) {
        mProblem.kind = kind;
        mProblem.offset = static_cast<int32_t>(at - mText);
    }
}

void Reader::fail(const char* message) const
{
    static char text[1024];
    if (mSourceName) {
        std::snprintf(text, sizeof(text), "%s : %s", mSourceName, message);
    } else {
        std::snprintf(text, sizeof(text), "%s", message);
    }
    Tarvik::assertionFailed(__FILE__, __LINE__, text);
}

void Reader::appendToToken(const char* bytes, int32_t count, const char* at)
{
    if (mTokenCut) {
        return;
    }
    if (mTokenLength + count > kTokenCapacity - 1) {
        // Once cut, a token takes nothing more, so it never has a gap.
        mTokenCut = true;
        note(Problem::Kind::TokenCut, at);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        mToken[mTokenLength++] = bytes[i];
    }
}

int32_t Reader::readBody(Element& element, const char* body, int32_t depth)
{
    const bool hasParent = element.parent() != nullptr;
    bool comment = false;
    mTokenLength = 0;
    mTokenCut = false;
    const char* p = body;
    for (;;) {
        const char c = *p;
        if (Tarvik::isLeadByte(c)) {
            // A lead byte just before the end has no character to make; it is
            // dropped and the end is read as the end.
            if (p[1] == '\0') {
                ++p;
                continue;
            }
            if (!comment) {
                appendToToken(p, 2, p);
            }
            p += 2;
            continue;
        }
        switch (c) {
        case '\0':
            if (hasParent) {
                note(Problem::Kind::UnclosedElement, body - 1);
                if (mStrict) {
                    fail("must close tag");
                }
                return -1;
            }
            return static_cast<int32_t>(p - body);
        case '\t':
        case '\r':
            ++p;
            continue;
        case '\n':
            comment = false;
            ++p;
            continue;
        default:
            break;
        }
        if (mTokenLength == 0 && !mTokenCut) {
            if (c == '/' && p[1] == '/') {
                comment = true;
                p += 2;
                continue;
            }
            if (c == ' ') {
                ++p;
                continue;
            }
        }
        if (comment) {
            ++p;
            continue;
        }
        switch (c) {
        case ';':
            if (mTokenLength > 0) {
                mToken[mTokenLength] = '\0';
                Attribute* attribute = element.addAttribute(nullptr);
                attribute->parse(mToken);
            }
            mTokenLength = 0;
            mTokenCut = false;
            ++p;
            break;
        case '{': {
            if (depth + 1 > kMaxDepth) {
                note(Problem::Kind::TooDeep, p);
                if (mStrict) {
                    fail("elements nested too deep");
                }
                return -1;
            }
            if (mTokenLength > 0 && mToken[mTokenLength - 1] == ' ') {
                note(Problem::Kind::NameEndsWithSpace, p);
            }
            mToken[mTokenLength] = '\0';
            Element* child = element.addChild(mToken);
            const int32_t result = readBody(*child, p + 1, depth + 1);
            if (result < 0) {
                return -1;
            }
            p += 1 + result + 1;
            mTokenLength = 0;
            mTokenCut = false;
            comment = false;
            break;
        }
        case '}':
            mTokenLength = 0;
            mTokenCut = false;
            if (!hasParent) {
                // The rest of the text would be lost without a word: data
                // documents must not get that far.
                note(Problem::Kind::StrayClose, p);
                if (mStrict) {
                    fail("'}' closes no element");
                }
                return -1;
            }
            return static_cast<int32_t>(p - body);
        default:
            appendToToken(p, 1, p);
            ++p;
            break;
        }
    }
}

} // namespace Nml
