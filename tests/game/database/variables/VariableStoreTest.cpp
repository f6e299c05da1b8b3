/*
 * Checks the store of the game's variables over a small declaration document: how nested classes
 * name and mark their variables, what a reset keeps, how flags and integers come and go, and how
 * the store survives a save. The fixture puts the declarations in place and loads the database,
 * and each test then makes its own store, which starts out with the declared variables at 0 or
 * empty. Save tests write one store to text, parse that text and read it into a second store.
 */
#include "DatabaseFixture.h"

#include "database/FunctionTable.h"
#include "database/variables/VariableStore.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/DebugStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Declares five integers, two strings and a function. A class puts its name before those of its
// members, as in X.Y.c, and its mark reaches the classes inside it.
constexpr const char* kHead = R"(
int a; str s; func f,7;
class{ name X; inheritable; int b; class{ name Y; int c; str t; } }
class{ name P; protected; class{ name Q; int d; } }
int e;
)";

class VariableStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The declarations must be set before load(), which creates the database from the
        // documents in place at that moment.
        FakeDocuments::set(VariableStore::kDeclarationPath, kHead);
        load();
    }

    // Writes the store into a compact save text and reads that text back.
    static std::string saved(const VariableStore& store)
    {
        Nml::Document document;
        store.write(*document.addChild("flag"));
        String text;
        document.toText(text, false);
        return text.text();
    }
};

TEST_F(VariableStoreTest, DeclaresNestedClassesWithTheirMarks)
{
    VariableStore store;
    ASSERT_EQ(store.integerCount(), 5);
    const struct {
        const char* name;
        bool inheritable;
        bool isProtected;
    } expected[] = {{"a", false, false}, {"e", false, false}, {"X.b", true, false}, {"X.Y.c", true, false},
                    {"P.Q.d", false, true}};
    // A level's own variables come before those of its classes, so e stands second although it is
    // declared last. Tests that use an index depend on this order.
    for (int32_t i = 0; i < 5; ++i) {
        const VariableStore::IntegerVariable& variable = *store.integerAt(i);
        EXPECT_STREQ(variable.name.text(), expected[i].name) << i;
        EXPECT_EQ(variable.inheritable, expected[i].inheritable) << i;
        EXPECT_EQ(variable.isProtected, expected[i].isProtected) << i;
        EXPECT_EQ(variable.value, 0);
    }
    EXPECT_EQ(store.stringCount(), 2);
    EXPECT_STREQ(store.stringValue("X.Y.t"), "");
    EXPECT_EQ(Database::instance()->functions().evaluate("f"), 7);
}

TEST_F(VariableStoreTest, ResetKeepsOnlyInheritableIntegers)
{
    VariableStore store;
    store.integer("a") = 5;
    store.integer("X.b") = 5;
    store.integer("X.Y.c") = 6;
    store.setString("s", "text");
    store.flagOn("done");
    // Only the integers of X are inheritable and keep their values. The plain integer goes back to
    // 0, the string is emptied and the flag is gone, but the variables themselves stay declared.
    store.reset();
    EXPECT_EQ(store.integerValue("a"), 0);
    EXPECT_EQ(store.integerValue("X.b"), 5);
    EXPECT_EQ(store.integerValue("X.Y.c"), 6);
    EXPECT_STREQ(store.stringValue("s"), "");
    EXPECT_FALSE(store.flag("done"));
    EXPECT_EQ(store.integerCount(), 5);
}

TEST_F(VariableStoreTest, FlagsAndIntegersAddAndRemove)
{
    VariableStore store;
    store.flagOn("x");
    store.flagOn("x");
    // Setting a flag twice keeps one entry, and clearing one that was never set, as below, does
    // nothing.
    EXPECT_EQ(store.flagCount(), 1);
    store.flagOff("y");
    store.flagOff("x");
    EXPECT_FALSE(store.flag("x"));
    EXPECT_EQ(store.flagCount(), 0);

    store.addInteger("n", false, false).value = 3;
    EXPECT_EQ(store.integerValue("n"), 3);
    // The result is the number of entries removed, so a second removal gives 0 instead of ending
    // the program as a lookup would.
    EXPECT_EQ(store.removeInteger("n"), 1);
    EXPECT_EQ(store.removeInteger("n"), 0);
    // A reused entry starts over at 0 with the marks it is given.
    VariableStore::IntegerVariable& again = store.addInteger("m", true, true);
    EXPECT_EQ(again.value, 0);
    EXPECT_TRUE(again.inheritable);
}

