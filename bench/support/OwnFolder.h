#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder of the bench's own under the system's temporary folder, new and
// empty, removed with the object; its path is empty when it cannot be made.
class OwnFolder {
public:
    explicit OwnFolder(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            mPath = pattern;
        }
    }
    ~OwnFolder()
    {
        std::error_code error;
        if (!mPath.empty()) {
            std::filesystem::remove_all(mPath, error);
        }
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};
