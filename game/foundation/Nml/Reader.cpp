#include "foundation/Nml/Reader.h"

#include "foundation/Nml/Element.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"

#include <cstdio>
#include <cstring>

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
    case Problem::Kind::BadTrailByte:
        return "a lead byte without its trail byte";
    case Problem::Kind::EarlyEnd:
        return "NUL byte ends the text early";
    case Problem::Kind::TokenCut:
        return "token longer than 255 bytes is cut";
    case Problem::Kind::NameEndsWithSpace:
        return "element name ends with a space";
    case Problem::Kind::ByteOrderMark:
        return "a UTF-8 byte-order mark heads the text, which is no CP932";
    }
    return "unknown problem";
}

Reader::Reader(bool strict, const char* sourceName)
    : mStrict(strict), mSourceName(sourceName), mText(nullptr), mLength(-1), mTokenLength(0), mTokenCut(false)
{
    mToken[0] = '\0';
}

int32_t Reader::read(Element& element, const char* text, int32_t length)
{
    mText = text;
    mLength = length;
    mTokenLength = 0;
    mTokenCut = false;
    if (!element.parent() && std::strncmp(text, kUtf8ByteOrderMark, 3) == 0) {
        // Its bytes would read as a character glued to the first name, and
        // the first record would go missing under a name nobody asks for.
        refuse(Problem::Kind::ByteOrderMark, text, describe(Problem::Kind::ByteOrderMark));
        return -1;
    }
    return readBody(element, text, 0);
}

void Reader::note(Problem::Kind kind, const char* at)
{
    if (mProblem.kind == Problem::Kind::None) {
        mProblem.kind = kind;
        mProblem.offset = static_cast<int32_t>(at - mText);
    }
}

int32_t Reader::lineOf(const char* at) const
{
    return lineAt(mText, static_cast<int32_t>(at - mText));
}

int32_t lineAt(const char* text, int32_t offset)
{
    int32_t line = 1;
    for (int32_t i = 0; i < offset; ++i) {
        // CR LF is one line end; CR and LF alone are one each.
        line += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    }
    return line;
}

