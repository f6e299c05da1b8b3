#include "CampFixture.h"

#include "menu/EquipmentSlotList.h"
#include "menu/ToolList.h"

namespace {

using Names = std::vector<std::string>;

// A bag with an item, two weapons (one for アルト alone), a helmet and a
// necklace; each slot of マリカ's offers what fits it.
class EquipmentList : public CampFixture {
protected:
    // The tool names of the candidate rows, "はずす" and the empty line as
    // they stand.
    static Names offered(const MenuWindow& window)
    {
        Names names;
        for (const std::string& row : rows(window)) {
            if (row.rfind("   ", 0) == 0) {
                names.push_back(row.substr(3, row.find(' ', 3) - 3));
            } else {
                names.push_back(row);
            }
        }
        return names;
    }
};

TEST_F(EquipmentList, EachSlotOffersOnlyTheToolsThatFitIt)
{
    Member& marika = join("術師マリカ");
    for (const char* name : {"薬草", "木刀", "兜", "Xとても長い名前の銀の首飾り", "大剣"}) {
        state->bag().add(tool(name));
    }
    const Names weapons = {"はずす", "木刀"};
    const Names expected[] = {
        weapons, weapons, weapons, {"はずす", "兜"}, {"はずす", "アイテムなし！"}, {"はずす", "Xとても長い名前の銀の首飾り"},
    };
    for (int32_t slot = 0; slot < Member::kEquipmentSlots; ++slot) {
        EquipmentSlotList slots;
        slots.fill(state.get(), marika);
        frameWork = [&] { slots.update(true); };
        idle();
        down(slot);
        decide();
        ASSERT_NE(slots.candidates(), nullptr) << slot;
        EXPECT_EQ(offered(*slots.candidates()), expected[slot]) << slot;
        frameWork = nullptr;
    }

    // "はずす" stands in a lighter grey than the tools.
    ToolList helmets;
    helmets.build(*state, ToolList::kEquip, &marika, EquipmentSlotList::slotMask(3));
    std::vector<uint32_t> colors;
    for (int32_t i = 0; i < helmets.widgetCount(); ++i) {
        if (const auto* text = dynamic_cast<const Widget::Text*>(helmets.widget(i))) {
            colors.push_back(text->color());
        }
    }
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xffa0a0a0u, 0xffc0c0c0u}));

    // The same bag for use offers every item, the equipment included, in
    // the bag's order.
    ToolList all;
    all.build(*state, ToolList::kUse, nullptr, 0);
    EXPECT_EQ(offered(all), (Names{"薬草", "木刀", "大剣", "兜", "Xとても長い名前の銀の首飾り"}));
}

} // namespace
