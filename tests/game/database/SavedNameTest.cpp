/*
 * Checks which names can pass through the save text, and that the database refuses the others when
 * it loads. The first test asks isSavedNameReadable directly; the second puts such a name into the
 * tool, shell and site lists in turn and expects the load to stop at that record.
 */
#include "DatabaseFixture.h"

#include "database/SavedName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A space, a comma, a semicolon or a brace makes a name unreadable, and so does // at its start,
// while a//b is accepted. Empty and null names are refused too.
TEST(SavedNameTest, OnlyNamesTheSaveTextCarriesAreReadable)
{
    struct Case {
        const char* name;
        bool readable;
    };
    // ボ is 83 7B: a trail byte equal to '{' is part of its character.
    const Case cases[] = {
        {"鉄の剣", true},  {"ボルト", true},   {"a//b", true},    {"鉄 の剣", false}, {"a,b", false},
        {"a;b", false},    {"{a", false},      {"a}", false},     {"//a", false},     {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSavedNameReadable(c.name), c.readable) << (c.name ? c.name : "(null)");
    }
}

TEST_F(DatabaseTest, LoadersRefuseToolShellAndSiteNamesASaveCannotCarry)
{
    struct Case {
        const char* path;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"src/data/tool.txt", "tool{ name 剣; icon 剣; price 1; } tool{ name 剣; fullName 鉄 の剣; icon 剣; price 1; }",
         "tool.txt record 1: a save cannot carry the name"},
        {"src/data/shell.txt", "shell{ name 剣士 アルト; status{ } startingStatus{ } }",
         "shell.txt record 0: a save cannot carry the name"},
        {"src/data/map/list.txt",
         "site{ name //町; file w/town; BGM 町; position 10; save 1; encounter{ none; } }",
         "list.txt record 0: a save cannot carry the name"},
    };
    for (const Case& c : cases) {
        // Each in its own death-test child, so one case's document stays out
        // of the next.
        const bool tools = std::string(c.path) == "src/data/tool.txt";
        // The tool case passes its own text as load()'s tool list; the others pass the fixture's
        // tools.
        EXPECT_DEATH(
            {
                FakeDocuments::set(c.path, c.text);
                load(Fixture::kStates, Fixture::kAbilities, tools ? c.text : Fixture::kTools);
            },
            c.message)
            << c.path;
    }
}

} // namespace
