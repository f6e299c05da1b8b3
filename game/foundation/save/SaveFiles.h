#pragma once

#include <cstdint>

// The save slots and their files: slot n is "savedata/n.sav" beside the
// program's other files.
constexpr int32_t kSaveSlotCount = 24;
// The room saveFilePath needs.
constexpr int32_t kSavePathCapacity = 260;
constexpr const char* kSaveFolder = "savedata";

// Writes the slot's path into out (kSavePathCapacity bytes).
void saveFilePath(char* out, int32_t slot);
bool saveFileExists(int32_t slot);
// True when any of the slots has a file; the title screen offers loading then.
bool anySaveExists();
