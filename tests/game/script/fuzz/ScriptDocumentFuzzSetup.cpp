// The fuzz program's host: the play state of a new game, and the commands of
// every layer, registered as the game registers them when it starts.
#include "ScriptDocumentFuzzTarget.h"

#include "FuzzPlayWorld.h"

#include "flow/GameRoot.h"
#include "flow/play/PlayState.h"

void scriptDocumentFuzzSetup()
{
    PlayState& state = FuzzPlayWorld::create();
    GameRoot::registerLayers();
    setScriptDocumentFuzzHost(&state.scriptHost());
}
