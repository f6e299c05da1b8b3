#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace FileIO {

class OutFileImpl;

} // namespace FileIO

// The last release of a file takes the file manager's lock.
template <> void Handle<FileIO::OutFileImpl>::release();

namespace FileIO {

// A file being written by the load thread from a copy of the caller's bytes.
// The bytes go to a temporary file beside the target, which replaces the
// target only once it is whole: a failed or cancelled write leaves the
// previous file as it was. Releasing the last handle before the write has
// finished cancels it at the next 1 MiB chunk.
class OutFile : public Handle<OutFileImpl> {
public:
    OutFile() = default;

    static OutFile create(const char* path, const void* data, int size);

    // The write has ended, with or without error.
    bool isFinished() const;
    // Blocks, without spinning, until the write has ended.
    void wait() const;
    // The write failed (logged); valid once finished.
    bool isError() const;

private:
    explicit OutFile(OutFileImpl* impl) : Handle<OutFileImpl>(impl) {}
};

} // namespace FileIO
} // namespace Tarvik
