#pragma once

#include <cstdint>

class String;
namespace Nml {
class Element;
}

// The rows of the save dialog, one per slot: the slot number, then the date
// of the save, its play time, "★" for a save from a later loop of the game
// and the newest log entry; "------" for an empty slot and "無効なファイル"
// for a file that does not read.

// The row text of a slot: whether it has a file, and the root of its save
// when that file read (SaveDocument::read), else null. True with the save's
// key (its time of writing as a number that grows with the time) for a
// readable save.
bool saveRowText(String& out, int32_t slot, bool fileExists, const Nml::Element* save, int64_t* key);

// The row the dialog preselects: the newest readable save, the lowest slot
// among saves of the same minute, slot 0 when there is none.
class NewestSave {
public:
    void offer(int32_t slot, int64_t key);
    int32_t slot() const { return mSlot; }

private:
    int32_t mSlot = 0;
    bool mFound = false;
    int64_t mKey = 0;
};

// Where listSaveRows puts the rows.
class SaveRowList {
public:
    virtual ~SaveRowList() = default;
    virtual void addRow(int32_t slot, const char* text) = 0;
};

// Reads the file of every slot and adds its row, in slot order; a save the
// game refuses at sight (SaveServices::isPlayable) is a file that does not
// read. Gives the slot to preselect.
int32_t listSaveRows(SaveRowList& rows);
