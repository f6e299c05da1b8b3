#include "ScriptTestSupport.h"
#include "SeamDoubles.h"

#include "script/Expression.h"

#include "database/values/DataContext.h"

#include <climits>
#include <string>

namespace {

struct Case {
    std::string text;
    int32_t value;
};

// The game state that the function cases read.
void furnish(FakeGame& game)
{
    game.variables().integer("a") = 4;
    game.variables().flagOn("open");
    game.variables().flagOn("ｱ");
    game.variables().flagOn("ソ表");
    game.variables().flagOn(std::string(255, 'x').c_str());
    game.hasField = true;
    game.field.touches = {{"hero", "chest"}, {"ソ", "表"}};
    game.field.symbols = {"chest"};
    game.field.standing = {{"hero", 12}};
    game.field.stepping = {{"hero", 13}};
    game.hasBattle = true;
    game.fight.turnNumber = 3;
    game.fight.addUnit("スライム", 1, 10, 0.505f);
    game.fight.addUnit("ゴブリン", 1, 0, 0.0f);
    game.fight.addUnit("アルト", 0, 30, 1.0f);
    game.fight.addUnit("影", 1, 5, std::numeric_limits<float>::quiet_NaN());
    game.roster.members = {"アルト", "マリカ"};
    game.tools = {{"薬草", 3}};
    game.totalTools = {{"薬草", 5}};
}

int32_t evaluate(const std::string& text)
{
    Expression expression;
    expression.compile(text.c_str(), '\0');
    return expression.evaluate();
}

class ExpressionTest : public ScriptTest {};

TEST_F(ExpressionTest, ValuesOfTexts)
{
    FakeGame game;
    furnish(game);
    SeamDoubles::setRandom({4});
    const Case cases[] = {
        // Numbers and the operators, strictly left to right.
        {"", 0},
        {"7", 7},
        {"2 3", 5},
        {"10-3-2", 5},
        {"2+3*4", 20},
        {"2+(3*4)", 14},
        {"1+2*3", 9},
        {"1+(2*3)", 7},
        {"((1+2)*(3+4))-1", 20},
        {"7/2", 3},
        {"0-7/2", -3},
        {"0-7%3", -1},
        {"7%3", 1},
        {"5>3", 1},
        {"3>3", 0},
        {"3<5&1", 1},
        {"2&0", 0},
        {"0|0", 0},
        {"4|0", 1},
        {"5=5", 1},
        {"5!5", 0},
        {"5!4", 1},
        {"=0", 1},
        {"=7", 0},
        {"-5", -5},
        {"3*-2", 6},
        {"-3*2", -6},
        // The end of the text or a ')' where a term belongs ends the compile.
        {"5+", 5},
        {"5*)", 5},
        {")", 0},
        {"5)+3", 5},
        {"(", 0},
        {"(5", 5},
        {"(1+(2", 3},
        {"(5+)*2", 10},
        // Wrapping arithmetic, and the divisions that have no value; a
        // literal past the int range is held at its end (and reported).
        {"2147483647+1", INT_MIN},
        {"2147483648", INT_MAX},
        {"4294967296", INT_MAX},
        {"0-99999999999999999999", INT_MIN + 1},
        {"65536*65536", 0},
        {"0-2147483647-2", INT_MAX},
        {"7/0", 0},
        {"7%0", 0},
        {"0-2147483647-1/(0-1)", 0},
        {"0-2147483647-1%(0-1)", 0},
        // Variables, flags and named functions.
        {"int(a)", 4},
        {"int(a)*2+1", 9},
        {"flag(open)", 1},
        {"flag(shut)", 0},
        {"flag(open)flag(open)", 2},
        {"=flag(shut)", 1},
        {"!flag(open)", 1},
        {"func(seven)", 7},
        {"func(twice)+1", 9},
        // Names the game does not know read 0.
        {"int(zz)+1", 1},
        {"func(zz)+1", 1},
        {"tool(zz)+totalTool(zz)+1", 1},
        // The game-wide random generator.
        {"rnd(6)", 4},
        {"rnd(1)", 0},
        {"rnd(0)", 0},
        {"rnd(2-5)", 0},
        // The field.
        {"touch(hero:chest)", 1},
        {"touch(chest:hero)", 0},
        {"touch(hero)", 0},
        {"symbol(chest)", 1},
        {"symbol(door)", 0},
        {"invade(hero:12)", 1},
        {"invade(hero:13)", 0},
        {"step(hero:13)", 1},
        {"step(hero:6*2)", 0},
        // The battle.
        {"turn()", 3},
        {"party(1)", 2},
        {"party(0)", 1},
        {"live(スライム)", 1},
        {"live(ゴブリン)", -1},
        {"live(誰か)", 0},
        {"HP(スライム)", 50},
        {"HP(影)", 0},
        {"HP(誰か)", 0},
        // The party and the bag.
        {"ghost(アルト)", 1},
        {"ghost(ソル)", 0},
        {"tool(薬草)", 3},
        {"totalTool(薬草)", 5},
        {"tool(銅の剣)", 0},
        {"partyNumber()", 2},
        // Calls outside the language, and the limits of names and arguments.
        {"nothing(1)+1", 1},
        {"f", 0},
        {"5+partyNumber", 7},
        {"int()", 0},
        {"int(a", 4},
        {"flag(open", 1},
        {"flag(open)+func(", 1},
        {std::string(100, 'q') + "(1)+1", 1},
        {"flag(" + std::string(300, 'x') + ")+1", 2},
        {"flag(" + std::string(300, 'y') + ")", 0},
        // Two-byte characters are read whole; half-width katakana stand
        // alone, so the ')' after one closes the call.
        {"flag(ｱ)+1", 2},
        {"touch(ソ:表)", 1},
        {"flag(ソ表)", 1},
        {"flag(\x83", 0},
        {"1+(\x83", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluate(c.text), c.value) << '"' << c.text << '"';
    }
    // rnd(6), rnd(1): no draw for a range that holds no number.
    EXPECT_EQ(SeamDoubles::randomDraws(), (std::vector<int32_t>{6, 1}));
}

TEST_F(ExpressionTest, CompileReturnsTheBytesConsumed)
{
    Expression expression;
    EXPECT_EQ(expression.compile("1+2", '\0'), 4);
    EXPECT_EQ(expression.compile("1+2)+5", ')'), 4);
    EXPECT_EQ(expression.evaluate(), 3);
    // Compiling again replaces the terms.
    EXPECT_EQ(expression.compile("", '\0'), 1);
    EXPECT_EQ(expression.termCount(), 0);
    EXPECT_EQ(expression.evaluate(), 0);
}

TEST_F(ExpressionTest, ArgumentsAreCutAtColonsAndLines)
{
    const struct {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"touch(a:b)", {"a", "b"}},
        {"partyNumber()", {}},
        {"flag(x:)", {"x"}},
        {"f(:x)", {"", "x"}},
        {"f(a\r\nb:c)", {"a", "b", "c"}},
        {"f((1:2))", {"(1", "2)"}},
        {"f(ソ:表)", {"ソ", "表"}},
    };
    for (const auto& c : cases) {
        Expression expression;
        expression.compile(c.text, '\0');
        ASSERT_EQ(expression.termCount(), 1) << c.text;
        const Expression::Call* call = expression.term(0).call;
        ASSERT_NE(call, nullptr) << c.text;
        std::vector<std::string> arguments;
        for (int32_t i = 0; i < call->argumentCount(); ++i) {
            arguments.push_back(call->argument(i));
        }
        EXPECT_EQ(arguments, c.arguments) << c.text;
    }
    Expression longName;
    longName.compile((std::string(100, 'n') + "(1)").c_str(), '\0');
    EXPECT_EQ(longName.term(0).call->name().length(), Expression::Call::kNameCapacity - 1);
}

