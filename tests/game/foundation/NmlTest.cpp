/*
 * Checks the Nml text format from reading through editing to writing, along with TextTable and the
 * declared number tables. Most reader tests parse a short text and compare dumpTree's one-line
 * picture of the result, in which an element shows its attributes as name=value|value; and then
 * its children in braces. Reader runs leniently or strictly: lenient reading reports a problem and
 * its byte offset, while strict reading ends the program with a message on broken structure. Many
 * texts hold Shift-JIS pairs whose second byte looks like a brace or a separator, since such a
 * byte must count as text.
 */
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/Nml/Reader.h"
#include "foundation/text/TextTable.h"

#include "TreeDump.h"

#include "Tarvik/Base/Assert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses leniently and expects success, so a case that fails to parse is reported here with its
// text before the trees are compared.
std::string parsed(const char* text)
{
    Nml::Document document;
    EXPECT_TRUE(document.parse(text, false)) << text;
    return dumpTree(document);
}

std::string written(const Nml::Document& document, bool pretty)
{
    String out;
    document.toText(out, pretty);
    return out.text();
}

} // namespace

// The texts put an element's attributes before its children, because the tree keeps the two apart
// and the writer puts attributes first. Only such a text can come back byte for byte from the
// compact form.
TEST(NmlWriterTest, TreesRoundTripPrettyAndCompact)
{
    const char* trees[] = {
        "",
        "a;",
        "a 1,2;b x y,,;",
        "windowSize 1;key{up 3;down 4;}",
        "x{y{}}z{}{}",
        "f 3;a{b{e 2;c{d 1;}}}",
        "\x83\x7B\x83\x7D{\x83\x7B 1;}", // names whose trail bytes are '{' and '}'
    };
    for (const char* text : trees) {
        Nml::Document document;
        ASSERT_TRUE(document.parse(text, true)) << text;
        const std::string tree = dumpTree(document);
        for (bool pretty : {true, false}) {
            const std::string out = written(document, pretty);
            EXPECT_EQ(parsed(out.c_str()), tree) << text << (pretty ? " pretty" : " compact");
            // Compact output must hold no tab or line end, and pretty output must hold some unless
            // the document is empty.
            EXPECT_EQ(out.find_first_of("\t\r\n") == std::string::npos, !pretty || out.empty()) << out;
        }
        EXPECT_EQ(written(document, false), text);
    }
}

TEST(NmlWriterTest, PrettyLayout)
{
    Nml::Document document;
    document.addAttribute("windowSize", 1);
    Nml::Element* x = document.addChild("x");
    x->addAttribute("a", "1,2");
    x->addChild("y");
    // Pretty output indents by one tab per level and ends its lines with CR LF; an element without
    // content still gets its closing brace on a line of its own.
    EXPECT_EQ(written(document, true), "windowSize 1;\r\nx{\r\n\ta 1,2;\r\n\ty{\r\n\t}\r\n}\r\n");
    String out;
    document.toText(out, false);
    EXPECT_EQ(out.capacity(), Nml::Document::kTextCapacity);
}

TEST(NmlWriterTest, WritingIntoASmallStringStopsOnACharacter)
{
    Nml::Document document;
    document.addAttribute("k", "\x83\x41\x83\x42");
    // "k " and the first pair take four bytes. A fifth would be the lead byte 0x83 without its
    // trail byte, so writing stops at four and leaves no half character.
    String out(6);
    document.write(out, -1);
    EXPECT_STREQ(out.text(), "k \x83\x41");
}

TEST(NmlWriterTest, ALargeDocumentIsWrittenWhole)
{
    Nml::Document document;
    const std::string value(200, 'v');
    for (int i = 0; i < 2000; ++i) {
        document.addAttribute("a", value.c_str());
    }
    String out;
    document.toText(out, false);
    // "a ", 200 bytes of value and ";" make 203 bytes for each attribute.
    EXPECT_EQ(out.length(), 2000 * 203);
    Nml::Document back;
    ASSERT_TRUE(back.parse(out.text(), true));
    EXPECT_EQ(back.attributeCount("a"), 2000);
}

