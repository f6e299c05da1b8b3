/*
 * The interface and the scenes read the same count, so one setter serves both.
 */
#include "SeamAnswers.h"

#include "interface/InterfaceServices.h"
#include "picture/scene/SceneServices.h"

int32_t InterfaceServices::sequenceCount()
{
    return SeamAnswers::answers().sequenceCount;
}

int32_t SceneServices::sequenceCount()
{
    return SeamAnswers::answers().sequenceCount;
}
