/*
 * Runs four script commands, each a small state machine around one menu held in an AutoPtr. An
 * empty pointer means the command has just been reached, so execute builds the menu; from then on
 * every call gives that menu one frame and returns kWait while it is open. Once it is done the
 * pointer is reset before the script goes on, which is what makes the command reusable. The panel
 * and shop commands go on with kNextAndYield, the camp menu and save dialog with kNext.
 */
#include "menu/MenuCommands.h"

#include "database/ToolTable.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/containers/BitArray.h"
#include "interface/save/SaveMenu.h"
#include "menu/CampMenu.h"
#include "menu/PartyPanel.h"
#include "menu/ShopMenu.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

namespace {

// One instantiation per command class gives registerAll a plain function to register. The command
// is created with new and handed to the caller; the play state argument is not needed to build it.
template <class T> Script::Command* make(const Nml::Element& element, ScriptHost::PlayState&)
{
    return new T(element);
}

} // namespace

Script::RemoveGhostMenu::RemoveGhostMenu(const Nml::Element&)
{
}

Script::RemoveGhostMenu::~RemoveGhostMenu() = default;

int32_t Script::RemoveGhostMenu::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play) {
        return kNextAndYield;
    }
    if (!mPanel.isSet()) {
        mPanel.reset(new PartyPanel());
        mPanel->fill(*play);
        mPanel->setCentre(0, 0);
    }
    // Drawn before its update, so the panel is still in sight on the frame that decides or
    // cancels.
    mPanel->draw(true, -1);
    switch (mPanel->update()) {
    case MenuWindow::kDecided: {
        // The id is a party slot, not a row number: with slots 0 and 2 filled, the second row
        // gives 2.
        const int32_t slot = mPanel->cursorId();
        // The first member cannot leave.
        if (slot <= 0) {
            return kWait;
        }
        play->party().removeSlot(slot);
        mPanel.reset();
        return kNextAndYield;
    }
    case MenuWindow::kCancelled:
        mPanel.reset();
        return kNextAndYield;
    default:
        return kWait;
    }
}

Script::Shop::Shop(const Nml::Element& element)
{
    const int32_t count = element.attributeCount("tool");
    // Both arrays run parallel to the "tool" attributes. A tool that isn't found keeps its place
    // as null, so index i means the same tool in both.
    mTools.setSize(count);
    mConditions.setSize(count);
    for (int32_t i = 0; i < count; ++i) {
        const Nml::Attribute& tool = *element.findAttribute("tool", i);
        *mTools.element(i) = ScriptLoad::findTool(element, tool.value(0));
        if (!*mTools.element(i)) {
            ScriptLoad::report(element, "shop tool without a name", "");
        }
        // Compiled once here and evaluated at each opening, so a condition follows the state of
        // the game while the tool names stay fixed.
        mConditions.element(i)->compile(tool.valueCount() > 1 ? tool.value(1) : "1", '\0');
    }
}

Script::Shop::~Shop() = default;

int32_t Script::Shop::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play) {
        return kNextAndYield;
    }
    if (!mMenu.isSet()) {
        BitArray onSale;
        onSale.setSize(mTools.count());
        for (int32_t i = 0; i < mTools.count(); ++i) {
            // The null test comes first, so an unknown tool is off sale and its condition is not
            // evaluated. The bits are set once per opening; buying or selling inside the shop does
            // not change them.
            onSale.set(i, *mTools.element(i) && mConditions.element(i)->evaluate() != 0);
        }
        // The menu copies the bits into its own stock, so the local array may end with this block.
        mMenu.reset(new ShopMenu(*play, mTools, onSale));
    }
    if (!mMenu->update()) {
        return kWait;
    }
    mMenu.reset();
    return kNextAndYield;
}

Script::Intermission::Intermission(const Nml::Element&)
{
}

Script::Intermission::~Intermission() = default;

int32_t Script::Intermission::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play) {
        return kNext;
    }
    if (!mMenu.isSet()) {
        mMenu.reset(new CampMenu(*play, false, false));
    }
    if (mMenu->update() == 0) {
        return kWait;
    }
    mMenu.reset();
    return kNext;
}

Script::SaveDialog::SaveDialog(const Nml::Element&)
{
}

Script::SaveDialog::~SaveDialog() = default;

int32_t Script::SaveDialog::execute(ScriptHost::PlayState& state)
{
    ::PlayState* play = state.owner();
    if (!play) {
        return kNext;
    }
    if (!mMenu.isSet()) {
        mMenu.reset(new SaveMenu());
    }
    // Passing a play state makes a decided row save instead of load, so the only other result here
    // is the one for cancel.
    if (mMenu->update(play) == SaveMenu::kOpen) {
        return kWait;
    }
    mMenu.reset();
    return kNext;
}

void MenuCommands::registerAll()
{
    Script::registerCommand("removeGhostMenu", make<Script::RemoveGhostMenu>);
    Script::registerCommand("shop", make<Script::Shop>);
    Script::registerCommand("intermission", make<Script::Intermission>);
    Script::registerCommand("saveDialog", make<Script::SaveDialog>);
}
