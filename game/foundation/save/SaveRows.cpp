#include "foundation/save/SaveRows.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/save/PlayTime.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveServices.h"
#include "foundation/text/String.h"

namespace {

// Room for the date, play time and mark, and a log entry of some length; a
// longer entry is cut on a character boundary.
constexpr int32_t kRowCapacity = 256;

constexpr int32_t kDateColumn = 4;
constexpr int32_t kPlayTimeColumn = 16;
constexpr int32_t kMarkColumn = 34;

// A saved number, 0 when a hand-edited save lacks it: the game writes every
// one, and a row must not fail on one that is missing. Any int shows: the key
// is taken in 64 bits.
int32_t headValue(const Nml::Element* head, const char* name)
{
    Nml::NumberCheck shown;
    return head ? shown.readInt(*head, name, 0) : 0;
}

bool isFromLaterLoop(const Nml::Element& root)
{
    const Nml::Element* flag = root.findChild("flag");
    const Nml::Element* integers = flag ? flag->findChild("integer") : nullptr;
    Nml::NumberCheck shown;
    return integers && shown.readInt(*integers, "loop", 0) != 0;
}

} // namespace

bool saveRowText(String& out, int32_t slot, bool fileExists, const Nml::Element* save, int64_t* key)
{
    out.reset(kRowCapacity);
    out.appendInt(slot);
    out.padRight(kDateColumn);
    if (!fileExists) {
        out.append("------");
        return false;
    }
    if (!save) {
        out.append("無効なファイル");
        return false;
    }
    const Nml::Element* head = save->findChild("head");
    const int64_t year = headValue(head, "year");
    const int64_t month = headValue(head, "month");
    const int64_t day = headValue(head, "day");
    out.appendInt(static_cast<int32_t>(year));
    out.append('/');
    out.appendInt(static_cast<int32_t>(month));
    out.append('/');
    out.appendInt(static_cast<int32_t>(day));
    out.append(' ');
    out.padRight(kPlayTimeColumn);

    // The play state's check has refused a save whose play time lies
    // outside its counters before it is listed; here it is only shown.
    PlayTime playTime;
    const Nml::Element* system = save->findChild("system");
    const Nml::Attribute* count = system ? system->findAttribute("count") : nullptr;
    if (count) {
        Nml::NumberCheck shown;
        playTime.read(*count, shown);
    }
    String time;
    playTime.format(time);
    out.append("play ");
    out.append(time.text());
    out.padRight(kMarkColumn);

    if (isFromLaterLoop(*save)) {
        out.append("★");
    }
    const Nml::Element* log = save->findChild("log");
    if (log && log->attributeCount() > 0) {
        out.append(log->attribute(log->attributeCount() - 1)->nameText());
    }
    // In 64 bits: a hand-edited year would overflow 32.
    *key = (((year * 12 + month) * 31 + day) * 24 + headValue(head, "hour")) * 60 + headValue(head, "minute");
    return true;
}

void NewestSave::offer(int32_t slot, int64_t key)
{
    if (!mFound || mKey < key) {
        mFound = true;
        mKey = key;
        mSlot = slot;
    }
}

int32_t listSaveRows(SaveRowList& rows)
{
    NewestSave newest;
    String text;
    for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        int64_t key = 0;
        const bool exists = saveFileExists(slot);
        SaveDocument save;
        const bool read = exists && save.read(slot) && SaveServices::isPlayable(save.root());
        if (saveRowText(text, slot, exists, read ? &save.root() : nullptr, &key)) {
            newest.offer(slot, key);
        }
        rows.addRow(slot, text.text());
    }
    return newest.slot();
}
