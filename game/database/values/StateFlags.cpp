#include "database/values/StateFlags.h"

#include "foundation/text/ConstString.h"
#include "foundation/Nml/Attribute.h"
#include "database/State.h"
#include "database/StateTable.h"

void StateFlags::read(const Nml::Attribute& attribute)
{
    clear();
    bool mark = true;
    const Database::StateTable& states = Database::instance()->states();
    for (int32_t v = 0; v < attribute.valueCount(); ++v) {
        const char* value = attribute.value(v);
        if (ConstString("全").equals(value)) {
            setCritical();
        } else if (ConstString("!").equals(value)) {
            setCritical();
            mark = !mark;
        } else {
            // The table holds at most kCount states, so the index fits.
            mFlags[states.indexOfName(value)] = mark ? 1 : 0;
        }
    }
}

void StateFlags::clear()
{
    for (uint8_t& flag : mFlags) {
        flag = 0;
    }
}

void StateFlags::merge(const StateFlags& q)
{
    for (int32_t i = 0; i < kCount; ++i) {
        mFlags[i] = (mFlags[i] || q.mFlags[i]) ? 1 : 0;
    }
}

void StateFlags::setCritical()
{
    const Database::StateTable& states = Database::instance()->states();
    for (int32_t i = 0; i < states.count(); ++i) {
        if (states.at(i)->critical) {
            mFlags[i] = 1;
        }
    }
}

bool StateFlags::has(const Database::State* state) const
{
    const int32_t index = Database::instance()->states().indexOfRecord(state);
    // A record outside the table has no flag here.
    return index >= 0 && index < kCount && mFlags[index] != 0;
}
