// The fuzz program's game: a new one of FuzzPlayWorld, which the saves are
// read beside.
#include "PlayStateFuzzTarget.h"

#include "FuzzPlayWorld.h"

void playStateFuzzSetup()
{
    FuzzPlayWorld::create();
}
