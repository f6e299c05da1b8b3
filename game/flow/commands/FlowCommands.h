#pragma once

// The script commands that act on the play state: its windows and messages,
// the party and the bag, the picture manager's fade, the music and the scene
// set. Each family defines its own register function in its file and is
// called from registerAll.
namespace FlowCommands {

// Hands every maker of the flow's commands to the scripts' command factory;
// before the first script loads.
void registerAll();

} // namespace FlowCommands
