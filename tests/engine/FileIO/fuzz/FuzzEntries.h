#pragma once

#include <cstddef>
#include <cstdint>

// One input each, as libFuzzer hands it over (fuzz/Fuzzers.cmake); the replay
// test calls them with every file of the corpus. Neither has a promise of its
// own to report: the sanitizers catch what matters, so both give true.
bool fuzzArchive(const std::uint8_t* data, std::size_t size);
bool fuzzDecompress(const std::uint8_t* data, std::size_t size);
