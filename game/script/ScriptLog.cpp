/*
 * Writes one log line from up to five text pieces, skipping null ones, and ends the line.
 */
#include "script/ScriptLog.h"

#include "Tarvik/Base/DebugStream.h"

void ScriptLog::line(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    if (!gDebugStream.isCreated()) {
        return;
    }
    for (const char* piece : {a, b, c, d, e}) {
        if (piece) {
            gDebugStream << piece;
        }
    }
    gDebugStream << Tarvik::endl;
}
