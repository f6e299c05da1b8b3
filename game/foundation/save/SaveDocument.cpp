#include "foundation/save/SaveDocument.h"

#include "foundation/files/NpFile.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveServices.h"
#include "foundation/text/String.h"

#include "Tarvik/Base/Clock.h"
#include "Tarvik/FileIO/NativePath.h"

#include <memory>
#include <string>

namespace {

constexpr int64_t kLargestSaveFile = NpFile::kLargestPacked;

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
    // The first save of a new installation finds no folder to write into;
    // the stored text keeps its terminating NUL.
    return Tarvik::FileIO::makeFolder(kSaveFolder) && NpFile::write(path, text.text(), text.length() + 1, true);
}

bool SaveDocument::read(int32_t slot)
{
    reset();
    char path[kSavePathCapacity];
    saveFilePath(path, slot);
    // Read here rather than through the load thread, where a failed load
    // ends the program: nothing a slot holds may. A folder, a pipe or a device
    // of the slot's name, or a file too large to be a save, is refused unread.
    std::string packed;
    if (!NpFile::readPlain(path, kLargestSaveFile, &packed) || packed.empty()) {
        return false;
    }
    std::unique_ptr<char[]> payload(new char[NpFile::kScratchSize + 1]);
    const int32_t length =
        NpFile::decode(payload.get(), NpFile::kScratchSize, packed.data(), static_cast<int32_t>(packed.size()));
    payload[length > 0 ? length : 0] = '\0';
    if (length > 0 && parse(payload.get(), false)) {
        mInvalid = false;
    }
    return !mInvalid;
}
