#include "flow/commands/FlowCommands.h"

#include "flow/commands/PartyCommands.h"
#include "flow/commands/StageCommands.h"

void FlowCommands::registerAll()
{
    registerPartyCommands();
    registerStageCommands();
}