TEST(NmlReaderTest, Rules)
{
    // The first space ends the name. Spaces before a token are skipped, later ones belong to it,
    // so "a  b, c;" yields "b" and " c". Tabs and line ends vanish without separating anything,
    // which turns "a\t1;" into the name a1. Three commas make four values, as in "a ,b,,;". Two
    // slashes open a comment only at the start of a token; after "a " they are a value. The
    // Japanese literals must reach the reader as Shift-JIS bytes, or the escapes expected here
    // would not match.
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a 1,2;", "root{a=1|2;}"},
        {"a;", "root{a=;}"},
        {";;", "root{}"},
        {"a ;", "root{a=;}"},
        {"x{y{}}", "root{x{y{}}}"},
        {"// a;\nb;", "root{b=;}"},
        // Every editor's line end closes a comment: CR alone, CR LF, LF.
        {"// a;\rb;\r// c;\rd;", "root{b=;d=;}"},
        {"// a;\r\nb;", "root{b=;}"},
        {"x{\r// a;\ry 1;\r}\r", "root{x{y=1;}}"},
        {"a //b;", "root{a=//b;}"},
        {"a\t1;", "root{a1=;}"},
        {"a \r\n1;", "root{a=1;}"},
        {"   a 1;", "root{a=1;}"},
        {"a  x y ;", "root{a=x y ;}"},
        {"a ,b,,;", "root{a=|b||;}"},
        {"a  b, c;", "root{a=b| c;}"},
        {"x {}", "root{x {}}"},  // the name keeps its trailing space
        {"{a;}", "root{{a=;}}"}, // an element without a name
        {"x{a 1;} y;", "root{y=;x{a=1;}}"},
        {"x{a}", "root{x{}}"},   // a token left at '}' is dropped
        {"ボ{マ 1;}", "root{\x83\x7B{\x83\x7D=1;}}"}, // trail bytes '{' and '}'
        {"ソ\\{a;}", "root{\x83\x5C\\{a=;}}"},            // ソ's trail byte is a backslash, then a real one
        {"k \xB1\xB2;", "root{k=\xB1\xB2;}"}, // half-width katakana stand alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.text), c.tree) << c.text;
    }
}

// Only the Shift-JIS lead bytes (0x81-0x9F, 0xE0-0xFC) take the next byte
// with them: a half-width katakana (0xA1-0xDF) and the other high bytes
// stand alone, so the structure byte after one acts as structure.
TEST(NmlReaderTest, OnlyShiftJisLeadBytesOpenAPair)
{
    // The third text uses the bytes just outside the lead ranges, 80, A0, FD, FE and FF, and the
    // comma after each still splits the values. The last one uses the ends of both ranges, 81, 9F,
    // E0 and FC, and there the brace is swallowed as the second half of the pair.
    struct Case {
        const char* text;
        const char* tree;
    } cases[] = {
        {"k \xB1;", "root{k=\xB1;}"},
        {"\xDF{k \xA1,\xB1;}", "root{\xDF{k=\xA1|\xB1;}}"},
        {"k \x80,\xA0,\xFD,\xFE,\xFF;", "root{k=\x80|\xA0|\xFD|\xFE|\xFF;}"},
        {"\xB1 1;", "root{\xB1=1;}"},
        {"// \xB1\nk;", "root{k=;}"}, // the line feed still ends the comment
        {"k \x81{,\x9F},\xE0{,\xFC};", "root{k=\x81{|\x9F}|\xE0{|\xFC};}"}, // the leads' own ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.text), c.tree) << c.text;
    }
    // The one-line lists likewise.
    TextTable table;
    // B1 and DF stand alone here too, so the colon still splits the cells and the line feed still
    // ends the row.
    table.parse("\xB1:\xDF\nz", ':');
    ASSERT_EQ(table.rowCount(), 2);
    ASSERT_EQ(table.row(0)->cellCount(), 2);
    EXPECT_STREQ(table.cellText(0, 0), "\xB1");
    EXPECT_STREQ(table.cellText(0, 1), "\xDF");
    EXPECT_STREQ(table.cellText(1, 0), "z");
}

