/*
 * Turns names and positions into track pointers and hands them to the task, which loads, fades and
 * plays them.
 */
#include "interface/music/OggBGM.h"

OggBGM::OggBGM() : mThread(nullptr)
{
    // The list is read before the task starts and keeps its size afterwards, since the task holds
    // pointers into it.
    BGMTrack::loadList(mTracks, BGMTrack::kListPath);
    mThread = new Thread();
    mThread->start();
}

OggBGM::~OggBGM()
{
    mThread->requestStop();
    // Until the task has returned it may still use its buffers and the tracks.
    mThread->wait();
    delete mThread;
}

BGMTrack* OggBGM::find(const char* name)
{
    for (int32_t i = 0; i < mTracks.count(); ++i) {
        if (mTracks.element(i)->name == name) {
            return mTracks.element(i);
        }
    }
    return nullptr;
}

const BGMTrack* OggBGM::requested() const
{
    return mThread->requested();
}

void OggBGM::play(const char* name)
{
    // With an empty list this is silence too, through the range check in playIndex().
    if (!name) {
        playIndex(0);
        return;
    }
    mThread->request(find(name));
}

void OggBGM::playIndex(int32_t index)
{
    // Like a name that no track has, a position outside the list is silence.
    mThread->request(index >= 0 && index < mTracks.count() ? mTracks.element(index) : nullptr);
}

void OggBGM::setVolume(int32_t volume)
{
    mThread->setVolume(volume);
}

double OggBGM::position()
{
    return mThread->position();
}
