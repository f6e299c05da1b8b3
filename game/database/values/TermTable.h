#pragma once

#include "foundation/text/ConstString.h"

#include <cstdint>

// The names of the value sets' entries: at once the attribute keys of the
// data documents, the keywords of flag lists and the labels on screen. One
// instance lives between create and destroy; its lists never change.
class TermTable {
public:
    static constexpr int32_t kElementCount = 8;
    static constexpr int32_t kFactorCount = 18;
    static constexpr int32_t kStatusCount = 8;
    static constexpr int32_t kBattleValueCount = 7;
    static constexpr int32_t kSkillCount = 4;

    // Does nothing when the instance exists.
    static void create();
    // Null outside create .. destroy.
    static TermTable* instance();
    static void destroy();

    const char* elementName(int32_t i) const { return mElementNames[i].text(); }
    const char* factorName(int32_t i) const { return mFactorNames[i].text(); }
    const char* statusName(int32_t i) const { return mStatusNames[i].text(); }
    const char* battleValueName(int32_t i) const { return mBattleValueNames[i].text(); }
    const char* skillName(int32_t i) const { return mSkillNames[i].text(); }

    // The position of the first entry equal to the name, or the list size.
    int32_t elementIndex(const char* name) const;
    int32_t factorIndex(const char* name) const;
    int32_t battleValueIndex(const char* name) const;

    // Keyword parsers of one value text; a text that matches none gives 0.
    int32_t parseSlot(const char* text) const;
    int32_t parseReaction(const char* text) const;
    int32_t parseAbilityType(const char* text) const;
    int32_t parseArea(const char* text) const;
    int32_t parseRange(const char* text) const;

private:
    TermTable();

    ConstString mElementNames[kElementCount];
    ConstString mFactorNames[kFactorCount];
    ConstString mStatusNames[kStatusCount];
    ConstString mBattleValueNames[kBattleValueCount];
    ConstString mSkillNames[kSkillCount];
};