TEST(NmlReaderTest, ATokenHoldsAt255BytesCutOnACharacter)
{
    std::string text = "a ";
    // The value is 298 bytes, cut to 126 pairs. With "a " that is 254 bytes; another pair would
    // make 256, beyond the limit of 255, and half a pair is not kept.
    for (int i = 0; i < 149; ++i) {
        text += "\x83\x41"; // 2 + 298 bytes
    }
    text += ";b 1;";
    Nml::Document document;
    Nml::Reader reader(false);
    ASSERT_GE(reader.read(document, text.c_str()), 0);
    ASSERT_EQ(document.attributeCount(), 2);
    EXPECT_EQ(document.attribute(0)->valueString(0).length(), 252); // 2 + 252 = 254 of 255
    EXPECT_STREQ(document.attribute(1)->value(0), "1");
    // A cut token is noted but does not fail the read: the rest up to the ';' is dropped, and b is
    // read as usual. The offset is that of the first byte left out.
    EXPECT_EQ(reader.problem().kind, Nml::Problem::Kind::TokenCut);
    EXPECT_EQ(reader.problem().offset, 2 + 252);
}

TEST(NmlReaderTest, FailuresKeepWhatWasRead)
{
    // The offset names the byte to blame: the '{' of the element left open, the stray '}', or the
    // lead byte rather than the byte after it. What was finished before it stays in the tree,
    // while the token being read is lost, as in "x{a\x83", which keeps x without a.
    struct Case {
        const char* text;
        Nml::Problem::Kind kind;
        int offset;
        const char* tree;
    } cases[] = {
        {"a;x{b;", Nml::Problem::Kind::UnclosedElement, 3, "root{a=;x{b=;}}"},
        {"a;}b;", Nml::Problem::Kind::StrayClose, 2, "root{a=;}"},
        {"}", Nml::Problem::Kind::StrayClose, 0, "root{}"},
        // A lead byte takes no byte that cannot trail it: not the ';' and
        // the attribute after it, not a comment's line feed and the next
        // line, not the end of the text.
        {"a 1;help \x82;b 2;", Nml::Problem::Kind::BadTrailByte, 9, "root{a=1;}"},
        {"//\x83\nb;\nc;", Nml::Problem::Kind::BadTrailByte, 2, "root{}"},
        {"x{a\x83", Nml::Problem::Kind::BadTrailByte, 3, "root{x{}}"},
        {"a \x82\x7F;", Nml::Problem::Kind::BadTrailByte, 2, "root{}"},
        {"a \xFC\xFD;", Nml::Problem::Kind::BadTrailByte, 2, "root{}"},
    };
    for (const Case& c : cases) {
        Nml::Document document;
        Nml::Reader reader(false);
        EXPECT_EQ(reader.read(document, c.text), -1) << c.text;
        EXPECT_EQ(reader.problem().kind, c.kind) << c.text;
        EXPECT_EQ(reader.problem().offset, c.offset) << c.text;
        EXPECT_EQ(dumpTree(document), c.tree);
        // Document::parse must report the same failures as the reader does; a fresh document keeps
        // the two results apart.
        Nml::Document again;
        EXPECT_FALSE(again.parse(c.text, false));
    }
}

TEST(NmlReaderTest, ParseAppendsToTheDocument)
{
    Nml::Document document;
    ASSERT_TRUE(document.parse("a 1;", true));
    ASSERT_TRUE(document.parse("a 2;", true));
    EXPECT_EQ(document.attributeCount("a"), 2);
    // Index 1 is the second attribute named a, the one the second parse added.
    EXPECT_STREQ(document.findAttribute("a", 1)->value(-1), "2");
}

TEST(NmlReaderTest, NestingIsCapped)
{
    // Elements need no name, so bare braces are enough to build any depth.
    const auto nested = [](int depth) { return std::string(depth, '{') + std::string(depth, '}'); };
    EXPECT_TRUE(Nml::Document().parse(nested(Nml::Reader::kMaxDepth).c_str(), false));
    Nml::Document document;
    Nml::Reader reader(false);
    EXPECT_EQ(reader.read(document, nested(100000).c_str()), -1);
    EXPECT_EQ(reader.problem().kind, Nml::Problem::Kind::TooDeep);
    // Offsets start at 0, so kMaxDepth is the offset of the first brace beyond the limit; the
    // reader stops there and not at the end of the 100000.
    EXPECT_EQ(reader.problem().offset, Nml::Reader::kMaxDepth);
}

