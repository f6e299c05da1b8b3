#pragma once

#include <cstddef>
#include <cstdint>

// One data document as a modder may edit it: the first byte chooses which of
// the database's documents the rest replaces, over a small sound set of the
// others, and the whole database is created from them. The database either
// loads or refuses the data with its check (FuzzRefusal); a crash, a
// sanitizer report or a hang is a finding. The documents are served from
// memory; the term table is made and destroyed here.
bool databaseFuzzOneInput(const uint8_t* data, size_t size);
