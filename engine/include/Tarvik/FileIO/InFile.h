#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace FileIO {

class InFileImpl;

} // namespace FileIO

// The last release of a file takes the file manager's lock.
template <> void Handle<FileIO::InFileImpl>::release();

namespace FileIO {

// A file being loaded, shared by every request for the same path (compared as
// exact bytes): the load thread reads it once, and the bytes live until the
// last handle is released; a file released before it finished loading is
// discarded by the load thread. The handle is used on the callers' thread.
class InFile : public Handle<InFileImpl> {
public:
    InFile() = default;

    // Queues the path, or shares the file already requested under it.
    static InFile create(const char* path);
    // The same for a file the game can do without (a music track): its failed
    // load is logged and sets the error flag rather than ending the program,
    // unless a caller shares it through create.
    static InFile createOptional(const char* path);

    bool isFinished() const;
    // Set only when the load failed and that was not fatal (an optional file,
    // or Manager::setLoadFailureFatal).
    bool isError() const;
    // Valid once finished; one zero byte follows the data, so text reads as a
    // zero-terminated string.
    const char* data() const;
    int size() const;

    // Little-endian values at pos; the caller keeps pos inside the data.
    int getInt(int pos) const;
    int getShort(int pos) const;
    int getUnsignedShort(int pos) const;

private:
    explicit InFile(InFileImpl* impl) : Handle<InFileImpl>(impl) {}
    static InFile create(const char* path, bool optional);
};

} // namespace FileIO
} // namespace Tarvik
