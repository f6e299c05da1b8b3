#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarvikPack {

// One file of an archive: its name as the engine looks it up (CP932, '\'
// between folders) and its bytes.
struct Entry {
    std::string name;
    std::string data;
};

// The bytes of an archive holding the entries in the given order: each entry
// LZ-packed where that makes it smaller and stored raw otherwise, data aligned
// to blocks of blockSize bytes, the table after the data and the trailer
// (block size, table block) last.
std::string buildArchive(const std::vector<Entry>& entries, std::uint32_t blockSize = 16);

} // namespace TarvikPack