TEST_F(VariableStoreTest, UndeclaredNamesStopNamingTheVariable)
{
    VariableStore store;
    EXPECT_DEATH(store.integer("zz"), "no integer variable is declared with the name \"zz\"");
    EXPECT_DEATH(store.integerValue("zz"), "no integer variable is declared with the name \"zz\"");
    EXPECT_DEATH(store.setString("zz", "v"), "no string variable is declared with the name \"zz\"");
    EXPECT_DEATH(store.stringValue("zz"), "no string variable is declared with the name \"zz\"");
}

TEST_F(VariableStoreTest, WriteThenReadRoundTrip)
{
    VariableStore store;
    store.integer("a") = -12;
    store.integer("X.b") = 3;
    // Not among the declarations, and marked inheritable so that the loss of the mark in the save
    // can be seen below.
    store.addInteger("late", true, false).value = 9;
    // The empty part between the two commas must survive the split into values, or the text would
    // come back shorter.
    store.setString("s", "one,two,,three");
    store.flagOn("f1");
    store.flagOn("f2");
    const std::string text = saved(store);
    EXPECT_NE(text.find("a -12;"), std::string::npos) << text;
    EXPECT_NE(text.find("boolean{f1;f2;}"), std::string::npos) << text;

    Nml::Document document;
    ASSERT_TRUE(document.parse(text.c_str(), false));
    VariableStore loaded;
    loaded.integer("e") = 4;
    Nml::NumberCheck check;
    // The result matches the two flags in the save; a save with a string but no flags gives 0.
    EXPECT_EQ(loaded.read(*document.findChild("flag"), check), 2);
    EXPECT_TRUE(check.passed()) << check.problem();
    EXPECT_EQ(loaded.integerValue("a"), -12);
    EXPECT_EQ(loaded.integerValue("X.b"), 3);
    // Declarations run first: what the save does not hold is as declared.
    EXPECT_EQ(loaded.integerValue("e"), 0);
    // A name the declarations lack comes back as a plain integer.
    EXPECT_EQ(loaded.integerValue("late"), 9);
    EXPECT_FALSE(loaded.integerAt(loaded.integerCount() - 1)->inheritable);
    // The comma-split values join back into the whole text.
    EXPECT_STREQ(loaded.stringValue("s"), "one,two,,three");
    EXPECT_STREQ(loaded.stringValue("X.Y.t"), "");
    EXPECT_TRUE(loaded.flag("f1"));
    EXPECT_TRUE(loaded.flag("f2"));
}

TEST_F(VariableStoreTest, StringsThatWouldBreakTheSaveAreKeptWellFormed)
{
    gDebugStream.create();
    VariableStore store;
    // ソ and 表 have the trail bytes 0x5C and 0x7C, which are no statement ends.
    store.setString("s", "a;b{c}dソ表");
    const std::string text = saved(store);
    gDebugStream.destroy();
    Nml::Document document;
    ASSERT_TRUE(document.parse(text.c_str(), true)) << text;
    VariableStore loaded;
    Nml::NumberCheck check;
    EXPECT_EQ(loaded.read(*document.findChild("flag"), check), 0);
    // Each of the three characters that end or nest a statement became an underscore, one for one.
    // The change is lasting: loading does not bring the first text back.
    EXPECT_STREQ(loaded.stringValue("s"), "a_b_c_dソ表");
}

TEST_F(VariableStoreTest, ReadOfAnElementWithoutChildrenDeclaresOnly)
{
    VariableStore store;
    store.integer("a") = 1;
    Nml::Document document;
    Nml::NumberCheck check;
    // The bare document serves as the element. Reading it still declares anew, which puts a back
    // to 0, and the count of 5 shows that no variable is declared twice.
    EXPECT_EQ(store.read(document, check), 0);
    EXPECT_EQ(store.integerValue("a"), 0);
    EXPECT_EQ(store.integerCount(), 5);
}

} // namespace
