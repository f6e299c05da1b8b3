#pragma once

#include <string>

namespace Tarvik {
namespace FileIO {

// Writes a file so that it is either whole or not there at all: the bytes go
// to a temporary file in the target's folder, which is flushed to the disk and
// then renamed over the target, and the folder is flushed after the rename so
// that the new name is on the disk too. Until commit the target is untouched; a
// writer dropped without a commit removes its temporary file, and opening a
// target first removes the temporary files that earlier, interrupted writes of
// it left behind.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter() { discard(); }

    // What flushes an open file or folder to the disk (fsync); a test puts in
    // its own to watch what is flushed when. Null restores fsync.
    using SyncFunction = int (*)(int fd);
    static void setSync(SyncFunction sync);

    // False when the temporary file cannot be made (no such folder, ...).
    bool open(const char* path);
    bool write(const char* data, int size);
    // False when the file could not be flushed or renamed (the target is
    // then untouched), or when the folder could not be flushed after the
    // rename (the target is then the new file, but may not survive a power
    // cut).
    bool commit();
    void discard();

private:
    int mFd = -1;
    std::string mTarget;
    std::string mTemporary;
};

} // namespace FileIO
} // namespace Tarvik
