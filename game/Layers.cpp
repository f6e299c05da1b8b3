#include "field/site/FieldSite.h"
#include "flow/GameRoot.h"
#include "flow/commands/FlowCommands.h"

// Every layer is in reach here: each one that adds a mode to the play state
// or commands to the scripts registers them in this one place.
void GameRoot::registerLayers()
{
    FlowCommands::registerAll();
    PlayModes::setFieldSiteMaker(FieldSite::make);
}
