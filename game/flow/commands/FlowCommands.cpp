#include "flow/commands/FlowCommands.h"

#include "flow/commands/PartyCommands.h"

void FlowCommands::registerAll()
{
    registerPartyCommands();
}
