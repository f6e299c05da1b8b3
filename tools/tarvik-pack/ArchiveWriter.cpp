/*
 * Builds an archive in memory: each file's data from the start of a block, then a table describing
 * the files, then two words with the block size and the table's block. The table grows beside the
 * data, because positions are known only as the data is laid down. Sizes that do not fit their
 * fields throw.
 */
#include "ArchiveWriter.h"

#include "Tarvik/Base/Array.h"
#include "Tarvik/FileIO/Compressor.h"

#include <stdexcept>

namespace TarvikPack {

namespace {

void putWord(std::string* out, std::uint64_t value)
{
    if (value > 0xffffffffu) {
        throw std::length_error("archive too large for 32-bit fields");
    }
    // The lowest byte goes first: 0x1234 is stored as 34 12 00 00.
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

void padToBlock(std::string* out, std::uint32_t blockSize)
{
    // Nothing is added at a block boundary. The block size must not be 0, which buildArchive
    // checks first.
    while (out->size() % blockSize != 0) {
        out->push_back('\0');
    }
}

} // namespace

std::string buildArchive(const std::vector<Entry>& entries, std::uint32_t blockSize)
{
    if (blockSize == 0) {
        throw std::invalid_argument("block size 0");
    }
    std::string out;
    std::string table;
    putWord(&table, entries.size());
    for (const Entry& entry : entries) {
        if (entry.data.size() > 0x7fffffffu) {
            throw std::length_error("file too large: " + entry.name);
        }
        int size = static_cast<int>(entry.data.size());
        Tarvik::Array<char> packed;
        int bufferSize = 0;
        Tarvik::Compressor::compress(&packed, &bufferSize, entry.data.data(), size);

        // Positions are stored as block numbers, so data must start on a boundary: with blocks of
        // 2048, an entry after 3000 bytes starts at 4096, block 2.
        padToBlock(&out, blockSize);
        std::uint64_t block = out.size() / blockSize;
        // The reader takes a stored size equal to the file's as raw data, so a
        // stream is kept only when it is strictly smaller.
        bool usePacked = packed.size() < size;
        if (usePacked) {
            out.append(packed.data(), static_cast<std::size_t>(packed.size()));
        } else {
            out.append(entry.data);
            bufferSize = size;
        }
        putWord(&table, block);
        putWord(&table, usePacked ? static_cast<std::uint64_t>(packed.size()) : entry.data.size());
        putWord(&table, entry.data.size());
        putWord(&table, static_cast<std::uint64_t>(bufferSize));
        // The name has no terminator, so its length must come before it.
        putWord(&table, entry.name.size());
        table += entry.name;
    }
    padToBlock(&out, blockSize);
    std::uint64_t tableBlock = out.size() / blockSize;
    out += table;
    // The trailer follows the table without padding, so it is always the last 8 bytes.
    putWord(&out, blockSize);
    putWord(&out, tableBlock);
    return out;
}

} // namespace TarvikPack
