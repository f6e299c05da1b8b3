#pragma once

#include "foundation/files/ResourceCache.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A folder of the test's own with the file layer and the resource cache
// over it, so that the documents a test writes there are read the way the
// game reads them. A missing file is logged, not fatal. The file layer
// takes the game's paths inside the working folder only: the folder stands
// in the temporary folder, the working folder while it lives, and is named
// from there.
class DocumentFolder {
public:
    DocumentFolder() : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(testing::TempDir());
        std::string pattern = "documents-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("no temporary folder");
        }
        mFolder = pattern;
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::FileIO::Manager::setLoadFailureFatal(false);
        ResourceCache::create();
    }
    ~DocumentFolder()
    {
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        std::filesystem::current_path(mPrevious, ignored);
    }
    DocumentFolder(const DocumentFolder&) = delete;
    DocumentFolder& operator=(const DocumentFolder&) = delete;

    const std::string& folder() const { return mFolder; }
    std::string path(const std::string& name) const { return mFolder + "/" + name; }

    // Writes the file under the folder (sub-folders made as needed) and gives
    // its path.
    std::string put(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

private:
    std::filesystem::path mPrevious;
    std::string mFolder;
};
