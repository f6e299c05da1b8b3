#include "flow/play/GainList.h"

#include "database/Tool.h"
#include "database/values/SaturatedSum.h"
#include "flow/play/PlayState.h"
#include "interface/menu/MenuWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int32_t kItemBlock = 16;

} // namespace

GainList::GainList(PlayState& owner) : mOwner(owner), mItems(kItemBlock)
{
}

void GainList::setCaption(const char* text)
{
    mCaption.assign(text);
}

void GainList::addItem(const Database::Tool* tool)
{
    // An empty tool name looks up no tool: it adds no row.
    if (tool) {
        *mItems.addNew() = tool;
    }
}

void GainList::addMoney(int32_t amount)
{
    mMoney = saturatedSum(mMoney, amount);
}

MenuWindow* GainList::makeWindow()
{
    if (mMoney == 0 && mItems.count() == 0) {
        return nullptr;
    }
    MenuWindow* window = new MenuWindow();
    if (mCaption.length() > 0) {
        window->setTitle(mCaption.text(), 1, kCaptionColor);
        mCaption.assign("");
    }
    if (mMoney != 0) {
        char line[32];
        std::snprintf(line, sizeof line, "%d%s", mMoney, kMoneySuffix);
        window->addLine(line, kTextColor, 0);
        int32_t& score = mOwner.variables().integer("score");
        score = saturatedSum(score, mMoney);
        mMoney = 0;
    }
    for (int32_t i = 0; i < mItems.count(); ++i) {
        const Database::Tool* tool = *mItems.get(i);
        if (mOwner.bag().add(tool)) {
            window->addLine(tool->name.text(), kTextColor, 1);
        } else {
            const std::string line = std::string(tool->name.text() ? tool->name.text() : "") + kNoRoomSuffix;
            window->addLine(line.c_str(), Palette::kWarning, 1);
        }
    }
    mItems.clear();
    window->setCentre(0, 0);
    return window;
}