// EXPECT_EXIT runs its statement in a child process, so the failed parses leave named untouched
// and each check starts from an empty document. The second text is matched as a regular expression
// against what the child writes to stderr.
TEST(NmlReaderDeathTest, StrictModeStopsAtBrokenStructure)
{
    const int code = Tarvik::kAssertionExitCode;
    EXPECT_EXIT(Nml::Document().parse("x{", true), testing::ExitedWithCode(code), "line 1: must close tag");
    Nml::Document named;
    named.setSourceName("src/data/unit.txt");
    // The line of the element left open, of the stray '}', of the lead byte.
    EXPECT_EXIT(named.parse("a;\nb{\nc;\n", true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 2: must close tag");
    EXPECT_EXIT(named.parse("a;\n\n}b;", true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 3: .* closes no element");
    EXPECT_EXIT(named.parse(("\n" + std::string(300, '{')).c_str(), true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 2: elements nested too deep");
    EXPECT_EXIT(named.parse("a 1;\nhelp \x82;", true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 2: the lead byte 0x82 is followed by 0x3b, which is no trail byte");
    // Lines are counted as the reader ends them: CR alone, CR LF and LF.
    EXPECT_EXIT(named.parse("a;\rb;\r\nc;\n\r}", true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 5: .* closes no element");
    // A byte-order mark would glue itself to the first record's name.
    EXPECT_EXIT(named.parse("\xEF\xBB\xBFtool{ name a; }", true), testing::ExitedWithCode(code),
                "src/data/unit.txt line 1: a UTF-8 byte-order mark heads the text");
    // A NUL would drop the rest of the text, at the top level or inside an
    // element.
    for (const std::string& text : {std::string("a 1;\nb 2;\0c 3;", 14), std::string("x{\na;\0b;}", 10)}) {
        // The size must be passed, because from the pointer alone the reader would take the NUL as
        // the ordinary end of the text.
        EXPECT_EXIT(named.parse(text.c_str(), true, static_cast<int32_t>(text.size())),
                    testing::ExitedWithCode(code), "src/data/unit.txt line 2: NUL byte ends the text early")
            << text;
    }
}

// A NUL before the end of the bytes is noted where it stands; at the top
// level what came before it is kept, inside an element the parse fails.
TEST(NmlReaderTest, ANulBeforeTheEndIsNoted)
{
    // On success the result is the number of bytes read, so it equals the offset of the NUL.
    // Inside an element the result is -1, yet the problem reported is the early end and not the
    // unclosed element. A NUL within a comment ends the text as well.
    const struct {
        std::string text;
        int32_t result;
        int32_t offset;
        const char* tree;
    } cases[] = {
        {std::string("a 1;\0b 2;", 9), 4, 4, "root{a=1;}"},
        {std::string("x{a;\0}", 7), -1, 4, "root{x{a=;}}"},
        {std::string("// note\0\nb;", 11), 7, 7, "root{}"},
    };
    for (const auto& c : cases) {
        Nml::Document document;
        Nml::Reader reader(false);
        EXPECT_EQ(reader.read(document, c.text.c_str(), static_cast<int32_t>(c.text.size())), c.result) << c.text;
        EXPECT_EQ(reader.problem().kind, Nml::Problem::Kind::EarlyEnd) << c.text;
        EXPECT_EQ(reader.problem().offset, c.offset) << c.text;
        EXPECT_EQ(dumpTree(document), c.tree) << c.text;
    }
    // The terminating NUL is no problem.
    Nml::Reader whole(false);
    Nml::Document document;
    // The size leaves out the terminator, so the text ends exactly where it was said to.
    EXPECT_EQ(whole.read(document, "a 1;", 4), 4);
    EXPECT_EQ(whole.problem().kind, Nml::Problem::Kind::None);
}

// Lenient reading ("config.ini", saves) fails on a byte-order mark before
// reading a byte of the text; one further on is text like any other.
TEST(NmlReaderTest, AByteOrderMarkAtTheHeadFailsTheParse)
{
    Nml::Document document;
    Nml::Reader reader(false);
    // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part
    // of the last escape.
    EXPECT_EQ(reader.read(document, "\xEF\xBB\xBF" "a 1;"), -1);
    EXPECT_EQ(reader.problem().kind, Nml::Problem::Kind::ByteOrderMark);
    EXPECT_EQ(reader.problem().offset, 0);
    EXPECT_EQ(dumpTree(document), "root{}");
    // As Shift-JIS, EF is a lead byte that takes BB, and BF stands alone, so the ';' after it
    // still ends the attribute.
    EXPECT_EQ(parsed("a \xEF\xBB\xBF;"), "root{a=\xEF\xBB\xBF;}");
}

// A null name matches everything, and an index counts matches of the name rather than positions:
// findChild("x", 1) is the second x although it is the third child. Lookups that find nothing
// return null.
TEST(NmlElementTest, LookupsAndCounts)
{
    Nml::Document document;
    ASSERT_TRUE(document.parse("a 1;b;a 2;x{}y{}x{n 7;}", true));
    EXPECT_EQ(document.childCount(nullptr), 3);
    EXPECT_EQ(document.childCount("x"), 2);
    EXPECT_EQ(document.attributeCount(nullptr), 3);
    EXPECT_EQ(document.attributeCount("a"), 2);
    EXPECT_STREQ(document.findChild("x", 1)->findAttribute("n")->value(0), "7");
    EXPECT_EQ(document.findChild("x", 1)->parent(), &document.root());
    EXPECT_EQ(document.findChild("z"), nullptr);
    EXPECT_EQ(document.findAttribute("a", 2), nullptr);
    EXPECT_EQ(document.child(-1), nullptr);
    EXPECT_EQ(document.child(3), nullptr);
    EXPECT_EQ(document.attribute(3), nullptr);
    EXPECT_STREQ(document.nameText(), "root");
}

TEST(NmlAttributeTest, Values)
{
    Nml::Attribute a;
    a.parse("pos 10, 20,30");
    EXPECT_STREQ(a.nameText(), "pos");
    EXPECT_EQ(a.valueCount(), 3);
    EXPECT_STREQ(a.value(1), " 20");
    // A negative index gives the first value, not the last. One past the end gives null from
    // value, but an empty string from valueString.
    EXPECT_STREQ(a.value(-1), "10");
    EXPECT_EQ(a.value(3), nullptr);
    EXPECT_EQ(a.valueString(5).length(), 0);
    a.set("one", "5");
    EXPECT_EQ(a.valueCount(), 4); // set appends its values
    // Clearing drops the name as well as the values, which is why the text written at the end
    // starts with the space after an empty name.
    a.clear();
    a.addValue("5");
    a.addValue(-3);
    EXPECT_EQ(a.valueCount(), 2);
    EXPECT_STREQ(a.value(1), "-3");
    // An empty string adds one empty value, while null adds none. The empty value shows in the
    // output as the comma before the ';'.
    a.setValues("");
    EXPECT_EQ(a.valueCount(), 3);
    a.setValues(nullptr);
    EXPECT_EQ(a.valueCount(), 3);
    String out(64);
    a.write(out);
    EXPECT_STREQ(out.text(), " 5,-3,;");
}

TEST(NmlElementTest, RemoveChildrenWithAndPoolReuse)
{
    Nml::Document document;
    ASSERT_TRUE(document.parse("a{#removable;deep{x;}}b{c{#removable;}d{}}e{}", true));
    // Elements marked this way go at every depth, with all they contain: a at the top level, and c
    // inside b.
    document.removeChildrenWith("#removable");
    EXPECT_EQ(dumpTree(document), "root{b{d{}}e{}}");
    document.clear();
    EXPECT_EQ(dumpTree(document), "root{}");

    // A full block: the only free node is the removed one, which the pool
    // hands back. It must come without the old attributes and children.
    for (int i = 0; i < Nml::Element::kBlockSize; ++i) {
        document.addChild("c");
    }
    Nml::Element* removed = document.child(0);
    removed->addAttribute("#removable");
    removed->addChild("old");
    document.removeChildrenWith("#removable");
    Nml::Element* reused = document.addChild("n");
    EXPECT_EQ(reused, removed);
    EXPECT_EQ(reused->attributeCount(), 0);
    EXPECT_EQ(reused->childCount(), 0);
    EXPECT_EQ(reused->parent(), &document.root());
    // The node is old but its place is new: the reused element comes last in the order of
    // children, not at position 0 where the removed one stood.
    EXPECT_STREQ(document.child(Nml::Element::kBlockSize - 1)->nameText(), "n");
}

// Names and values read into a document can be set again, longer or
// shorter, and a cleared document reads a text afresh.
TEST(NmlElementTest, ATreeReadCanBeChangedClearedAndReadAgain)
{
    Nml::Document document;
    ASSERT_TRUE(document.parse("a 1,2;x{b;}", true));
    Nml::Attribute* a = document.findAttribute("a");
    // set replaces the name but appends the values, and splits them at the comma, so 1 and 2 stay
    // in front.
    a->set("a much longer name", "3,a value longer than the first");
    a->addValue(-4);
    EXPECT_EQ(dumpTree(document), "root{a much longer name=1|2|3|a value longer than the first|-4;x{b=;}}");
    a->clear();
    a->setName("c");
    a->addValue("5");
    // The element gets its parent and a new name; its content, the attribute b, stays.
    document.findChild("x")->set(&document, "a child renamed at length");
    document.findChild("a child renamed at length")->addChild("y")->addAttribute("z", 6);
    EXPECT_EQ(dumpTree(document), "root{c=5;a child renamed at length{b=;y{z=6;}}}");

    document.clear();
    EXPECT_EQ(dumpTree(document), "root{}");
    // The root must keep its name through a clear, as the trees compared here start with it.
    EXPECT_STREQ(document.nameText(), "root");
    ASSERT_TRUE(document.parse("a 1;x{y{}}", true));
    EXPECT_EQ(dumpTree(document), "root{a=1;x{y{}}}");

    // An element of its own keeps its tree on the heap and reads the same.
    Nml::Element alone;
    alone.set(nullptr, "root");
    // The result is the number of bytes read, the full 11 of this text.
    EXPECT_EQ(alone.parse("a 1,2;x{b;}", true), 11);
    EXPECT_EQ(dumpTree(alone), "root{a=1|2;x{b=;}}");
}

TEST(TextTableTest, Cells)
{
    TextTable table;
    table.parse("a:b:\nc", ':');
    ASSERT_EQ(table.rowCount(), 2);
    // A separator at the end of a line opens no further cell, so "a:b:" has two, while the empty
    // cell between two separators in "a::b" counts.
    EXPECT_EQ(table.row(0)->cellCount(), 2);
    EXPECT_STREQ(table.cellText(0, 1), "b");
    EXPECT_STREQ(table.cellText(1, 0), "c");
    table.parse("a::b\r\n\n\n\x83\x3A:z", ':'); // appends; a trail byte ':' is text
    ASSERT_EQ(table.rowCount(), 6);
    EXPECT_EQ(table.row(2)->cellCount(), 3);
    EXPECT_STREQ(table.cellText(2, 1), "");
    // An empty line still makes a row, one without cells. The second text therefore adds four rows
    // to the first two, and its CR LF leaves no CR in the last cell.
    EXPECT_EQ(table.row(3)->cellCount(), 0);
    EXPECT_EQ(table.row(4)->cellCount(), 0);
    EXPECT_STREQ(table.cellText(5, 0), "\x83\x3A");
    EXPECT_EQ(table.cellTotal(), 2 + 1 + 3 + 0 + 0 + 2);
    TextTable longCell;
    longCell.parse(std::string(300, 'q').c_str(), ',');
    // A cell keeps at most 255 bytes; the other 45 are dropped.
    EXPECT_EQ(longCell.cell(0, 0).length(), 255);
}

TEST(NmlNumberTableTest, ARecordReadsByItsDeclarationsAndTheRegistryListsItWhileItLives)
{
    // The fields are the key, the index of the value, the lowest and highest number allowed, the
    // fallback and a description. A key that begins with a dot stands for names ending in it.
    constexpr Nml::NumberDeclaration kNumbers[] = {
        {"cell", 0, 0, 63, 0, "a column"},
        {"cell", 1, 0, 31, 5, "a row"},
        {"count", 0, 1, 9, 0, "a count of one or more"},
        {".level", 0, 0, 100, 0, "each place's level"},
        {Nml::NumberDeclaration::kEveryOtherKey, 0, -2, 2, 0, "anything else"},
    };
    // Other tables may be registered already, so the registry is compared with its size beforehand
    // instead of with a fixed number.
    const size_t before = Nml::NumberTable::all().size();
    {
        const Nml::NumberTable table("test.txt", "a.b", kNumbers);
        ASSERT_EQ(Nml::NumberTable::all().size(), before + 1);
        EXPECT_EQ(Nml::NumberTable::all().back(), &table);
        EXPECT_EQ(&table.at("cell", 1), &kNumbers[1]);
        EXPECT_EQ(table.find("other"), &kNumbers[4]);
        EXPECT_EQ(table.find("wood.level"), &kNumbers[3]);
        // "level" lacks the dot, so it falls to the entry for other keys. A key with a declaration
        // of its own does not: "count" has no second value declared, and asking for it gives null.
        EXPECT_EQ(table.find("level"), &kNumbers[4]);
        EXPECT_EQ(table.find("count", 1), nullptr);

        Nml::Document document;
        ASSERT_TRUE(document.parse("cell 63;other -2;", false));
        Nml::NumberCheck check("b");
        EXPECT_EQ(check.read(document, table.at("cell", 0)), 63);
        EXPECT_EQ(check.read(document, table.at("cell", 1)), 5); // a missing value reads as its fallback
        EXPECT_EQ(check.read(document.findAttribute("other"), table.at("other")), -2);
        EXPECT_TRUE(check.passed()) << check.problem();
        // The fallback of count is 0, outside its range of 1 to 9, and its absence is reported.
        // The fallback 5 of the second cell value lies within 0 to 31 and was used above without a
        // problem.
        check.read(document, table.at("count"));
        EXPECT_EQ(check.problem(), "b.count is missing");

        Nml::Document beyond;
        ASSERT_TRUE(beyond.parse("cell 64;", false));
        Nml::NumberCheck past("b");
        // A number beyond its range is not clamped: 64 reads as the fallback 0, not as 63, and the
        // problem names the range and the number.
        EXPECT_EQ(past.read(beyond, table.at("cell")), 0);
        EXPECT_EQ(past.problem(), "b.cell lies outside 0 to 63: 64");
        EXPECT_EQ(kNumbers[0].clamped(INT64_MIN), 0);
        // Four times INT32_MAX would become -4 if narrowed to 32 bits and clamp to 0, so 63 shows
        // that the comparison is made in 64 bits.
        EXPECT_EQ(kNumbers[0].clamped(int64_t(INT32_MAX) * 4), 63);
    }
    EXPECT_EQ(Nml::NumberTable::all().size(), before);
}

// A path without wildcard starts at the top level, so "a" finds ids 1 and 6 but not the a inside
// c. A leading "*" covers every depth, the top included, while a later one stands for exactly one
// level: "*.a.*" gives 2, 5 and 7, and it takes one more to reach 8. A selector in brackets keeps
// elements whose attribute has one of the values separated by "|".
TEST(NmlNumberTableTest, ARecordPathNamesItsElementsByDepthWildcardAndSelector)
{
    constexpr Nml::NumberDeclaration kNumbers[] = {{"n", 0, 0, 9, 0, "a number"}};
    Nml::Document document;
    ASSERT_TRUE(document.parse("a{ id 1; b{ id 2; } } c{ id 3; a{ id 4; type x; b{ id 5; } } }"
                               "a{ id 6; type y; k{ id 7; m{ id 8; } } }",
                               false));
    // Joins the ids in the order records returns the elements, so the cases check that order as
    // well as the choice.
    const auto ids = [&](const char* record) {
        std::string out;
        for (Nml::Element* element : Nml::NumberTable("test.txt", record, kNumbers).records(document)) {
            out += std::string(out.empty() ? "" : ",") + element->findAttribute("id")->value(0);
        }
        return out;
    };
    const struct {
        const char* record;
        const char* ids;
    } kCases[] = {
        {"a", "1,6"},     {"a.b", "2"},         {"*.a", "1,4,6"},           {"*.a.b", "2,5"},  {"*.a.*", "2,5,7"},
        {"*.a.*.*", "8"}, {"*.a[type=x]", "4"}, {"*.a[type=y|x].*", "5,7"}, {"a[type=z]", ""}, {"*.a[id=1].b", "2"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ids(c.record), c.ids) << c.record;
    }
    // An empty path means the document itself, for records whose numbers stand at the top level.
    EXPECT_EQ(Nml::NumberTable("test.txt", "", kNumbers).records(document).front(), &document);
}
