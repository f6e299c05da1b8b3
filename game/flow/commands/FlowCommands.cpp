#include "flow/commands/FlowCommands.h"

void FlowCommands::registerAll()
{
}
