#pragma once

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// The engine below the game's file layer: the worker pool and the file
// manager over plain files (and the archives a test names), with load
// failures reported through the file instead of ending the program, and a
// folder of the test's own files, removed afterwards. The folder is the
// working folder while the test runs, as the run folder is the game's: the
// file layer takes paths inside it only.
class FileLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "file-layer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        gDebugStream.create();
        Tarvik::Threading::Manager::create(0);
        startFiles({});
    }

    void TearDown() override
    {
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        gDebugStream.destroy();
        std::filesystem::current_path(mPreviousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Restarts the file manager with these archives searched after the plain
    // files. No file may be held.
    void startFiles(const std::vector<std::string>& archives)
    {
        if (mStarted) {
            Tarvik::FileIO::Manager::destroy();
        }
        std::vector<const char*> names;
        for (const std::string& archive : archives) {
            names.push_back(archive.c_str());
        }
        Tarvik::FileIO::Manager::create(names.data(), static_cast<int>(names.size()), 1);
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        mStarted = true;
    }

    // The name the game gives a file of the folder.
    std::string path(const std::string& name) const { return name; }

    std::string put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    std::string contents(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string mFolder;
    std::filesystem::path mPreviousFolder;
    bool mStarted = false;
};
