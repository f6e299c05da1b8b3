#pragma once

#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"
#include "script/Expression.h"
#include "script/Script.h"

class CampMenu;
class PartyPanel;
class SaveMenu;
class ShopMenu;

// The script commands that open the game's menus over the field. Each makes
// its menu on its first execution, keeps the script on itself while the menu
// is open (one update per frame) and deletes the menu when it goes on, so
// reaching it again opens a fresh one. Without the game's play state behind
// the scripts they go on at once.

// The member panel: a chosen member other than the first leaves the member
// slots (the character stays in the roster); cancel leaves it as it is.
class Script::RemoveGhostMenu : public Script::Command {
public:
    explicit RemoveGhostMenu(const Nml::Element&);
    ~RemoveGhostMenu() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    const PartyPanel* panel() const { return mPanel.get(); }

private:
    AutoPtr<PartyPanel> mPanel;
};

// A shop of the "tool" attributes' tools, each on sale while its condition
// (the attribute's second value, "1" when absent) is non-zero when the shop
// opens. Tool names are looked up when the script loads.
class Script::Shop : public Script::Command {
public:
    explicit Shop(const Nml::Element& element);
    ~Shop() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    const ShopMenu* menu() const { return mMenu.get(); }

private:
    AutoPtr<ShopMenu> mMenu;
    Array2D<const Database::Tool*> mTools;
    Array2D<Expression> mConditions;
};

// The camp menu without its save rows.
class Script::Intermission : public Script::Command {
public:
    explicit Intermission(const Nml::Element&);
    ~Intermission() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    const CampMenu* menu() const { return mMenu.get(); }

private:
    AutoPtr<CampMenu> mMenu;
};

// The save dialog; saving into a slot keeps it open, cancel goes on.
class Script::SaveDialog : public Script::Command {
public:
    explicit SaveDialog(const Nml::Element&);
    ~SaveDialog() override;
    int32_t execute(ScriptHost::PlayState& state) override;

    const SaveMenu* menu() const { return mMenu.get(); }

private:
    AutoPtr<SaveMenu> mMenu;
};

namespace MenuCommands {

// removeGhostMenu, shop, intermission and saveDialog; before the first
// script loads.
void registerAll();

} // namespace MenuCommands
