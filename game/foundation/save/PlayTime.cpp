#include "foundation/save/PlayTime.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace {

constexpr int64_t kFramesPerHour = 216000;
constexpr int64_t kFramesPerMinute = 3600;
// kWrap frames are 77 hours 40 minutes and a little; a wrap counts as that.
constexpr int64_t kHoursPerWrap = 77;
constexpr int64_t kMinutesPerWrap = 40;

constexpr Nml::NumberDeclaration kCounters[] = {
    {"count", 0, 0, PlayTime::kWrap - 1, 0, "frames of the play time within its lap"},
    {"count", 1, 0, INT32_MAX, 0, "laps of the play time's frame counter"},
};
const Nml::NumberTable kCounterTable("save", "system", kCounters);

} // namespace

void PlayTime::set(int32_t totalFrames)
{
    mFrames = totalFrames % kWrap;
    mWraps = totalFrames / kWrap;
}

void PlayTime::tick()
{
    // Compared before adding, so counters read from a hand-edited save
    // cannot overflow: at the last wrap a save can hold, the clock stops.
    if (mFrames < kWrap - 1) {
        ++mFrames;
    } else if (mWraps < INT32_MAX) {
        mFrames = 0;
        ++mWraps;
    } else {
        mFrames = kWrap - 1;
    }
}

void PlayTime::read(const Nml::Attribute& attribute, Nml::NumberCheck& check)
{
    mFrames = check.read(&attribute, kCounterTable.at("count", 0));
    mWraps = check.read(&attribute, kCounterTable.at("count", 1));
}

void PlayTime::write(Nml::Element& element, const char* name) const
{
    Nml::Attribute* attribute = element.addAttribute(name);
    attribute->addValue(mFrames);
    attribute->addValue(mWraps);
}

void PlayTime::format(String& out) const
{
    // In 64 bits: the counters come from save files, which players edit. The
    // hours keep their last digits, as the four-character field shows them.
    const int64_t minutes = mWraps * kMinutesPerWrap + (mFrames % kFramesPerHour) / kFramesPerMinute;
    const int64_t hours = mWraps * kHoursPerWrap + mFrames / kFramesPerHour + minutes / 60;
    String field(16);
    String text(32);
    field.formatInt(static_cast<int32_t>(hours % 100000000), 4, false);
    text.append(field.text());
    text.append("時間");
    field.formatInt(static_cast<int32_t>(minutes % 60), 2, true);
    text.append(field.text());
    text.append("分");
    // Assigned, not appended: assignment gives out the room the text needs.
    out.assign(text.text());
}
