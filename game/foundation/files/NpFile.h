#pragma once

#include "foundation/text/String.h"

#include "Tarvik/Base/Array.h"
#include "Tarvik/FileIO/InFile.h"

#include <cstdint>
#include <string>

// A file of the game's file layer: an engine file loaded by the load thread
// (plain file first, then the archives, as the engine decides), optionally
// kept in the ResourceCache ring, and optionally decoded from the packed form
// the save files use. Main thread only.
//
// The packed form of a payload of n bytes is the engine's LZ stream of a block
// of n + 5 bytes: the payload, each byte masked; n as a big-endian u32; the
// checksum of the unmasked payload.
class NpFile {
public:
    // Unpacking works in a scratch area of this size; a block must expand to
    // less than that.
    static constexpr int32_t kScratchSize = 0x80000;
    static constexpr int32_t kMaxPayloadSize = kScratchSize - 1 - 5;

    NpFile();
    NpFile(const NpFile&) = delete;
    NpFile& operator=(const NpFile&) = delete;
    ~NpFile();

    // Requests the file (sharing one already requested under the path). With
    // wait it returns once the load thread is done with it, and with decode
    // too it unpacks it: a file that is missing, empty or damaged decodes to
    // size 0 and the empty text. Decoding needs waiting; without a
    // ResourceCache keepInCache is ignored.
    void open(const char* path, bool wait, bool decode, bool keepInCache);
    // Requests, without waiting, a file the game can do without: a load that
    // fails is logged and leaves the file empty instead of ending the
    // program.
    void openOptional(const char* path);
    bool isLoaded() const;
    // The decoded payload when there is one, else the engine file's bytes
    // (which a NUL follows); null while nothing is loaded. A decoded payload
    // is followed by a NUL too.
    const char* data() const;
    int32_t size() const;
    // Positions outside the data read as 0.
    uint8_t readByte(int32_t position) const;
    int32_t readInt(int32_t offset, int32_t byteCount, bool littleEndian) const;
    // Releases the engine file; a decoded payload stays until the next open.
    void close();

    // The largest plain text read whole ("config.ini" holds a few hundred
    // bytes).
    static constexpr int64_t kLargestText = 0x100000;
    // The largest packed file read back (a save): the packed form of the
    // largest payload the scratch area holds stays far below it (the codec's
    // worst stream adds one byte to every 128), so a larger file is damaged,
    // whatever it holds.
    static constexpr int64_t kLargestPacked = 2 * static_cast<int64_t>(kScratchSize);

    // A regular plain file that the file layer would load, asked without
    // opening it; the archives are not asked.
    static bool exists(const char* path);
    // Whether anything is at the path: a file, or a folder, pipe or device
    // in its place.
    static bool isTaken(const char* path);
    // The whole plain file when it is a regular file of at most largest
    // bytes; false, with bytes empty, when it is missing or refused (a
    // refusal is logged). The one way the game reads a plain file itself.
    static bool readPlain(const char* path, int64_t largest, std::string* bytes);
    // The plain text file read whole (readPlain, up to kLargestText bytes),
    // up to its first NUL; empty text and false when it is not read.
    static bool readText(String& out, const char* path);
    // Writes count bytes (count < 0: the NUL-terminated text without its NUL)
    // through the load thread, packed when encode is set, and returns once the
    // file is written; true when it was. A failed write leaves the previous
    // file whole, and so does a payload too large to pack (nothing is written).
    static bool write(const char* path, const char* data, int32_t count, bool encode);

    static uint8_t checksum8(const char* bytes, int32_t length);
    // Fills the empty array out with the packed form of the payload and gives
    // its size; a payload longer than kMaxPayloadSize is refused with 0.
    static int32_t encode(Tarvik::Array<char>* out, const char* payload, int32_t n);
    // The payload's length when the packed bytes unpack, and their stored
    // length and checksum agree, and the payload fits in outCapacity; else 0.
    // out is written only with a valid payload.
    static int32_t decode(char* out, int32_t outCapacity, const char* packed, int32_t packedSize);

    // Where nml documents come from (Nml/TextSource.h): the file opened with
    // waiting, without decoding, kept in the cache ring when there is one.
    static bool readDocumentText(const char* path, String& text, int32_t& size);

private:
    // Unpacks into scratch (kScratchSize bytes) and unmasks the payload there,
    // giving its length, or -1 when the packed bytes are not a valid block.
    static int32_t unpack(char* scratch, const char* packed, int32_t packedSize);
    void freeDecoded();

    Tarvik::FileIO::InFile mFile;
    char* mDecoded;
    int32_t mDecodedSize;
};
