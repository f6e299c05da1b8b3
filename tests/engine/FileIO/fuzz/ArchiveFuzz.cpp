// The archive table and entry reader over arbitrary bytes: an archive must be
// refused or read, never crash. The seeds name their entries "a" and "b\c".
#include "Archive.h"
#include "FuzzEntries.h"
#include "Tarvik/Base/DebugStream.h"

#include <cstdio>

bool fuzzArchive(const std::uint8_t* data, std::size_t size)
{
    if (!gDebugStream.isCreated()) {
        gDebugStream.create();
    }
    std::FILE* stream = size > 0 ? ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : nullptr;
    Tarvik::FileIO::Archive archive(stream, "fuzz.dat");
    for (const char* path : {"a", "b/c", "b\\c"}) {
        int entry = -1;
        std::FILE* at = archive.open(&entry, path);
        if (!at) {
            continue;
        }
        std::int64_t stored = 0;
        std::int64_t unpacked = 0;
        archive.sizes(&stored, &unpacked, entry, at);
        // The load thread refuses these before it allocates.
        if (Tarvik::FileIO::Archive::sizeFailure(stored, unpacked)) {
            continue;
        }
        char* buffer = archive.allocate(stored, entry);
        archive.read(buffer, stored, entry, at);
        archive.close(at);
        delete[] buffer;
    }
    return true;
}