TEST_F(ExpressionTest, WithoutAGameTheFunctionsReadZero)
{
    const char* texts[] = {"int(a)", "flag(open)", "touch(a:b)", "symbol(a)", "turn()", "party(0)",
                           "live(a)", "HP(a)", "ghost(a)", "tool(薬草)", "partyNumber()"};
    for (const char* text : texts) {
        EXPECT_EQ(evaluate(text), 0) << text;
    }
    // A game with neither a field site nor a battle.
    FakeGame game;
    for (const char* text : {"touch(a:b)", "symbol(a)", "invade(a:1)", "step(a:1)", "turn()", "party(0)",
                             "live(a)", "HP(a)"}) {
        EXPECT_EQ(evaluate(text), 0) << text;
    }
}

TEST_F(ExpressionTest, ANamedFunctionAlreadyBeingEvaluatedReadsZeroThere)
{
    FakeGame game;
    Expression expression;
    expression.compile("func(loop)", '\0');
    testing::internal::CaptureStderr();
    // loop is func(loop)+1: the inner call reads 0, once per evaluation.
    EXPECT_EQ(expression.evaluate(), 1);
    EXPECT_EQ(expression.evaluate(), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = "Expression : func(loop) is already being evaluated; read as 0";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    // A function called twice side by side is no cycle.
    game.variables().integer("a") = 3;
    EXPECT_EQ(evaluate("func(twice)+func(twice)"), 12);
}

TEST_F(ExpressionTest, ParenthesesNestedPastTheLimitMakeTheExpressionReadZero)
{
    const auto nested = [](int32_t depth, const std::string& around) {
        return around + std::string(size_t(depth), '(') + "1" + std::string(size_t(depth), ')') + around;
    };
    const struct {
        std::string text;
        char terminator;
        int32_t value;
        // Bytes consumed, the terminator included.
        size_t consumed;
        bool reported;
    } cases[] = {
        {nested(Expression::kMaxNesting, ""), '\0', 1, 2 * Expression::kMaxNesting + 2, false},
        {nested(Expression::kMaxNesting + 1, "2+"), '\0', 0, 2 * Expression::kMaxNesting + 8, true},
        // As deep as a stack could not take, and unclosed.
        {std::string(200000, '('), '\0', 0, 200001, true},
        // Within a group compiled to its ')': the rest stays unread.
        {nested(Expression::kMaxNesting + 1, "") + ")+5", ')', 0, 2 * Expression::kMaxNesting + 4, true},
    };
    for (const auto& c : cases) {
        FakeGame game;
        Expression expression;
        testing::internal::CaptureStderr();
        EXPECT_EQ(size_t(expression.compile(c.text.c_str(), c.terminator)), c.consumed) << c.text.size();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(expression.evaluate(), c.value) << c.text.size();
        EXPECT_EQ(log.find("Expression : expression nested deeper than 64 parentheses; it reads 0") !=
                      std::string::npos,
                  c.reported)
            << log;
    }
}

// What the syntax has no place for is kept as a problem of the data being
// read, with the text; a text it reads whole is none.
TEST_F(ExpressionTest, ATextTheSyntaxCannotReadWholeIsAProblemOfTheData)
{
    FakeGame game;
    const struct {
        const char* text;
        const char* fault; // null: read whole
    } cases[] = {
        {"", nullptr},
        {"1+(2*3)", nullptr},
        {"3*-2", nullptr},
        {"=flag(x)", nullptr},
        {"touch(a:b)|rnd(3)", nullptr},
        {"1)+2", "a ')' closes nothing"},
        {"=flag(x)+)))(((*/ 1/0", "a ')' closes nothing"},
        {"1+", "an operator has no operand"},
        {"(1*)", "an operator has no operand"},
        {"2*(3+4", "a '(' is never closed"},
        {"flag(x", "a '(' is never closed"},
        {"open", "a name without '(' after it"},
        {"7/0", "a division by 0"},
        {"7%0+1", "a division by 0"},
        {"2147483647", nullptr},
        {"4294967296", "a number past the int range"},
        {"1+2147483648", "a number past the int range"},
        {"rnd(4294967296)", "an argument that is no number the reader holds"},
        {"party(a)", "an argument that is no number the reader holds"},
        {"invade(hero:3)+step(hero:0x10)", nullptr},
        {"invade(hero:-1)+rnd(1)+party(1)", nullptr},
        {"rnd(0)", "an argument outside what it stands for"},
        {"party(2)", "an argument outside what it stands for"},
        {"step(hero:-2)", "an argument outside what it stands for"},
        {"step(hero:1e3)", "an argument that is no number the reader holds"},
    };
    for (const auto& c : cases) {
        DataContext::clearWarnings();
        Expression expression;
        expression.compile(c.text, '\0');
        const std::string& warning = DataContext::firstWarning();
        if (!c.fault) {
            EXPECT_EQ(warning, "") << c.text;
            continue;
        }
        EXPECT_EQ(warning, std::string("(no document): a malformed expression (") + c.fault + ") \"" + c.text + "\"")
            << c.text;
    }
    DataContext::clearWarnings();
}

TEST_F(ExpressionTest, VariablesAreFoundAgainWheneverTheStoreChanges)
{
    auto game = std::make_unique<FakeGame>();
    Expression a;
    a.compile("int(a)", '\0');
    Expression late;
    late.compile("int(late)+flag(f)", '\0');
    game->variables().integer("a") = 4;
    EXPECT_EQ(a.evaluate(), 4);
    // Not declared yet: 0, until it is.
    EXPECT_EQ(late.evaluate(), 0);
    game->variables().addInteger("late", false, false).value = 7;
    game->variables().flagOn("f");
    EXPECT_EQ(late.evaluate(), 8);
    game->variables().flagOff("f");
    EXPECT_EQ(late.evaluate(), 7);
    // A second integer of the name hides nothing; removing the first
    // uncovers it.
    game->variables().addInteger("a", false, false).value = 9;
    EXPECT_EQ(a.evaluate(), 4);
    EXPECT_EQ(game->variables().removeInteger("a"), 1);
    EXPECT_EQ(a.evaluate(), 9);
    // A new game, a new loop and a loaded save bring other stores and
    // values: never the places of the old one.
    game.reset();
    game = std::make_unique<FakeGame>();
    EXPECT_EQ(a.evaluate(), 0);
    EXPECT_EQ(late.evaluate(), 0);
    game->variables().integer("a") = 5;
    game->variables().flagOn("f");
    EXPECT_EQ(a.evaluate(), 5);
    game->variables().reset();
    EXPECT_EQ(late.evaluate(), 0);
    game->variables().loadDeclarations();
    game->variables().integer("a") = 6;
    EXPECT_EQ(a.evaluate(), 6);
    game.reset();
    EXPECT_EQ(a.evaluate(), 0);
}

} // namespace
