#pragma once

#include <cstddef>

namespace platform {

// Page-granular virtual memory. A reservation takes address space without
// access; committing part of it makes that part readable and writable (zero
// filled on first touch). Lengths are the caller's to keep: a release needs the
// exact address and length of the reservation.

// Null when the address space is exhausted.
void* reserveAddressSpace(std::size_t length);
// Returns the committed address (the one asked for), or null on failure.
void* commitMemory(void* address, std::size_t length);
// Reserves and commits in one step; null on failure.
void* allocateMemory(std::size_t length);
// False when the range was not a mapping this process may release.
bool releaseAddressSpace(void* address, std::size_t length);

} // namespace platform
