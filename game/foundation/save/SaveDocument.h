#pragma once

#include "foundation/Nml/Document.h"

#include <cstdint>

class PlayState;

// One save as a document: a "head" element with the local time it was
// written, then the elements of the play state ("system", "flag", "log",
// "party", "bag", "field"). Stored packed, as compact text with its NUL, in
// the slot's file. Lives for one save, read or refresh of the dialog.
class SaveDocument : public Nml::Document {
public:
    // The version the head records; saves of this game all have it.
    static constexpr int32_t kVersion = 0;

    SaveDocument() = default;

    // Empties the document; it is invalid until the next successful read.
    void reset();
    // The head from the local time, then the play state's elements.
    void build(const PlayState& state);
    // Writes the slot's file, making "savedata" when there is none yet. True
    // once the file is on disk; a failed write leaves the slot's previous file
    // whole.
    bool write(int32_t slot) const;
    // Reads the slot's file; true when it unpacked and parsed. A missing or
    // damaged file fails, and so does anything of the slot's name that is
    // not a regular file of a save's size (a folder, a pipe, a sparse file of
    // gigabytes); text that does not parse fails and leaves what was read
    // until the next reset.
    bool read(int32_t slot);

    bool isInvalid() const { return mInvalid; }

private:
    bool mInvalid = true;
};
