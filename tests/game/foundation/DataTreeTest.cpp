#include "FileLayerFixture.h"

#include "foundation/Nml/Document.h"
#include "foundation/Nml/Reader.h"
#include "foundation/Nml/TextSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// Every document of the demo data, as the build converted it, reads without a
// problem: nothing unclosed, no token cut, no name with a trailing space.
TEST(DataTreeTest, EveryDocumentReadsCleanly)
{
    int documents = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TARVIK_DATA_TREE)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find('\0'), std::string::npos) << entry.path();
        EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0) << entry.path() << " starts with a byte-order mark";
        Nml::Document document;
        Nml::Reader reader(true, entry.path().c_str());
        EXPECT_GE(reader.read(document, text.c_str()), 0);
        EXPECT_EQ(reader.problem().kind, Nml::Problem::Kind::None)
            << entry.path() << " at byte " << reader.problem().offset << ": " << Nml::describe(reader.problem().kind);
        ++documents;
    }
    EXPECT_GT(documents, 0);
}

// The sample document's Japanese text arrives as CP932 through the file
// layer: ソ is 83 5C, whose trail byte is a backslash.
using DataTreeLoadTest = FileLayerTest;

TEST_F(DataTreeLoadTest, LoadReadsTheConvertedSample)
{
    const fs::path previous = fs::current_path();
    fs::current_path(TARVIK_DATA_TREE);
    Nml::Document document;
    document.load("src/sample.txt");
    Nml::Document missing;
    missing.load("src/no-such-document.txt");
    fs::current_path(previous);

    ASSERT_NE(document.findAttribute("title"), nullptr);
    EXPECT_STREQ(document.findAttribute("title")->value(0), "ソルマリカ");
    EXPECT_STREQ(document.findAttribute("title")->value(0), "\x83\x5C\x83\x8B\x83\x7D\x83\x8A\x83\x4A");
    EXPECT_EQ(document.findChild("party")->childCount("member"), 2);
    EXPECT_STREQ(document.sourceName(), "src/sample.txt");
    EXPECT_EQ(missing.attributeCount(), 0);
}

// A file layer installs its own source; Document::load then reads through it.
TEST(DataTreeTest, AnInstalledTextSourceServesLoad)
{
    Nml::setTextSource([](const char* path, String& text, int32_t& size) {
        text.assign(std::string(path) == "virtual.txt" ? "a 1;" : "");
        size = text.length();
        return std::string(path) == "virtual.txt";
    });
    Nml::Document document;
    document.load("virtual.txt");
    Nml::setTextSource(nullptr);
    EXPECT_STREQ(document.findAttribute("a")->value(0), "1");
}
