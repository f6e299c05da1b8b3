#pragma once

#include "Tarvik/Base/HashMap.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Tarvik {
namespace FileIO {

// One place the load thread looks for a file: the plain file system, or one
// archive (a read-only pack of files with its table at the end, entries stored
// raw or LZ-packed). Used by the load thread alone.
//
// The operations are virtual so that a test can watch or hold the load thread
// through a source of its own.
class Archive {
public:
    // The plain file system.
    Archive();
    // Opens the archive and reads its table; an archive that does not open or
    // whose table is damaged is logged and then holds nothing.
    explicit Archive(const char* fileName);
    // The same over a stream already open (the archive takes it over).
    Archive(std::FILE* stream, const char* fileName);
    virtual ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The stream positioned at the path's data, or null when this source does
    // not have it; the entry index is -1 for plain files.
    virtual std::FILE* open(int* entryIndex, const char* path);
    // Bytes stored in the source and bytes of the file; the same for plain files.
    virtual void sizes(std::int64_t* storedSize, std::int64_t* unpackedSize, int entryIndex, std::FILE* stream);
    // Why sizes that the table claims cannot be loaded, before anything is
    // allocated for them, or null: a file beyond 2 GB, or more bytes than the
    // stored ones can unpack to (the table is outside input, and the buffer
    // would be allocated for the claim before its unpacking fails).
    static const char* sizeFailure(std::int64_t storedSize, std::int64_t unpackedSize);
    // A buffer (new[]) large enough to read storedSize bytes into and unpack
    // them in place, with room for the zero byte after the file.
    virtual char* allocate(std::int64_t storedSize, int entryIndex);
    // Reads storedSize bytes and unpacks a packed entry. True on error: a short
    // read or a failed decompression.
    virtual bool read(char* buffer, std::int64_t storedSize, int entryIndex, std::FILE* stream);
    // Ends the use of a stream from open.
    virtual void close(std::FILE* stream);
    // Whether open would find the path, without touching the archive's
    // stream (safe beside the load thread).
    bool has(const char* path) const;

    bool isPlain() const { return mPlain; }
    // The archive's file name; empty for the plain file system.
    const std::string& name() const { return mName; }
    // Entries in the table; 0 for the plain file system and a refused archive.
    int fileNumber() const { return mFileNumber; }

private:
    struct Entry {
        std::uint32_t block;
        std::uint32_t mSize;
        std::uint32_t unpackedSize;
        std::uint32_t bufferSize;
    };

    // The index of the path's entry, or -1 when the table has none or it is
    // too large for its kind.
    int findEntry(const char* path) const;
    void load();
    const char* readTable(std::uint64_t fileSize);
    void refuse(const char* message);

    bool mPlain;
    int mFileNumber;
    std::uint32_t mBlockSize;
    std::FILE* mStream;
    std::string mName;
    HashMap<Entry> mEntries;
};

} // namespace FileIO
} // namespace Tarvik
