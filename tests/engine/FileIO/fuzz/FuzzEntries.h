#pragma once

#include <cstddef>
#include <cstdint>

// One input each, as libFuzzer hands it over; the replay test calls them with
// every file of the corpus.
int fuzzArchive(const std::uint8_t* data, std::size_t size);
int fuzzDecompress(const std::uint8_t* data, std::size_t size);
