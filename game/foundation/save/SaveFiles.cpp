#include "foundation/save/SaveFiles.h"

#include "foundation/files/NpFile.h"

#include <cstdio>

void saveFilePath(char* out, int32_t slot)
{
    std::snprintf(out, kSavePathCapacity, "%s/%d.sav", kSaveFolder, static_cast<int>(slot));
}

bool saveFileExists(int32_t slot)
{
    char path[kSavePathCapacity];
    saveFilePath(path, slot);
    // A slot's name held by anything else than a save is a damaged slot.
    return NpFile::isTaken(path);
}

bool anySaveExists()
{
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        if (saveFileExists(slot)) {
            return true;
        }
    }
    return false;
}