void Reader::refuse(Problem::Kind kind, const char* at, const char* message)
{
    note(kind, at);
    if (!mStrict) {
        return;
    }
    static char text[1024];
    if (mSourceName) {
        std::snprintf(text, sizeof(text), "%s line %d: %s", mSourceName, lineOf(at), message);
    } else {
        std::snprintf(text, sizeof(text), "line %d: %s", lineOf(at), message);
    }
    Tarvik::dataRefused(__FILE__, __LINE__, text);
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

void Reader::appendRun(const char* run, int32_t count)
{
    if (mTokenCut) {
        return;
    }
    const int32_t room = kTokenCapacity - 1 - mTokenLength;
    if (count > room) {
        std::memcpy(mToken + mTokenLength, run, size_t(room));
        mTokenLength += room;
        mTokenCut = true;
        note(Problem::Kind::TokenCut, run + room);
        return;
    }
    std::memcpy(mToken + mTokenLength, run, size_t(count));
    mTokenLength += count;
}

namespace {

// What one byte is to the reader.
enum ByteKind : uint8_t {
    kText,      // part of a token
    kSpace,     // dropped before a token, text inside one
    kSlash,     // "//" before a token opens a comment; text inside one
    kLead,      // opens a two-byte character
    kEnd,       // NUL
    kSkipped,   // TAB, dropped everywhere
    kLineEnd,   // CR or LF: ends a comment, else dropped
    kStatement, // ';'
    kOpen,      // '{'
    kClose,     // '}'
};

struct ByteKinds {
    uint8_t kind[256];

    constexpr ByteKinds() : kind()
    {
        for (int c = 0; c < 256; ++c) {
            kind[c] = Tarvik::isLeadByte(static_cast<unsigned char>(c)) ? kLead : kText;
        }
        kind[uint8_t(' ')] = kSpace;
        kind[uint8_t('/')] = kSlash;
        kind[0] = kEnd;
        kind[uint8_t('\t')] = kSkipped;
        kind[uint8_t('\r')] = kLineEnd;
        kind[uint8_t('\n')] = kLineEnd;
        kind[uint8_t(';')] = kStatement;
        kind[uint8_t('{')] = kOpen;
        kind[uint8_t('}')] = kClose;
    }

    ByteKind of(const char* p) const { return ByteKind(kind[static_cast<unsigned char>(*p)]); }
};

constexpr ByteKinds kByteKinds;

// Inside a token, spaces and slashes are text like any other byte.
constexpr bool continuesToken(ByteKind kind)
{
    return kind <= kSlash;
}

} // namespace

int32_t Reader::readBody(Element& element, const char* body, int32_t depth)
{
    const bool hasParent = element.parent() != nullptr;
    bool comment = false;
    mTokenLength = 0;
    mTokenCut = false;
    const char* p = body;
    for (;;) {
        const ByteKind kind = kByteKinds.of(p);
        if (kind == kLead && !Tarvik::isTrailByte(p[1])) {
            // Also in a comment: taken as a pair, the lead byte would eat
            // the line feed and the next line with it.
            char message[96];
            std::snprintf(message, sizeof(message), "the lead byte 0x%02x is followed by 0x%02x, which is no trail byte",
                          static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
            refuse(Problem::Kind::BadTrailByte, p, message);
            return -1;
        }
        if (comment && kind != kLineEnd && kind != kEnd) {
            // The rest of the line, where only a two-byte character needs
            // care: its trail byte may equal a slash.
            p += kind == kLead ? 2 : 1;
            continue;
        }
        if (continuesToken(kind) && (mTokenLength > 0 || mTokenCut)) {
            // The bulk of a text: a run of plain bytes taken at once.
            const char* run = p;
            do {
                ++p;
            } while (continuesToken(kByteKinds.of(p)));
            appendRun(run, static_cast<int32_t>(p - run));
            continue;
        }
        switch (kind) {
        case kLead:
            appendToToken(p, 2, p);
            p += 2;
            continue;
        case kEnd:
            if (mLength >= 0 && p - mText < mLength) {
                refuse(Problem::Kind::EarlyEnd, p, describe(Problem::Kind::EarlyEnd));
                if (hasParent) {
                    return -1;
                }
                return static_cast<int32_t>(p - body);
            }
            if (hasParent) {
                refuse(Problem::Kind::UnclosedElement, body - 1, "must close tag");
                return -1;
            }
            return static_cast<int32_t>(p - body);
        case kSkipped:
            ++p;
            continue;
        case kLineEnd:
            comment = false;
            ++p;
            continue;
        default:
            break;
        }
        // A byte of text here starts a token: a started one took the run
        // above. The structure bytes may end a token.
        if (kind == kSlash && p[1] == '/') {
            comment = true;
            p += 2;
            continue;
        }
        if (kind == kSpace) {
            ++p;
            continue;
        }
        switch (kind) {
        case kStatement:
            if (mTokenLength > 0) {
                mToken[mTokenLength] = '\0';
                element.newAttribute()->readStatement(mToken, mTokenLength);
            }
            mTokenLength = 0;
            mTokenCut = false;
            ++p;
            break;
        case kOpen: {
            if (depth + 1 > kMaxDepth) {
                refuse(Problem::Kind::TooDeep, p, "elements nested too deep");
                return -1;
            }
            if (mTokenLength > 0 && mToken[mTokenLength - 1] == ' ') {
                note(Problem::Kind::NameEndsWithSpace, p);
            }
            mToken[mTokenLength] = '\0';
            Element* child = element.newChild(mToken, mTokenLength);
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
        case kClose:
            mTokenLength = 0;
            mTokenCut = false;
            if (!hasParent) {
                // The rest of the text would be lost without a word: data
                // documents must not get that far.
                refuse(Problem::Kind::StrayClose, p, "'}' closes no element");
                return -1;
            }
            return static_cast<int32_t>(p - body);
        default:
            // Text that starts a token (a slash not followed by another).
            appendToToken(p, 1, p);
            ++p;
            break;
        }
    }
}

} // namespace Nml
