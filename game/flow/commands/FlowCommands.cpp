/*
 * Gathers the three command families' registrations into one call, which installs their makers.
 */
#include "flow/commands/FlowCommands.h"

#include "flow/commands/PartyCommands.h"
#include "flow/commands/StageCommands.h"
#include "flow/commands/TalkCommands.h"

void FlowCommands::registerAll()
{
    registerPartyCommands();
    registerStageCommands();
    registerTalkCommands();
}
