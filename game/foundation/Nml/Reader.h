#pragma once

#include <cstdint>

namespace Nml {

class Element;

// What the reader found wrong with a text, and where (byte offset from the
// start of the text). The first problem met is kept.
struct Problem {
    enum class Kind : uint8_t {
        None,
        // Fatal: the parse fails.
        UnclosedElement, // offset: the element's '{'
        StrayClose,      // offset: the '}'
        TooDeep,         // offset: the '{' one level too deep
        BadTrailByte,    // offset: the lead byte that no trail byte follows
        // Fatal inside an element; at the top level noted in lenient mode.
        EarlyEnd, // offset: a NUL before the end of the text's bytes
        // Noted, reading goes on.
        TokenCut,          // offset: the first byte that did not fit
        NameEndsWithSpace, // offset: the element's '{'
        // Fatal: the parse fails before a byte is read.
        ByteOrderMark, // offset: 0
    };
    Kind kind = Kind::None;
    int32_t offset = -1;
};

const char* describe(Problem::Kind kind);

// The bytes an editor may put at the head of a UTF-8 text.
constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The line (from 1) of the byte at the offset: CR, LF and CR LF each end one,
// as the reader reads them.
int32_t lineAt(const char* text, int32_t offset);

// The nml text reader. Bytes are read one at a time: TAB vanishes
// everywhere, a line end (CR, LF or CR LF, whichever an editor wrote) ends a
// "//" comment and otherwise vanishes too, spaces before a token are dropped, ';'
// ends an attribute statement, '{' opens a child named by the token and '}'
// closes the element. A two-byte character is taken whole, so a trail byte
// that equals '{', '}' or ';' is text. There is no quoting and no escape. A
// lead byte followed by a byte that cannot be a trail byte (a line feed, a
// ';', the end of the text) is no character: the text is refused rather
// than the next byte swallowed.
//
// In strict mode (data documents) a fatal problem stops the program through
// the assertion handler, naming the document and the line; in lenient mode
// ("config.ini", saves) the parse only fails, keeping what was read before
// the problem.
class Reader {
public:
    // A token (element name, attribute statement) holds at most 255 bytes;
    // the rest of a longer one is dropped on a character boundary.
    static constexpr int32_t kTokenCapacity = 256;
    // Elements nest at most this deep; the reader recurses per element.
    static constexpr int32_t kMaxDepth = 256;

    explicit Reader(bool strict, const char* sourceName = nullptr);

    // Reads the body of the element from the text. For an element with a
    // parent the result is the offset of its closing '}', for one without
    // (a root) the offset of the text's NUL; -1 when the parse failed. A
    // length other than -1 is the bytes the text holds: a NUL before it would
    // drop the rest without a word, and is refused.
    int32_t read(Element& element, const char* text, int32_t length = -1);

    const Problem& problem() const { return mProblem; }

private:
    int32_t readBody(Element& element, const char* body, int32_t depth);
    void appendToToken(const char* bytes, int32_t count, const char* at);
    // count single bytes of text at once.
    void appendRun(const char* run, int32_t count);
    void note(Problem::Kind kind, const char* at);
    // Notes the problem; in strict mode stops the program naming the line.
    void refuse(Problem::Kind kind, const char* at, const char* message);
    // The line (from 1) of the byte.
    int32_t lineOf(const char* at) const;

    bool mStrict;
    const char* mSourceName;
    const char* mText;
    int32_t mLength;
    Problem mProblem;
    char mToken[kTokenCapacity];
    int32_t mTokenLength;
    bool mTokenCut;
};

} // namespace Nml
