#include "foundation/save/SaveRows.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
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

// When the save was made, by the local clock, and the version of its
// format. A hand-edited save that lacks one reads it as its fallback: the
// game writes every one, and a row must not fail on one that is missing.
constexpr Nml::NumberDeclaration kHeadNumbers[] = {
    {"year", 0, 0, 9999, 0, "the year the save was made, four digits at most"},
    {"month", 0, 0, 12, 0, "the month; 0 where a hand-edited save lacks it"},
    {"day", 0, 0, 31, 0, "the day of the month, the same"},
    {"hour", 0, 0, 23, 0, "the hour"},
    {"minute", 0, 0, 59, 0, "the minute"},
    {"version", 0, 0, SaveDocument::kVersion, 0, "the save format's version: none later than the game's"},
};
const Nml::NumberTable kHeadTable("save", "head", kHeadNumbers);

int32_t headValue(const Nml::Element* head, const char* name, Nml::NumberCheck& check)
{
    const Nml::NumberDeclaration& number = kHeadTable.at(name);
    return head ? check.read(*head, number) : number.fallback;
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
    // A head past its ranges is a damaged save, and no newer for its year.
    const Nml::Element* head = save->findChild("head");
    Nml::NumberCheck check("head");
    const int64_t year = headValue(head, "year", check);
    const int64_t month = headValue(head, "month", check);
    const int64_t day = headValue(head, "day", check);
    const int64_t hour = headValue(head, "hour", check);
    const int64_t minute = headValue(head, "minute", check);
    headValue(head, "version", check);
    if (!check.passed()) {
        out.append("無効なファイル");
        return false;
    }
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
    *key = (((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute;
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
