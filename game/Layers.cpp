#include "battle/BattleCommands.h"
#include "field/site/FieldCommands.h"
#include "field/site/FieldEncounter.h"
#include "field/site/FieldPlayer.h"
#include "field/site/FieldSite.h"
#include "field/site/MapTransition.h"
#include "flow/GameRoot.h"
#include "flow/commands/FlowCommands.h"
#include "flow/destination/DestinationChoice.h"
#include "menu/CampMenu.h"
#include "menu/Intermission.h"
#include "menu/MenuCommands.h"
#include "menu/UnitStatusWindow.h"

// Every layer is in reach here: each one that adds a mode to the play state
// or commands to the scripts registers them in this one place.
void GameRoot::registerLayers()
{
    FlowCommands::registerAll();
    registerFieldCommands();
    MenuCommands::registerAll();
    BattleCommands::registerAll();
    FieldPlayer::setCampMenuMaker(CampMenu::make);
    FieldPlayer::setEncounterRoll(FieldEncounter::roll);
    FieldEncounter::setBattleStarter(BattleCommands::startEncounter);
    Intermission::setStatusWindowMaker(UnitStatusWindow::makeForCamp);
    MapTransition::setDestinationMaker(
        [](PlayState& state) -> PlayModes::DestinationChoice* { return new DestinationChoice(state); });
    PlayModes::setFieldSiteMaker(FieldSite::make);
    PlayModes::setFieldSaveCheck(FieldSite::checkSaved);
}
