#include "foundation/save/SaveDocument.h"

#include "foundation/files/NpFile.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveServices.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/Clock.h"
#include "Tarvik/FileIO/NativePath.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The first save of a new installation finds no folder to write into.
bool makeSaveFolder()
{
    const std::string folder = Tarvik::FileIO::nativePath(kSaveFolder);
    if (::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) {
        return true;
    }
    return false;
}

// Only a regular file is a save: a folder of a slot's name opens, but its
// read would fail in the file layer, which ends the program.
bool isRegularFile(const char* path)
{
    struct stat info;
    return ::stat(Tarvik::FileIO::nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void SaveDocument::reset()
{
    clear();
    mInvalid = true;
}

void SaveDocument::build(const PlayState& state)
{
    reset();
    const Tarvik::LocalTime now = Tarvik::localTime();
    Nml::Element* head = addChild("head");
    head->addAttribute("year", now.year);
    head->addAttribute("month", now.month);
    head->addAttribute("day", now.day);
    head->addAttribute("hour", now.hour);
    head->addAttribute("minute", now.minute);
    head->addAttribute("version", kVersion);
    SaveServices::writePlayState(state, root());
}

bool SaveDocument::write(int32_t slot) const
{
    String text;
    toText(text, false);
    char path[kSavePathCapacity];
    saveFilePath(path, slot);
    // The stored text keeps its terminating NUL.
    return makeSaveFolder() && NpFile::write(path, text.text(), text.length() + 1, true);
}

bool SaveDocument::read(int32_t slot)
{
    reset();
    char path[kSavePathCapacity];
    saveFilePath(path, slot);
    // A file that went missing since the dialog listed it must not reach the
    // file layer, where a failed load ends the program.
    if (!NpFile::exists(path) || !isRegularFile(path)) {
        return false;
    }
    NpFile file;
    file.open(path, true, true, false);
    if (file.size() > 0 && parse(file.data(), false)) {
        mInvalid = false;
    }
    return !mInvalid;
}
